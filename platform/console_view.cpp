// The presenter hook of the console (console_view.h).
#include "platform/console_view.h"

namespace con::view {

namespace {

Presenter current = nullptr;
bool redrawWhole = false;
bool wiped = false;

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

void MarkWiped() { wiped = true; }

bool TakeWiped() {
  const bool take = wiped;
  wiped = false;
  return take;
}

}  // namespace con::view
