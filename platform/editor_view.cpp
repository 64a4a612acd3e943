// The editor's screen: the status row (row 1) and the text rows (2-25),
// drawn from the editor state; the console sends only the cells that changed.
#include <algorithm>
#include <string>

#include "platform/console.h"
#include "platform/editor.h"

namespace edit {

namespace {

constexpr int kStatusAttrBg = 3, kStatusFg = 0, kMessageFg = 4;  // black, red on cyan
constexpr int kTextBg = 1, kTextFg = 15;                         // white on blue
constexpr std::string_view kHelp = "F2 Save  Esc Quit ";

// Writes the cells from column 1 of screen row y in the whole-screen window
// (at most 79 on row 25: writing its last cell would scroll the screen).
// Every byte shows as its code page 437 symbol, so that the text's control
// bytes (a bell, a lone CR) show as what they are and do not act.
void PutRow(int y, std::string_view cells) {
  con::Window(1, 1, con::kColumns, con::kRows);
  con::GotoXY(1, y);
  size_t n = y == con::kRows ? con::kColumns - 1 : con::kColumns;
  con::WriteGlyphs(cells.substr(0, n));
}

// The cells of display columns left .. left + 79 of a line.
std::string Shown(std::string_view line, size_t left) {
  std::string out;
  out.reserve(kTextColumns);
  size_t col = 0;
  for (size_t k = 0; k < line.size() && col < left + kTextColumns; ++k) {
    unsigned char c = static_cast<unsigned char>(line[k]);
    size_t width = c == '\t' ? 8 - col % 8 : 1;
    if (c == '\t') c = ' ';
    for (size_t w = 0; w < width; ++w, ++col)
      if (col >= left && col < left + kTextColumns) out += static_cast<char>(c);
  }
  out.resize(con::kColumns, ' ');  // column 80 blank
  return out;
}

// The line and column figures and the marks after the name.
std::string StatusPosition(const Editor& e) {
  return "  Line " + std::to_string(e.row + 1) + " Col " +
         std::to_string(DisplayColumn(e.text.lines[e.row], e.col) + 1) +
         (e.overwrite ? "  Ovr" : "") + (e.modified ? "  *" : "");
}

// The name (its end kept when it must be cut) and the figures, in room
// columns.
std::string StatusLeft(const Editor& e, size_t room) {
  const std::string pos = StatusPosition(e);
  std::string name = e.name;
  size_t nameRoom = room > pos.size() + 1 ? room - pos.size() - 1 : 0;
  if (name.size() > nameRoom)
    name = nameRoom > 3 ? "..." + name.substr(name.size() - (nameRoom - 3)) : std::string();
  return " " + name + pos;
}

}  // namespace

void DrawEditor(const Editor& e) {
  // Status row: name, position and mark on the left, help or message right.
  // A long message is cut so that a blank always stays between it and the
  // figures.
  const size_t figures = 1 + StatusPosition(e).size();
  const size_t rightRoom = std::min<size_t>(60, con::kColumns - figures - 1);
  std::string right = e.message.empty() ? std::string(kHelp) : e.message + " ";
  if (right.size() > rightRoom) right = right.substr(0, rightRoom);
  std::string left = StatusLeft(e, con::kColumns - right.size() - 1);
  std::string status = left;
  status.resize(con::kColumns - right.size(), ' ');
  con::TextBackground(kStatusAttrBg);
  con::TextColor(kStatusFg);
  PutRow(1, status);
  con::GotoXY(static_cast<int>(status.size()) + 1, 1);
  con::TextColor(e.message.empty() ? kStatusFg : kMessageFg);
  con::Write(right);

  con::TextBackground(kTextBg);
  con::TextColor(kTextFg);
  for (int r = 0; r < kTextRows; ++r) {
    size_t line = e.top + static_cast<size_t>(r);
    std::string cells = line < e.text.lines.size() ? Shown(e.text.lines[line], e.left)
                                                   : std::string(con::kColumns, ' ');
    PutRow(kTextTop + r, cells);
  }

  con::Window(1, 1, con::kColumns, con::kRows);
  size_t x = DisplayColumn(e.text.lines[e.row], e.col) - e.left + 1;
  size_t y = e.row - e.top + kTextTop;
  con::GotoXY(static_cast<int>(std::min<size_t>(x, con::kColumns)), static_cast<int>(y));
}

void ShowStatusQuestion(const Editor& e, std::string_view question) {
  (void)e;
  std::string row = " " + std::string(question);
  row.resize(con::kColumns, ' ');
  con::TextBackground(kStatusAttrBg);
  con::TextColor(kMessageFg);
  PutRow(1, row);
  con::GotoXY(static_cast<int>(question.size()) + 2, 1);
}

}  // namespace edit
