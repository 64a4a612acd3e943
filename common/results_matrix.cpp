// Matrix results as the processors list and store them: the list entry of
// one element and the file of a whole result.
#include <cmath>
#include <string>
#include <vector>

#include "common/batch_output.h"
#include "common/results.h"
#include "platform/numtext.h"

namespace common {

namespace {

// The significant digits of a fixed text: those from its first nonzero digit.
int SignificantDigits(const std::string& text) {
  const size_t first = text.find_first_of("123456789");
  if (first == std::string::npos) return 0;
  int count = 0;
  for (size_t k = first; k < text.size(); ++k)
    if (text[k] >= '0' && text[k] <= '9') ++count;
  return count;
}

}  // namespace

std::string ListValue(double value) {
  std::string text = num::Fixed(value, kListValueWidth, kListDecimals);
  if (value != 0.0 && std::isfinite(value) && SignificantDigits(text) < kListLeastDigits)
    text = num::Scientific(value, kListValueWidth, kListScientificDigits);
  return text;
}

std::string MatrixEntry(const IndexedValue& element) {
  return "[" + num::IntText(element.i, 2) + ":" + num::IntText(element.j, 2) + "]" +
         ListValue(element.value);
}

std::vector<std::string> MatrixEntries(const std::vector<IndexedValue>& elements) {
  std::vector<std::string> entries;
  entries.reserve(elements.size());
  for (const IndexedValue& e : elements) entries.push_back(MatrixEntry(e));
  return entries;
}

bool StoreMatrixResult(std::string_view firstPrompt, std::string_view header,
                       const std::vector<IndexedValue>& elements, std::span<const std::string> runFiles) {
  dos::TextFile out;
  if (!StoreResultDialog(firstPrompt, out, runFiles)) return false;
  return WriteResultFile(out, MatrixResultLines(header, elements));
}

}  // namespace common
