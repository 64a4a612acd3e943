// The console's one record (console_state.h).
#include "platform/console_state.h"

namespace con::detail {

ConsoleState console;

}  // namespace con::detail
