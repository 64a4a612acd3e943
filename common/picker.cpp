// The file picker: one pass per directory shown. Each pass enumerates the
// mask into a list of entry names (in the order the file system gives them,
// the parent entry "..\" last outside a drive's root), draws a page of
// 14-character cells and moves the selection with the arrow keys.
#include "common/picker.h"

#include <algorithm>
#include <new>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/screen.h"
#include "platform/console.h"
#include "platform/cp437.h"
#include "platform/dosfs.h"
#include "platform/key_codes.h"

namespace common {

namespace {

using namespace con::key;

constexpr int kCellWidth = 14;
// A longer name is cut to this many characters and a "~", so that a blank
// always stands before it in its cell and names never run together.
constexpr size_t kShownName = kCellWidth - 2;
constexpr std::string_view kParentEntry = "..\\";
// Shown for a character of a host name that the screen cannot show as it is:
// a control character, one outside code page 437, a byte that is no UTF-8.
constexpr char kReplacement = static_cast<char>(0xFE);  // the small square
// Left, up, down and right arrows with blanks between, then the Enter symbol.
constexpr char kKeyHint[] = {27, 32, 24, 32, 25, 32, 26, 32, 17, static_cast<char>(217)};

// The entries of one pass: host names as the file system gives them. Memory
// that runs out ends the list: the user sees the entries read so far.
struct EntryList {
  std::vector<std::string> names;

  bool Append(std::string_view name) {
    try {
      names.emplace_back(name);
      return true;
    } catch (const std::bad_alloc&) {
      return false;
    }
  }
};

// The view of one pass: the first visible entry, the selection (0-based
// places in the list), and the page geometry. The last visible entry is
// min(first + P - 1, count - 1), so it follows the first one and stops at
// the end of the list.
struct View {
  int first = 0;
  int selected = 0;
  int columns = 1, rows = 1, count = 0;
  int Page() const { return columns * rows; }
  int Last() const { return std::min(first + Page() - 1, count - 1); }
};

void ScrollDown(View& v) { v.first = std::min(v.first + v.columns, v.count - 1); }

void ScrollUp(View& v) { v.first = std::max(v.first - v.columns, 0); }

// A host name as code page 437 cells: each UTF-8 character as its code page
// 437 symbol, the replacement where it has none or is a control character
// (a line feed in a name must not break the grid).
std::string ShownName(std::string_view name) {
  std::string shown;
  while (!name.empty()) {
    char32_t u = 0;
    size_t n = cp437::DecodeUtf8(name, u);
    if (n == 0) {  // a character cut short at the end of the name
      n = name.size();
      u = 0xFFFD;
    }
    const int c = (u < 0x20 || u == 0x7F || u == 0xFFFD) ? -1 : cp437::FromUnicode(u);
    shown += c < 0 ? kReplacement : static_cast<char>(c);
    name.remove_prefix(n);
  }
  return shown;
}

// The name as shown in a cell: right-aligned in 14 characters; a longer name
// is cut to 12 characters and a "~".
std::string CellText(std::string_view name) {
  std::string text = ShownName(name);
  if (text.size() > kShownName + 1) text = text.substr(0, kShownName) + "~";
  return std::string(kCellWidth - text.size(), ' ') + text;
}

void Draw(const PickerRecord& rec, const std::vector<std::string>& names, const View& v) {
  con::TextBackground(rec.listBackground);
  con::TextColor(rec.listColour);
  con::ClrScr();
  int e = v.first;
  for (int row = 0; row < v.rows && e < v.count; ++row) {
    for (int col = 0; col < v.columns && e < v.count; ++col, ++e) {
      if (e == v.selected) {
        con::TextBackground(rec.markBackground);
        con::TextColor(rec.markColour);
      } else {
        con::TextBackground(rec.listBackground);
        con::TextColor(rec.listColour);
      }
      con::WriteGlyphs(CellText(names[static_cast<size_t>(e)]));
    }
    con::TextBackground(rec.listBackground);
    con::TextColor(rec.listColour);
    if (row < v.rows - 1 && e < v.count) con::WriteLn();
  }
}

void DrawHeader(const PickerRecord& rec) {
  con::Window(rec.left, rec.top, rec.right, rec.bottom);
  con::TextBackground(rec.headerBackground);
  con::TextColor(rec.headerColour);
  const std::string mask = ShownName(rec.mask);
  const int filler = (rec.right - rec.left) - 8 - static_cast<int>(mask.size());
  con::WriteGlyphs("  Path = " + mask + std::string(std::max(filler, 0), ' '));
  if (filler > 10) {
    con::GotoXY(rec.right - rec.left - 8, 1);
    con::WriteGlyphs(std::string_view(kKeyHint, sizeof kKeyHint));
  }
}

int CountBackslashes(std::string_view path) {
  return static_cast<int>(std::count(path.begin(), path.end(), '\\'));
}

// The path cut after its n-th backslash from the end (n = 1: the last one);
// empty when it has fewer.
std::string CutAfterBackslash(const std::string& path, int fromEnd) {
  size_t end = path.size();
  size_t at = std::string::npos;
  for (int i = 0; i < fromEnd; ++i) {
    if (end == 0) return "";
    at = path.rfind('\\', end - 1);
    if (at == std::string::npos) return "";
    end = at;
  }
  return path.substr(0, at + 1);
}

enum class PassResult { kChosen, kNextPass, kCancelled };

// Reads keys until Escape; the list is empty.
void WaitForEscape() {
  for (;;) {
    const int key = con::ReadKey();
    if (key == kExtended) {
      con::ReadKey();  // the scan code of an extended key
    } else if (key == kEscape) {
      return;
    }
  }
}

// Runs the key loop; returns the place of the chosen entry, or -1 after
// Escape.
int KeyLoop(const PickerRecord& rec, const std::vector<std::string>& names, View& v) {
  for (;;) {
    Draw(rec, names, v);
    const int key = con::ReadKey();
    if (key == kEnter) return v.selected;
    if (key == kEscape) return -1;
    if (key != kExtended) continue;
    const int scan = con::ReadKey();
    int& sel = v.selected;
    switch (scan) {
      case kRight:
        if (sel + 1 < v.count) {
          if (sel == v.Last()) ScrollDown(v);
          ++sel;
        }
        break;
      case kLeft:
        if (sel > 0) {
          if (sel == v.first) ScrollUp(v);
          --sel;
        }
        break;
      case kDown: {
        // Scrolls when the selection stands on the last visible entry, or
        // when the move would leave the page (from anywhere in the last row).
        const int target = std::min(sel + v.columns, v.count - 1);
        if (sel == v.Last() || target > v.Last()) ScrollDown(v);
        sel = target;
        break;
      }
      case kUp: {
        const int target = std::max(sel - v.columns, 0);
        if (sel == v.first || target < v.first) ScrollUp(v);
        sel = target;
        break;
      }
      default:
        break;
    }
  }
}

PassResult Pass(PickerRecord& rec) {
  DrawHeader(rec);
  con::Window(rec.left, rec.top + 1, rec.right, rec.bottom);
  con::TextBackground(rec.listBackground);
  con::TextColor(rec.listColour);

  EntryList list;
  {
    dos::SearchRec search;
    bool room = true;
    for (int rc = dos::FindFirst(rec.mask, dos::kAnyFile, search); rc == 0 && room;
         rc = dos::FindNext(search)) {
      if (search.name == "." || search.name == "..") continue;
      room = list.Append(search.name);
    }
    dos::FindClose(search);
  }
  const std::string full = dos::FullPath(rec.mask);
  if (CountBackslashes(full) >= 2) list.Append(kParentEntry);

  if (list.names.empty()) {
    con::ClrScr();
    WaitForEscape();
    return PassResult::kCancelled;
  }

  View v;
  v.columns = std::max((rec.right - rec.left + 1) / kCellWidth, 1);
  v.rows = std::max(rec.bottom - rec.top, 1);
  v.count = static_cast<int>(list.names.size());

  const int picked = KeyLoop(rec, list.names, v);
  if (picked < 0) return PassResult::kCancelled;
  // Moved out before the list goes: the host name, by which the file opens.
  const std::string name = std::move(list.names[static_cast<size_t>(picked)]);

  if (name == kParentEntry) {
    rec.mask = CutAfterBackslash(full, 2) + "*.*";
    return PassResult::kNextPass;
  }
  const std::string dir = CutAfterBackslash(full, 1);
  dos::TextFile file;
  if (dos::OpenRead(file, dir + name) == dos::kOk) {
    dos::Close(file);
    rec.mask = dir;
    rec.chosen = name;
    return PassResult::kChosen;
  }
  rec.mask = dir + name + "\\*.*";  // taken for a directory
  return PassResult::kNextPass;
}

}  // namespace

void PickFile(PickerRecord& rec) {
  const int x1 = con::WindowLeft(), y1 = con::WindowTop();
  const int x2 = con::WindowRight(), y2 = con::WindowBottom();
  rec.chosen.clear();
  for (;;) {
    const PassResult result = Pass(rec);
    if (result == PassResult::kNextPass) continue;
    if (result == PassResult::kCancelled) rec.chosen.clear();
    break;
  }
  con::Window(x1, y1, x2, y2);
}

void SetPickerColours(PickerRecord& rec) {
  rec.listBackground = kGreen;
  rec.listColour = kWhite;
  rec.headerBackground = kRed;
  rec.headerColour = kYellow;
  rec.markBackground = kWhite;
  rec.markColour = kBlack;
}

}  // namespace common
