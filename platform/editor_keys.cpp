// The editor's keys: cursor movement, the editing keys, save and leave.
#include <algorithm>

#include "platform/console.h"
#include "platform/editor.h"
#include "platform/key_codes.h"

namespace edit {

namespace {

using namespace con::key;

// Said when a typed character cannot go into the text.
constexpr std::string_view kUntypableMessage = "Not typed: that character is not in code page 437";
constexpr std::string_view kLineEndMessage = "Not typed: a line end cannot stand inside a line";

const std::string& Line(const Editor& e) { return e.text.lines[e.row]; }

void KeepColumn(Editor& e) { e.wantColumn = DisplayColumn(Line(e), e.col); }

void ToRow(Editor& e, size_t row) {
  e.row = std::min(row, e.text.lines.size() - 1);
  e.col = IndexAtColumn(Line(e), e.wantColumn);
}

void Move(Editor& e, int scan) {
  const size_t page = kTextRows - 1;
  switch (scan) {
    case kUp:
      if (e.row > 0) ToRow(e, e.row - 1);
      return;
    case kDown:
      ToRow(e, e.row + 1);
      return;
    case kPgUp:
      e.top = e.top > page ? e.top - page : 0;
      ToRow(e, e.row > page ? e.row - page : 0);
      return;
    case kPgDn:
      e.top = std::min(e.top + page, e.text.lines.size() - 1);
      ToRow(e, e.row + page);
      return;
    case kLeft:
      if (e.col > 0) {
        --e.col;
      } else if (e.row > 0) {
        --e.row;
        e.col = Line(e).size();
      }
      break;
    case kRight:
      if (e.col < Line(e).size()) {
        ++e.col;
      } else if (e.row + 1 < e.text.lines.size()) {
        ++e.row;
        e.col = 0;
      }
      break;
    case kHome: e.col = 0; break;
    case kEnd: e.col = Line(e).size(); break;
    case kCtrlHome: e.row = 0; e.col = 0; break;
    case kCtrlEnd:
      e.row = e.text.lines.size() - 1;
      e.col = Line(e).size();
      break;
    default: return;
  }
  KeepColumn(e);
}

// Y or N (Escape counts as N); other keys are no answer.
bool ReadYes() {
  for (;;) {
    const int k = con::ReadKey();
    if (k == kExtended) {
      con::ReadKey();
      continue;
    }
    if (k == 'Y' || k == 'y') return true;
    if (k == 'N' || k == 'n' || k == kEscape) return false;
  }
}

// The keys' save: a file that another program changed on disk since the
// editor read or last saved it is replaced only when the user says so.
bool Save(Editor& e) {
  if (!e.readFailed && ChangedOnDisk(e)) {
    ShowStatusQuestion(e, "The file was changed on disk since it was opened: replace it? (Y/N)");
    if (!ReadYes()) {
      e.message = "Not saved: the file on disk is kept";
      return false;
    }
  }
  return SaveEditor(e);
}

// Escape: a changed text asks first. Y saves and leaves (a failed save stays
// in the editor with the reason shown), N leaves, Escape goes on editing.
void Leave(Editor& e) {
  if (!e.modified) {
    e.done = true;
    return;
  }
  ShowStatusQuestion(e, "Save the changes? (Y/N, Esc: go on editing)");
  for (;;) {
    int k = con::ReadKey();
    if (k == kExtended) {
      con::ReadKey();
      continue;
    }
    if (k == 'Y' || k == 'y') {
      if (Save(e)) e.done = true;
      return;
    }
    if (k == 'N' || k == 'n') {
      e.done = true;
      return;
    }
    if (k == kEscape) return;
  }
}

}  // namespace

void ScrollToCursor(Editor& e) {
  const size_t rows = kTextRows;
  if (e.top >= e.text.lines.size()) e.top = e.text.lines.size() - 1;
  if (e.row < e.top) e.top = e.row;
  if (e.row >= e.top + rows) e.top = e.row - rows + 1;
  const size_t width = kTextColumns;
  size_t col = DisplayColumn(Line(e), e.col);
  if (col < e.left) e.left = col;
  if (col >= e.left + width) e.left = col - width + 1;
}

void ProcessKey(Editor& e) {
  int key = con::ReadKeyOrGlyph();
  e.message.clear();
  if (key == kExtended) {
    int scan = con::ReadKey();
    if (scan == kF2) {
      Save(e);
    } else if (scan == kIns) {
      e.overwrite = !e.overwrite;
    } else if (scan == kDel) {
      DeleteRight(e);
    } else {
      Move(e, scan);
    }
  } else {
    switch (key) {
      case kEscape: Leave(e); break;
      case kCtrlS: Save(e); break;
      case kEnter: SplitLine(e); break;
      case kBackspace: DeleteLeft(e); break;
      case kTab: InsertTab(e); break;
      case kCtrlN: InsertLine(e); break;
      case kCtrlY: DeleteLine(e); break;
      case kUntypable: e.message = kUntypableMessage; break;
      default:
        if (key >= kGlyph) {
          // A symbol typed as text: its code page 437 byte goes in, except
          // the two bytes that would end the line in the file.
          const int c = key - kGlyph;
          if (c == '\n' || c == '\r') {
            e.message = kLineEndMessage;
          } else {
            InsertChar(e, static_cast<char>(c));
          }
        } else if (key >= kSpace && key <= 255 && key != kDelete) {
          InsertChar(e, static_cast<char>(key));
        }
        break;  // other control keys (Ctrl-Enter among them) do nothing
    }
  }
  ScrollToCursor(e);
}

}  // namespace edit
