// The layout of the processors' output files: header line and value lines.
#include <string>

#include "common/results.h"
#include "platform/numtext.h"

namespace common {

namespace {
constexpr size_t kLabelWidth = 31;
}

std::string BuildFileHeader(int kind, int rows, int cols, std::string_view title) {
  const int second = kind == 11 ? rows : cols;
  std::string label = "[" + num::IntText(rows) + ":" + num::IntText(second) + "] CONSTANT";
  if (label.size() < kLabelWidth) label.append(kLabelWidth - label.size(), ' ');
  label += ":  ";
  label += title;
  return label;
}

std::string ValueLine(double value, int i, int j) {
  return num::FileNumber(value) + "   :[" + num::IntText(i, 2) + "][" + num::IntText(j, 2) + "]";
}

void WriteOutputLine(dos::TextFile& out, std::string_view line) {
  const int rc = dos::WriteLine(out, line);
  if (rc == dos::kOk) return;
  // The program ends here: the half-written replacement goes first, so that
  // the old file stays whole and no partial file is left behind.
  const std::string name = out.name;
  dos::DiscardReplacement(out);
  dos::RunError(rc, name);
}

void CloseOutputFile(dos::TextFile& out) {
  const std::string name = out.name;
  dos::CheckIo(dos::Close(out), name);
}

}  // namespace common
