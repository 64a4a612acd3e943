// The console's one record (console_state.h).
#include "platform/console_state.h"

#include <type_traits>

namespace con::detail {

// The signal handlers may only touch flags of this type.
static_assert(std::is_same_v<decltype(SignalState::active), volatile sig_atomic_t> &&
              std::is_same_v<decltype(SignalState::suspended), volatile sig_atomic_t> &&
              std::is_same_v<decltype(SignalState::rawMode), volatile sig_atomic_t> &&
              std::is_same_v<decltype(SignalState::keyboardMode), volatile sig_atomic_t> &&
              std::is_same_v<decltype(SignalState::resized), volatile sig_atomic_t> &&
              std::is_same_v<decltype(SignalState::childPid), volatile sig_atomic_t> &&
              std::is_same_v<decltype(SignalState::continued), volatile sig_atomic_t>);

ConsoleState console;

}  // namespace con::detail
