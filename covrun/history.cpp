// History and measurement files, written beside their target.
#include "covrun/history.h"

#include <algorithm>

#include "common/modes.h"
#include "platform/numtext.h"

namespace covrun {

namespace {

constexpr int kStepWidth = kHistoryStepWidth;
constexpr int kValueWidth = kHistoryValueWidth;

// The header and history lines pass through here. The first failure drops the replacement, which
// closes the history, so later writes do nothing and the first error code is the one kept.
void Write(History& h, const std::string& line) {
  if (!h.Open()) return;
  const int rc = dos::WriteLine(*h.file, line);
  if (rc == dos::kOk) return;
  h.failure = rc;
  DiscardHistory(h);
}

}  // namespace

std::vector<std::string> HistoryFields(const std::string& line) {
  std::vector<std::string> out;
  size_t at = 0;
  // When the last field runs to the end of the line, at becomes npos and the next search ends the
  // loop. Runs of blanks and tabs give no empty fields.
  while ((at = line.find_first_not_of(" \t", at)) != std::string::npos) {
    const size_t end = line.find_first_of(" \t", at);
    out.push_back(line.substr(at, end == std::string::npos ? std::string::npos : end - at));
    at = end;
  }
  return out;
}

std::string HistoryField(double value) { return " " + num::ScientificOfWidth(value, kValueWidth); }

std::string CreationFailure(const History& h, int code) { return dos::CreateFailureReason(h.name, code, h.hostError); }

// A history can be used again: a replacement still pending is dropped and the earlier outcome
// cleared. An empty name succeeds without opening anything, so the later writes and the close
// simply do nothing.
int CreateHistory(History& h, const std::string& name) {
  DiscardHistory(h);
  h.name = name;
  h.failure = 0;
  h.heldBy.clear();
  if (name.empty()) return dos::kOk;
  auto file = std::make_unique<dos::TextFile>();
  const int rc = dos::CreateReplacement(*file, name);
  if (rc != dos::kOk) {
    h.failure = rc;
    // Copied now because the local file object, which holds the host's error, is gone after the
    // return; CreationFailure needs it for its words.
    h.hostError = file->hostError;
    return rc;
  }
  h.file = std::move(file);
  return dos::kOk;
}

void HistoryText(History& h, const std::vector<std::string>& lines) {
  for (const std::string& line : lines) Write(h, line);
}

// With two states and the parts error, +sigma and -sigma, a line holds the step and six values: 6
// + 6 x 18 = 114 columns while the step fits its width.
std::string HistoryLineText(long step, const std::vector<const Eigen::VectorXd*>& parts) {
  std::string line = num::IntText(step, kStepWidth);
  for (const Eigen::VectorXd* part : parts)
    for (Eigen::Index i = 0; i < part->size(); ++i) line += HistoryField((*part)(i));
  return line;
}

// The check spares formatting a line that Write would drop.
void HistoryLine(History& h, long step, const std::vector<const Eigen::VectorXd*>& parts) {
  if (h.Open()) Write(h, HistoryLineText(step, parts));
}

void WriteRaw(History& h, const std::string& line) { Write(h, line); }

void CloseHistory(History& h) {
  if (!h.Open()) return;
  const int rc = dos::Close(*h.file);
  // The file is let go whether or not the close succeeded, so Open() is false afterwards and a
  // second close cannot overwrite the failure.
  if (rc != dos::kOk) h.failure = rc;
  h.file.reset();
}

// Looks for an earlier failure first, commits only when there is none, then marks the others. If
// the first of two histories failed while being written, the second is discarded uncommitted and
// its heldBy names the first.
void CloseHistoriesTogether(const std::vector<History*>& histories) {
  const History* failedOne = nullptr;
  std::vector<History*> open;
  std::vector<dos::TextFile*> files;
  for (History* h : histories) {
    h->heldBy.clear();
    if (h->failure != 0 && failedOne == nullptr) failedOne = h;
    if (h->Open()) {
      open.push_back(h);
      files.push_back(h->file.get());
    }
  }
  if (failedOne == nullptr && !files.empty()) {
    size_t failed = files.size();
    if (const int rc = dos::CommitReplacements(files, failed); rc != dos::kOk) {
      // open and files are filled in step, so the index of the failed file also finds its history;
      // the bound keeps it in range when it still stands at files.size().
      History* culprit = open[std::min(failed, open.size() - 1)];
      culprit->failure = rc;
      failedOne = culprit;
    }
    // Released after the commit whatever its result, so the DiscardHistory below acts only on
    // histories that never reached a commit.
    for (History* h : open) h->file.reset();
  }
  if (failedOne == nullptr) return;
  for (History* h : histories) {
    DiscardHistory(*h);
    if (h != failedOne && h->failure == 0 && !h->name.empty()) h->heldBy = failedOne->name;
  }
}

// Leaves name and failure alone, so HistoryFailure can still report after it; on a closed history
// it does nothing.
void DiscardHistory(History& h) {
  if (!h.Open()) return;
  dos::DiscardReplacement(*h.file);
  h.file.reset();
}

std::string HistoryFailure(const History& h) {
  if (h.failure == 0 && !h.heldBy.empty())
    return "The file " + dos::FullPath(h.name) + " was not put in place, as " + dos::FullPath(h.heldBy) +
           " could not be written; an old file of that name is kept as it was";
  if (h.failure == 0) return {};
  return "The file " + dos::FullPath(h.name) + " could not be written (" + std::string(dos::ErrorText(h.failure)) +
         "); an old file of that name is kept as it was";
}

// The caller creates the history before and closes it after. sigma must have an entry for each
// estimate.
void WriteEstimateHistory(History& h, const std::vector<std::string>& header, const std::vector<Eigen::VectorXd>& estimate,
                          const std::vector<Eigen::VectorXd>& sigma) {
  HistoryText(h, header);
  for (size_t k = 0; k < estimate.size() && h.Open(); ++k)
    HistoryLine(h, static_cast<long>(k), {&estimate[k], &sigma[k]});
}

std::string MeasurementHeader(int m) {
  std::string label = "[" + std::to_string(m) + ":1] F";
  // Pads the label so that the colon stands in column 32 whatever the digits of m.
  label.resize(31, ' ');
  return label + ":  Measurements generated, one vector per step";
}

std::vector<std::string> MeasurementLines(const Eigen::VectorXd& z, long step) {
  constexpr Eigen::Index kPerLine = 2;  // 2 x 28 columns and the step mark stay within 80
  std::vector<std::string> lines;
  // Five values give three lines of two, two and one; the step mark then goes on the third.
  for (Eigen::Index i = 0; i < z.size(); i += kPerLine) {
    std::string line;
    for (Eigen::Index j = i; j < std::min(z.size(), i + kPerLine); ++j) line += num::FileNumber(z(j));
    lines.push_back(line);
  }
  lines.back() += "   :[" + std::to_string(step) + "]";
  return lines;
}

// A title of blanks alone comes out empty.
std::string HistoryTitle(int mode) {
  std::string t(common::ParametersTitle(mode));
  t.erase(0, t.find_first_not_of(' '));
  t.erase(t.find_last_not_of(' ') + 1);
  return t;
}

// The step heading fills the same six columns as the number below it. In fields of 18, "e(1)" gets
// 14 blanks before it; a name as wide as its field still gets one, so names never run together.
std::string ColumnLine(const std::vector<std::string>& names, size_t fieldWidth) {
  std::string line = std::string(kStepWidth - 4, ' ') + "step";
  for (const std::string& name : names)
    line += std::string(name.size() < fieldWidth ? fieldWidth - name.size() : 1, ' ') + name;
  return line;
}

// The names run prefix by prefix, all e(i) before the first +sigma(i), which is the order in which
// HistoryLineText writes its parts. The width is that of HistoryField: one blank and the value.
std::string ColumnNames(const std::vector<std::string>& prefixes, int count) {
  std::vector<std::string> names;
  for (const std::string& p : prefixes)
    for (int i = 1; i <= count; ++i) names.push_back(p + "(" + std::to_string(i) + ")");
  return ColumnLine(names, 1 + kValueWidth);
}

}  // namespace covrun
