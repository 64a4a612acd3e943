// The layout of the processors' output files: header line and value lines.
#include <string>

#include "common/results.h"
#include "common/screen.h"
#include "platform/numtext.h"

namespace common {

namespace {
constexpr size_t kLabelWidth = 31;
}

std::string BuildFileHeader(int kind, int rows, int cols, std::string_view title) {
  // Kind 11 repeats the row count and ignores cols, so 4 rows give "[4:4]" whatever cols holds;
  // other kinds show cols.
  const int second = kind == 11 ? rows : cols;
  std::string label = "[" + num::IntText(rows) + ":" + num::IntText(second) + "] CONSTANT";
  // "[4:4] CONSTANT" has 14 characters and gets 17 blanks, so the colon stands in column 32. The
  // test also keeps the unsigned subtraction from wrapping.
  if (label.size() < kLabelWidth) label.append(kLabelWidth - label.size(), ' ');
  label += ":  ";
  label += title;
  return label;
}

std::string ValueLine(double value, int i, int j) {
  return num::FileNumber(value) + "   :[" + num::IntText(i, 2) + "][" + num::IntText(j, 2) + "]";
}

bool WriteResultFile(dos::TextFile& out, const std::vector<std::string>& lines) {
  // Copied first, because the failure message is built after out has been closed or discarded.
  const std::string name = out.name;
  // Holds the first error, which ends the loop and supplies the reason shown.
  int rc = dos::kOk;
  for (const std::string& line : lines)
    if ((rc = dos::WriteLine(out, line)) != dos::kOk) break;
  if (rc == dos::kOk) {
    rc = dos::Close(out);  // written out, forced to the disk and renamed over the old file
  } else {
    dos::DiscardReplacement(out);
  }
  if (rc == dos::kOk) return true;
  ShowMessageAndWait("The file " + dos::FullPath(name) + " could not be written (" + std::string(dos::ErrorText(rc)) +
                     "); an old file of that name is kept as it was. The results can be stored under another name.");
  return false;
}

}  // namespace common
