// The presenter hook of the console (console_view.h).
#include "platform/console_view.h"

namespace con::view {

namespace {

Presenter current = nullptr;
bool redrawWhole = false;
bool wiped = false;
int sixelWidth = 0, sixelHeight = 0;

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

void NoteSixelLimit(int width, int height) {
  sixelWidth = width;
  sixelHeight = height;
}

bool SixelLimit(int& width, int& height) {
  if (sixelWidth <= 0 || sixelHeight <= 0) return false;
  width = sixelWidth;
  height = sixelHeight;
  return true;
}

}  // namespace con::view
