// The console's hand-over to a picture view (the graphics library's frame
// shown in place of the text screen). While a presenter is set, each flush
// of the terminal backend before a key wait, delay or tone calls it instead
// of sending the text cells, and the headless backend calls it before every
// key read or key test, so the view is shown (and kept) when the program
// waits. Clearing the presenter asks the next flush to redraw the text
// screen whole, so nothing of the picture stays behind.
//
// A presenter is called often (every key test of a polling loop): it must
// return at once when nothing changed since its last call.
#pragma once

#include <string_view>

namespace con::view {

using Presenter = void (*)();

// Sets the presenter (nullptr: the text screen again, redrawn whole at the
// next flush).
void SetPresenter(Presenter presenter);
// The presenter in force, nullptr when the text screen is shown.
Presenter ActivePresenter();
// True once after the presenter was cleared: the text screen must be sent
// whole.
bool TakeRedrawWhole();
// The terminal's screen was wiped (the message of a terminal too small):
// the presenter must send its picture whole at its next call, even when
// the terminal has its old size again.
void MarkWiped();
// True once after MarkWiped.
bool TakeWiped();

// The largest sixel image the terminal shows, as it answered the sixel
// geometry query (console_keys.h); false while it has not answered. The
// terminal backend notes the answer when it reads it with the keys.
void NoteSixelLimit(int width, int height);
bool SixelLimit(int& width, int& height);

// Sends bytes to the terminal whole (a write interrupted by a signal goes on),
// for a presenter's picture; the terminal backend's own writes go the same
// way.
void WriteToTerminal(std::string_view bytes);

}  // namespace con::view
