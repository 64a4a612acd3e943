// The file picker: one pass per directory shown. Each pass enumerates the
// mask into a doubly linked list of entries (in the order the file system
// gives them, the parent entry "..\" last outside a drive's root), draws a
// page of 14-character cells and moves the selection with the arrow keys.
#include "common/picker.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <string_view>

#include "platform/console.h"
#include "platform/dosfs.h"

namespace common {

namespace {

constexpr int kCellWidth = 14;
constexpr size_t kMaxName = 255;
constexpr std::string_view kParentEntry = "..\\";
// Left, up, down and right arrows with blanks between, then the Enter symbol.
constexpr char kKeyHint[] = {27, 32, 24, 32, 25, 32, 26, 32, 17, static_cast<char>(217)};

struct Entry {
  char name[kMaxName + 1];
  int index;  // 1-based place in the list
  Entry* next;
  Entry* prev;
};

// The entry list of one pass. An entry that cannot be allocated ends the
// list: the user sees the entries read so far.
struct EntryList {
  Entry* head = nullptr;
  Entry* tail = nullptr;
  int count = 0;

  bool Append(std::string_view name) {
    Entry* e = new (std::nothrow) Entry;
    if (e == nullptr) return false;
    const size_t length = std::min(name.size(), kMaxName);
    std::memcpy(e->name, name.data(), length);
    e->name[length] = '\0';
    e->index = ++count;
    e->next = nullptr;
    e->prev = tail;
    if (tail != nullptr) tail->next = e; else head = e;
    tail = e;
    return true;
  }
  ~EntryList() {
    while (head != nullptr) {
      Entry* next = head->next;
      delete head;
      head = next;
    }
  }
};

// The view of one pass: the first visible entry, the selection, and the
// page geometry. The last visible entry is entry number
// min(first + P - 1, count), so it follows the first one and stops at the
// end of the list.
struct View {
  Entry* first = nullptr;
  Entry* selected = nullptr;
  int columns = 1, rows = 1, count = 0;
  int Page() const { return columns * rows; }
  int LastIndex() const { return std::min(first->index + Page() - 1, count); }
};

void ScrollDown(View& v) {
  for (int i = 0; i < v.columns && v.first->next != nullptr; ++i) v.first = v.first->next;
}

void ScrollUp(View& v) {
  for (int i = 0; i < v.columns && v.first->prev != nullptr; ++i) v.first = v.first->prev;
}

// The name as shown in a cell: right-aligned in 14 characters; a longer host
// name is cut to 13 characters and a "~" so that the grid stays in place.
std::string CellText(const char* name) {
  std::string text(name);
  if (static_cast<int>(text.size()) > kCellWidth) text = text.substr(0, kCellWidth - 1) + "~";
  return std::string(kCellWidth - text.size(), ' ') + text;
}

void Draw(const PickerRecord& rec, const View& v) {
  con::TextBackground(rec.listBackground);
  con::TextColor(rec.listColour);
  con::ClrScr();
  const Entry* e = v.first;
  for (int row = 0; row < v.rows && e != nullptr; ++row) {
    for (int col = 0; col < v.columns && e != nullptr; ++col, e = e->next) {
      if (e == v.selected) {
        con::TextBackground(rec.markBackground);
        con::TextColor(rec.markColour);
      } else {
        con::TextBackground(rec.listBackground);
        con::TextColor(rec.listColour);
      }
      con::Write(CellText(e->name));
    }
    con::TextBackground(rec.listBackground);
    con::TextColor(rec.listColour);
    if (row < v.rows - 1 && e != nullptr) con::WriteLn();
  }
}

void DrawHeader(const PickerRecord& rec) {
  con::Window(rec.left, rec.top, rec.right, rec.bottom);
  con::TextBackground(rec.headerBackground);
  con::TextColor(rec.headerColour);
  const int filler = (rec.right - rec.left) - 8 - static_cast<int>(rec.mask.size());
  con::Write("  Path = " + rec.mask + std::string(std::max(filler, 0), ' '));
  if (filler > 10) {
    con::GotoXY(rec.right - rec.left - 8, 1);
    con::Write(std::string_view(kKeyHint, sizeof kKeyHint));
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
    if (key == 0) {
      con::ReadKey();  // the scan code of an extended key
    } else if (key == 27) {
      return;
    }
  }
}

// Runs the key loop; returns the chosen entry, or nullptr after Escape.
const Entry* KeyLoop(const PickerRecord& rec, View& v) {
  for (;;) {
    Draw(rec, v);
    const int key = con::ReadKey();
    if (key == 13) return v.selected;
    if (key == 27) return nullptr;
    if (key != 0) continue;
    const int scan = con::ReadKey();
    Entry*& sel = v.selected;
    switch (scan) {
      case 77:  // Right
        if (sel->next != nullptr) {
          if (sel->index == v.LastIndex()) ScrollDown(v);
          sel = sel->next;
        }
        break;
      case 75:  // Left
        if (sel->prev != nullptr) {
          if (sel == v.first) ScrollUp(v);
          sel = sel->prev;
        }
        break;
      case 80: {  // Down
        // Scrolls when the selection stands on the last visible entry, or
        // when the move would leave the page (from anywhere in the last row).
        const int target = std::min(sel->index + v.columns, v.count);
        if (sel->index == v.LastIndex() || target > v.LastIndex()) ScrollDown(v);
        for (int i = 0; i < v.columns && sel->next != nullptr; ++i) sel = sel->next;
        break;
      }
      case 72: {  // Up
        const int target = std::max(sel->index - v.columns, 1);
        if (sel == v.first || target < v.first->index) ScrollUp(v);
        for (int i = 0; i < v.columns && sel->prev != nullptr; ++i) sel = sel->prev;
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

  if (list.head == nullptr) {
    con::ClrScr();
    WaitForEscape();
    return PassResult::kCancelled;
  }

  View v;
  v.first = v.selected = list.head;
  v.columns = std::max((rec.right - rec.left + 1) / kCellWidth, 1);
  v.rows = std::max(rec.bottom - rec.top, 1);
  v.count = list.count;

  const Entry* picked = KeyLoop(rec, v);
  if (picked == nullptr) return PassResult::kCancelled;
  const std::string name = picked->name;  // copied out before the list goes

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

}  // namespace common
