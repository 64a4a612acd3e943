#include "graphing/setup_files.h"

#include <string>

#include "common/limits.h"
#include "common/line_entry.h"
#include "common/picker.h"
#include "common/screen.h"
#include "graphing/graph_file.h"
#include "graphing/setup_screen.h"
#include "graphing/state.h"
#include "platform/console.h"
#include "platform/dosfs.h"

namespace graphing {

namespace {

// "Enter ", the ordinal of the file, "File Name - ".
constexpr const char* kOrdinal[kMaxGraphFiles + 1] = {"", "", "Second ", "Third ", "Fourth "};
// The name field: columns 31 to 71 of the row under the question.
constexpr int kNameLeft = 31, kNameRight = 71;
constexpr int kUnableSteps = 3;  // "Unable To Open File" stays 1.5 s, or until a key

// The line questions of the data reader for file k (with the square-root
// question), its answers taken into the file, and its data read; false when
// the questions were left with Escape.
bool SetUpAndRead(int k) {
  GraphFile& f = graph.setup.files[k];
  LineAnswers a;
  if (graph.input.askLines != nullptr && !graph.input.askLines(f.fullPath, a)) return false;
  f.skipLines = a.skipLines;
  f.columnCount = a.columnCount;
  f.jumpLines = a.jumpLines;
  f.squareRoot = a.squareRoot;
  f.linesToRead = a.linesToRead;
  ReadGraphFile(k);
  return true;
}

// Marks file k open under its name; its full path is fixed now.
void MarkOpen(GraphFile& f) {
  f.fullPath = dos::FullPath(f.fileName);
  f.isOpen = true;
}

}  // namespace

std::string PickerDirectory(std::string_view mask) {
  std::string dir(mask);
  if (dir.size() > 1 && dir.back() == '\\') dir.pop_back();
  if (dir.size() == 2 && dir[1] == ':') dir += '\\';  // the root keeps its backslash
  return dir;
}

void StartGraphing() {
  graph.setup = GraphSetup{};
  GraphFile& f = graph.setup.files[1];
  f.fileName = graph.input.firstFile.substr(0, common::kMaxNameLength);
  MarkOpen(f);
  // Escape at the first file's questions gives the graphing function up.
  if (!SetUpAndRead(1)) graph.setup.terminate = true;
}

void OpenNextFile(int& k) {
  GraphSetup& g = graph.setup;
  GraphFile& f = g.files[k];
  con::WriteLn();
  con::Write("Open Another File? [Y/N]");
  bool yes = false;
  if (common::ReadYesNoOrEscape(yes) && yes) {
    con::GotoXY(1, con::WhereY());
    con::Write("Enter ");
    con::Write(kOrdinal[k]);
    con::Write("File Name - ");
    con::WriteLn();
    const int row = con::WindowTop() + con::WhereY() - 1;
    con::Window(kNameLeft, row, kNameRight, row);
    f.fileName.clear();  // a name that did not open earlier is not offered again
    common::EditTextField(0, f.fileName);
    if (f.fileName.size() > common::kMaxNameLength) f.fileName.resize(common::kMaxNameLength);
    SelectSetupPanel(kRightPanel);
    if (!f.fileName.empty()) {
      bool tooLong = false;
      if (f.fileName.find('*') != std::string::npos) {
        common::PickerRecord& picker = *graph.input.picker;
        picker.mask = f.fileName;
        con::Window(picker.left, picker.top, picker.right, picker.bottom);
        common::PickFile(picker);
        // A directory that cannot be made current leaves the current one.
        if (!picker.chosen.empty()) dos::ChangeDir(PickerDirectory(picker.mask));
        // A name cut to fit would name another file, or none.
        tooLong = picker.chosen.size() > static_cast<size_t>(common::kMaxNameLength);
        f.fileName = tooLong ? std::string() : picker.chosen;
        SelectSetupPanel(kRightPanel);
        con::TextBackground(common::kBlue);
        con::ClrScr();
      }
      dos::TextFile probe;
      if (!f.fileName.empty() && dos::OpenRead(probe, f.fileName) == dos::kOk) {
        dos::Close(probe);
        MarkOpen(f);
        ++g.openFiles;
      } else {
        con::WriteLn();
        con::Write(tooLong ? "File Name Too Long (over " + std::to_string(common::kMaxNameLength) + " characters)"
                           : std::string("Unable To Open File"));
        common::PauseOrKey(kUnableSteps);
      }
    }
  }
  if (f.isOpen && !SetUpAndRead(k)) {
    // Escape at its questions: the file is not taken.
    f = GraphFile{};
    --g.openFiles;
  }
  if (!f.isOpen) {
    f.fileName.clear();
    --k;
  }
}

}  // namespace graphing
