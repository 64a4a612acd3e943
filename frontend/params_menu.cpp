// The parameters menu: drawing, the selection, and its keys.
#include "frontend/params_menu.h"

#include <string_view>

#include "common/editfile.h"
#include "common/modes.h"
#include "frontend/new_data_file.h"
#include "frontend/slots.h"
#include "frontend/windows.h"
#include "platform/console.h"
#include "platform/key_codes.h"
#include "platform/dosfs.h"

namespace frontend {

namespace {

constexpr int kCellInner = 36;   // columns between the two frame blocks
constexpr int kCellRows = 5;
constexpr int kNameBlanks = 65;  // clears both rows of a name field
constexpr int kFrameWidth = 78;

// Code page 437 characters of the frames.
constexpr char kDoubleH = static_cast<char>(205), kSingleH = static_cast<char>(196);
constexpr char kTopLeftD = static_cast<char>(213), kTopRightD = static_cast<char>(184);
constexpr char kVertical = static_cast<char>(179), kBottomLeft = static_cast<char>(192);
constexpr char kBottomRight = static_cast<char>(217);
constexpr char kBlock = static_cast<char>(219), kUpperHalf = static_cast<char>(223);
constexpr char kLowerHalf = static_cast<char>(220);

constexpr std::string_view kHint = "[ENTER] to edit file;  [CTRL-ENTER] to process;  [ESC] to quit";
constexpr std::string_view kLegend = "# Output    * Optional";
constexpr std::string_view kReminder = "REMINDER: Symmetric Matrix";
constexpr int kReminderHz = 550, kReminderMs = 50, kReminderWaitMs = 400;

using con::key::kBackspace, con::key::kCtrlEnter, con::key::kDown, con::key::kEnter, con::key::kEscape,
    con::key::kLeft, con::key::kRight, con::key::kUp;

void SelectInner() { common::SelectWindow(kMainWindows, kParametersInner); }

void SelectNameField(int position) {
  common::WindowRect f = NameFieldOf(position);
  con::Window(f.x1, f.y1, f.x2, f.y2);
}

// The label and the name of a cell in the current colours; the inner window
// is current afterwards.
void WriteCellText(int position) {
  CellCorner c = ParameterCell(position);
  SelectInner();
  con::GotoXY(c.x + 1, c.y + 1);
  con::Write(common::ParameterLabel(fe.menu.mode, position));
  SelectNameField(position);
  con::Write(fe.menu.names[static_cast<size_t>(position)]);
  SelectInner();
}

// Blanks the five rows of a cell in the current background.
void ClearCell(int position) {
  CellCorner c = ParameterCell(position);
  SelectInner();
  const std::string row(kCellInner + 2, ' ');
  for (int i = 0; i < kCellRows; ++i) {
    con::GotoXY(c.x, c.y + i);
    con::Write(row);
  }
}

void DrawFrame(int position) {
  CellCorner c = ParameterCell(position);
  SelectInner();
  const std::string top = kBlock + std::string(kCellInner, kUpperHalf) + kBlock;
  const std::string side = kBlock + std::string(kCellInner, ' ') + kBlock;
  const std::string bottom = kBlock + std::string(kCellInner, kLowerHalf) + kBlock;
  con::GotoXY(c.x, c.y);
  con::Write(top);
  for (int i = 1; i <= 3; ++i) {
    con::GotoXY(c.x, c.y + i);
    con::Write(side);
  }
  con::GotoXY(c.x, c.y + 4);
  con::Write(bottom);
}

// A typed key starts a name in the current cell's name field.
void TypeName(int key) {
  std::string& name = fe.menu.names[static_cast<size_t>(fe.menu.current)];
  con::TextColor(common::kWhite);
  common::EditTextField(key, name);
  con::TextColor(common::kBlack);
  con::GotoXY(1, 1);
  con::Write(std::string(kNameBlanks, ' '));
  con::GotoXY(1, 1);
  con::Write(name);
  common::UpperCase(name);
}

// Enter: pick a file when the name is empty or a pattern, remind of the
// symmetric matrices, edit the file (a new one starts with its header), and
// forget a name that does not open.
void EditDataFile() {
  std::string& name = fe.menu.names[static_cast<size_t>(fe.menu.current)];
  if (name.empty() || name.find('*') != std::string::npos) {
    common::PickerRecord& rec = fe.menu.picker;
    rec.mask = dos::FullPath(name.empty() ? std::string("*.*") : name);
    con::Window(rec.left, rec.top, rec.right, rec.bottom);
    common::PickFile(rec);
    name = PickedName(rec.mask, rec.chosen);
    con::Window(rec.left, rec.top, rec.right, rec.bottom);
    con::TextBackground(common::kBlack);
    con::ClrScr();
  }
  RemindSymmetricMatrix(fe.menu.current, fe.menu.mode);
  // A new file starts with the header its parameter needs.
  SlotNames bySlot;
  for (int p = 1; p <= common::kSlotCount; ++p)
    bySlot[static_cast<size_t>(common::PositionSlot(p))] = fe.menu.names[static_cast<size_t>(p)];
  const int slot = common::PositionSlot(fe.menu.current);
  common::EditFile(name, kMainWindows,
                   NewDataFileHeader(fe.menu.mode, slot, KnownSizes(fe.menu.mode, bySlot, fe.n, fe.m)));
  dos::TextFile f;
  if (dos::OpenRead(f, name) != 0)
    name.clear();
  else
    dos::Close(f);
  DrawParametersMenu();
  DrawKeyHints();
  MoveSelection(fe.menu.current, fe.menu.current);
}

}  // namespace

CellCorner ParameterCell(int position) {
  return CellCorner{position % 2 == 1 ? 1 : 40, 1 + 4 * ((position - 1) / 2)};
}

common::WindowRect NameFieldOf(int position) {
  CellCorner c = ParameterCell(position);
  return common::WindowRect{c.x + 3, c.y + 4, c.x + 35, c.y + 5};
}

void RemindSymmetricMatrix(int position, int mode) {
  SelectNameField(position);
  if ((position == 2 || position == 4 || position == 6) && mode != common::kStmqCompute) {
    con::TextBackground(common::kLightGreen);
    con::TextColor(common::kWhite);
    con::WriteLn();
    con::Write(kReminder);
    con::Tone(kReminderHz, kReminderMs);
    con::Delay(kReminderWaitMs);
  }
}

std::string PickedName(const std::string& dir, const std::string& chosen) {
  std::string here = dos::CurrentDir();
  if (here.empty() || here.back() != '\\') here += '\\';
  size_t cut = dir.rfind('\\');
  std::string dirPart = cut == std::string::npos ? std::string() : dir.substr(0, cut + 1);
  if (dirPart == here) return chosen;
  // The full path form is kept when its parameter file line can hold it;
  // a file below the current directory whose full path is too long is
  // stored relative to the current directory when that fits.
  const std::string full = dirPart + chosen;
  if (full.size() > kMaxStoredName && full.size() > here.size() &&
      full.compare(0, here.size(), here) == 0 && full.size() - here.size() <= kMaxStoredName)
    return full.substr(here.size());
  return dir + chosen;
}

void DrawParametersMenu() {
  common::SelectWindow(kMainWindows, kWholeScreen);
  con::TextBackground(common::kBlack);
  con::TextColor(common::kWhite);
  con::ClrScr();
  common::SelectWindow(kMainWindows, kParametersFrame);
  con::TextBackground(common::kBlue);
  con::ClrScr();
  common::SelectWindow(kMainWindows, kWholeScreen);
  con::GotoXY(1, 1);
  con::Write(kTopLeftD + std::string(kFrameWidth, kDoubleH) + kTopRightD);
  const std::string side = kVertical + std::string(kFrameWidth, ' ') + kVertical;
  for (int y = 2; y <= 20; ++y) {
    con::GotoXY(1, y);
    con::Write(side);
  }
  con::GotoXY(1, 21);
  con::Write(kBottomLeft + std::string(kFrameWidth, kSingleH) + kBottomRight);

  con::TextColor(common::kLightGrey);
  con::GotoXY(33, 21);
  con::Write("PARAMETERS MENU");
  con::TextColor(common::kWhite);
  con::GotoXY(common::TitleColumn(fe.menu.mode), 1);
  con::Write(common::ParametersTitle(fe.menu.mode));

  SelectInner();
  con::ClrScr();
  const int count = common::ParameterCount(fe.menu.mode);
  for (int p = 1; p <= count; ++p) {
    CellCorner c = ParameterCell(p);
    con::GotoXY(c.x + 1, c.y + 1);
    con::Write(common::ParameterLabel(fe.menu.mode, p));
  }
  for (int p = 1; p <= count; ++p) {
    SelectNameField(p);
    con::Write(fe.menu.names[static_cast<size_t>(p)]);
    SelectInner();
  }
}

void DrawKeyHints() {
  common::SelectWindow(kMainWindows, kStatusBand);
  con::TextBackground(common::kBlack);
  con::TextColor(common::kLightGrey);
  con::ClrScr();
  common::SelectWindow(kMainWindows, kStatusWindow);
  con::Write(kHint);
  con::GotoXY(41, 3);
  con::Write(kLegend);
}

void MoveSelection(int from, int to) {
  con::TextBackground(common::kBlue);
  con::TextColor(common::kWhite);
  ClearCell(from);
  WriteCellText(from);
  // Background 10 keeps only its low three bits: green.
  con::TextBackground(common::kLightGreen);
  ClearCell(to);
  con::TextColor(common::kDarkYellow);
  DrawFrame(to);
  con::TextColor(common::kBlack);
  WriteCellText(to);
  SelectNameField(to);
}

void EditParameters(SlotNames& slotNames, int mode) {
  fe.menu.mode = mode;
  for (int p = 1; p <= common::kSlotCount; ++p)
    fe.menu.names[static_cast<size_t>(p)] = slotNames[static_cast<size_t>(common::PositionSlot(p))];
  FillPickerRecord(fe.menu.picker);

  DrawParametersMenu();
  DrawKeyHints();
  const int count = common::ParameterCount(mode);
  // Back from checks that failed, the selection stands on the parameter
  // they named, so that it can be mended at once.
  fe.menu.current = fe.faultPosition >= 1 && fe.faultPosition <= count ? fe.faultPosition : 1;
  fe.faultPosition = 0;
  MoveSelection(fe.menu.current, fe.menu.current);
  for (bool leave = false; !leave;) {
    int key = con::ReadKey();
    if (key == con::key::kExtended) {
      int scan = con::ReadKey();
      int to = fe.menu.current;
      if (scan == kLeft && fe.menu.current >= 2) to = fe.menu.current - 1;
      if (scan == kRight && fe.menu.current < count) to = fe.menu.current + 1;
      if (scan == kUp && fe.menu.current >= 3) to = fe.menu.current - 2;
      if (scan == kDown && fe.menu.current <= count - 2) to = fe.menu.current + 2;
      if (to != fe.menu.current) {
        MoveSelection(fe.menu.current, to);
        fe.menu.current = to;
      }
      continue;
    }
    switch (key) {
      case kEscape:
        fe.back = true;
        leave = true;
        break;
      case kCtrlEnter: leave = true; break;
      case kEnter:
        fe.changed = true;
        EditDataFile();
        break;
      case kBackspace: fe.changed = true; break;
      default:
        fe.changed = true;
        TypeName(key);
        break;
    }
  }
  for (int s = 1; s <= common::kSlotCount; ++s)
    slotNames[static_cast<size_t>(s)] = fe.menu.names[static_cast<size_t>(common::PositionSlot(s))];
}

}  // namespace frontend
