// The presenter hook of the console (console_view.h).
#include "platform/console_view.h"

namespace con::view {

namespace {

Presenter current = nullptr;
bool redrawWhole = false;

}  // namespace

void SetPresenter(Presenter presenter) {
  if (current != nullptr && presenter == nullptr) redrawWhole = true;
  current = presenter;
}

Presenter ActivePresenter() { return current; }

bool TakeRedrawWhole() {
  const bool take = redrawWhole;
  redrawWhole = false;
  return take;
}

}  // namespace con::view
