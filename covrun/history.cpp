// History and measurement files.
#include "covrun/history.h"

#include <algorithm>

#include "common/results.h"
#include "platform/numtext.h"

namespace covrun {

void OpenHistory(History& h, const std::string& name, const std::vector<std::string>& header) {
  h.open = false;
  if (name.empty()) return;
  dos::CheckIo(dos::Create(h.file, name), name);
  h.open = true;
  for (const std::string& line : header) common::WriteOutputLine(h.file, line);
}

std::string HistoryText(long step, const std::vector<const Eigen::VectorXd*>& parts) {
  std::string line = num::IntText(step, 6);
  for (const Eigen::VectorXd* part : parts)
    for (Eigen::Index i = 0; i < part->size(); ++i) line += num::ScientificOfWidth((*part)(i), 17);
  return line;
}

void HistoryLine(History& h, long step, const std::vector<const Eigen::VectorXd*>& parts) {
  if (h.open) common::WriteOutputLine(h.file, HistoryText(step, parts));
}

std::string MeasurementHeader(int m) {
  std::string label = "[" + std::to_string(m) + ":1] F";
  label.resize(31, ' ');
  return label + ":  Measurements generated, one vector per step";
}

std::vector<std::string> MeasurementLines(const Eigen::VectorXd& z, long step) {
  constexpr Eigen::Index kPerLine = 2;  // 2 x 28 columns and the step mark stay within 80
  std::vector<std::string> lines;
  for (Eigen::Index i = 0; i < z.size(); i += kPerLine) {
    std::string line;
    for (Eigen::Index j = i; j < std::min(z.size(), i + kPerLine); ++j) line += num::FileNumber(z(j));
    lines.push_back(line);
  }
  lines.back() += "   :[" + std::to_string(step) + "]";
  return lines;
}

void WriteRaw(History& h, const std::string& line) {
  if (h.open) common::WriteOutputLine(h.file, line);
}

void CloseHistory(History& h) {
  if (h.open) common::CloseOutputFile(h.file);
  h.open = false;
}

std::string ColumnNames(const std::vector<std::string>& prefixes, int count) {
  std::string line = "  step";
  for (const std::string& p : prefixes)
    for (int i = 1; i <= count; ++i) {
      std::string name = p + "(" + std::to_string(i) + ")";
      line += std::string(name.size() < 17 ? 17 - name.size() : 1, ' ') + name;
    }
  return line;
}

}  // namespace covrun
