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
  dos::CheckIo(dos::WriteLine(out, line), out.name);
}

void CloseOutputFile(dos::TextFile& out) {
  const std::string name = out.name;
  dos::CheckIo(dos::Close(out), name);
}

}  // namespace common
