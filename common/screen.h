// Screen, window and prompt routines that every program shares: window
// tables, highlighted menu labels, the "[ESC]" hint, the pause that a key cuts
// short, the space stripper, the one-line name field, and the policy for a
// failed memory allocation.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace common {

// A text-window rectangle in screen columns 1-80 and rows 1-25, inclusive.
struct WindowRect {
  int x1, y1, x2, y2;
};

// Colours of the text console.
enum Colour : int {
  kBlack = 0, kBlue = 1, kGreen = 2, kCyan = 3, kRed = 4, kMagenta = 5,
  kDarkYellow = 6, kLightGrey = 7, kDarkGrey = 8, kLightBlue = 9,
  kLightGreen = 10, kLightCyan = 11, kLightRed = 12, kLightMagenta = 13,
  kYellow = 14, kWhite = 15,
};

// Makes rectangle number index of the table the current text window; the
// cursor goes to its top left corner; nothing is cleared.
void SelectWindow(std::span<const WindowRect> table, int index);

// At the cursor: the first character of the label (cut to 40 characters) in
// the first colour, the rest in the rest colour; the background is kept and
// the text colour is left at the rest colour.
void WriteHotLabel(std::string_view label, int first, int rest);

// Background blue, text cyan; at column 8, row 24 of the current window
// "[ESC] To Exit Program"; leaves the text colour yellow on blue.
void ShowEscHint();

// Waits in 500 ms steps, at most n steps, at least one; after each step stops
// early when a key is waiting; a key waiting at the end is read and dropped,
// an extended key with its scan code.
void PauseOrKey(int n);

// The batch forms run without a keyboard: once set, PauseOrKey returns at
// once (a message paused for is the batch form's to report).
void SetNoPauses(bool on);

// Reads keys until one of Y, y, N or n and gives true for yes. Both codes of
// an extended key are passed over, so that a scan code such as 78 (keypad +)
// or 21 (Alt-Y) is never taken for an answer. Other keys are ignored.
bool ReadYesNo();

// Shows text in the current window, which is cleared first: light red, from
// its second row, broken at blanks to the window's width less three columns
// (a word longer than that is cut), then a blank row and "< Hit any key to
// continue >" in white; waits for a key (WaitForAnyKey) and clears the
// window again in light grey.
void ShowMessageAndWait(std::string_view text);

// The wait of every "< Hit any key to continue >": the keys typed before the
// pause showed are dropped (con::DropTypedKeys), then one key is read, both
// codes of an extended key.
void WaitForAnyKey();

// Converts the letters a-z of a name to upper case, as the programs store
// names; nothing else changes.
void UpperCase(std::string& name);

// The text with every space removed.
std::string StripSpaces(std::string_view text);

// The name field in the current window (textfield.cpp). The text starts
// as the first key's character (nothing for 0) with the cursor after it.
// "!".."~" go in at the cursor (at most 80 characters), Left and Right move
// the cursor, Home and End take it to the ends, Backspace deletes the
// character before it and Delete the one under it; other keys, the other
// extended keys with their scan codes, are ignored. Enter stores the text
// without spaces in result, Escape leaves result unchanged. The text runs
// row by row through the window; a text longer than the window scrolls so
// that the cursor stays in sight. The window is cleared in the current
// colours when the field opens.
void EditTextField(int firstKey, std::string& result);

}  // namespace common
