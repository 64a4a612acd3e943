// The presenter hook of the console (console_view.h); its state is the
// console record's `view` part.
#include "platform/console_view.h"

#include "platform/console_state.h"

namespace con::view {

namespace {

using detail::console;

}  // namespace

void SetPresenter(Presenter presenter) {
  auto& v = console.view;
  // Clearing twice or swapping one presenter for another requests nothing; a request already
  // pending outlives a new presenter, since only TakeRedrawWhole resets it.
  if (v.current != nullptr && presenter == nullptr) v.redrawWhole = true;
  v.current = presenter;
}

Presenter ActivePresenter() { return console.view.current; }

bool TakeRedrawWhole() {
  auto& v = console.view;
  const bool take = v.redrawWhole;
  v.redrawWhole = false;
  return take;
}

void MarkWiped() { console.view.wiped = true; }

bool TakeWiped() {
  auto& v = console.view;
  const bool take = v.wiped;
  // Reading uses up the mark, so a caller given true must send the whole picture then.
  v.wiped = false;
  return take;
}

void NoteSixelLimit(int width, int height) {
  console.view.sixelWidth = width;
  console.view.sixelHeight = height;
}

bool SixelLimit(int& width, int& height) {
  // Either side at zero or below, as in 640 x 0, counts as not told, and the caller's variables
  // stay untouched.
  if (console.view.sixelWidth <= 0 || console.view.sixelHeight <= 0) return false;
  width = console.view.sixelWidth;
  height = console.view.sixelHeight;
  return true;
}

}  // namespace con::view
