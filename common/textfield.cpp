// The name field: a one-line text typed into the current window, with a
// cursor that moves inside the text.
//
// The text runs through the window row by row. A window cannot show its
// bottom right cell (writing there scrolls it), so a field shows at most
// width x height - 1 characters; a longer text is shown from a first
// character chosen so that the cursor stays in sight: whole rows at a time
// in a field of several rows, one column at a time in a field of one row.
#include <algorithm>
#include <cstddef>
#include <string>

#include "common/limits.h"
#include "common/screen.h"
#include "platform/console.h"
#include "platform/key_codes.h"

namespace common {

namespace {

namespace key = con::key;

// The text being typed and how it stands in the window.
struct Field {
  std::string text;
  size_t cursor = 0;    // index in text, 0 ... text.size()
  size_t first = 0;     // index of the character in the window's top left cell
  int width = 1, height = 1;
  int rowsDrawn = 0;    // rows of the window that may show text of an earlier draw
};

// Characters the window shows: every cell but the bottom right one.
size_t Capacity(const Field& f) { return static_cast<size_t>(f.width) * f.height - 1; }

// How far the first character moves at a time.
size_t Step(const Field& f) { return f.height > 1 ? static_cast<size_t>(f.width) : 1; }

// Moves the first character so that the cursor's cell is shown: a character
// under the cursor must be in one of the cells shown, a cursor after the
// text may stand in the bottom right cell.
void KeepCursorInSight(Field& f) {
  const size_t step = Step(f);
  if (f.cursor < f.first) f.first = f.cursor / step * step;
  const size_t capacity = Capacity(f);
  const size_t last = f.cursor == f.text.size() || capacity == 0 ? capacity : capacity - 1;
  if (f.cursor - f.first > last) f.first = (f.cursor - last + step - 1) / step * step;
}

// Draws the rows that show text now or showed some before, then puts the
// console cursor on the field's cursor.
void Draw(Field& f) {
  KeepCursorInSight(f);
  const size_t shown = f.text.size() > f.first ? f.text.size() - f.first : 0;
  const int rowsNow = static_cast<int>(std::min<size_t>(
      (shown + static_cast<size_t>(f.width) - 1) / static_cast<size_t>(f.width),
      static_cast<size_t>(f.height)));
  const int rows = std::max(rowsNow, f.rowsDrawn);
  for (int r = 0; r < rows; ++r) {
    const size_t start = f.first + static_cast<size_t>(r) * static_cast<size_t>(f.width);
    const size_t cells = static_cast<size_t>(r == f.height - 1 ? f.width - 1 : f.width);
    con::GotoXY(1, r + 1);
    con::ClrEol();
    if (start < f.text.size()) con::Write(std::string_view(f.text).substr(start, cells));
  }
  f.rowsDrawn = rowsNow;
  const size_t at = f.cursor - f.first;
  con::GotoXY(static_cast<int>(at % static_cast<size_t>(f.width)) + 1,
              static_cast<int>(at / static_cast<size_t>(f.width)) + 1);
}

// An extended key: the cursor keys and Delete act, the others do nothing.
void ExtendedKey(Field& f, int scan) {
  switch (scan) {
    case key::kLeft:
      if (f.cursor > 0) --f.cursor;
      break;
    case key::kRight:
      if (f.cursor < f.text.size()) ++f.cursor;
      break;
    case key::kHome: f.cursor = 0; break;
    case key::kEnd: f.cursor = f.text.size(); break;
    case key::kDel:
      if (f.cursor < f.text.size()) f.text.erase(f.cursor, 1);
      break;
    default: break;
  }
}

}  // namespace

void EditTextField(int firstKey, std::string& result) {
  Field f;
  f.width = con::WindowRight() - con::WindowLeft() + 1;
  f.height = con::WindowBottom() - con::WindowTop() + 1;
  f.rowsDrawn = f.height;  // the field opens clear of the name shown before
  if (firstKey != 0) f.text.push_back(static_cast<char>(firstKey));
  f.cursor = f.text.size();
  Draw(f);
  for (;;) {
    const int k = con::ReadKey();
    if (k == key::kExtended) {
      ExtendedKey(f, con::ReadKey());
    } else if (k >= '!' && k <= '~') {
      if (f.text.size() < static_cast<size_t>(kMaxNameLength)) {
        f.text.insert(f.cursor, 1, static_cast<char>(k));
        ++f.cursor;
      }
    } else if (k == key::kBackspace) {
      if (f.cursor > 0) {
        f.text.erase(f.cursor - 1, 1);
        --f.cursor;
      }
    } else if (k == key::kEnter) {
      result = StripSpaces(f.text);
      return;
    } else if (k == key::kEscape) {
      return;
    } else {
      continue;
    }
    Draw(f);
  }
}

}  // namespace common
