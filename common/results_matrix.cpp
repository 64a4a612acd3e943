// Matrix results as the processors list and store them: the list entry of
// one element and the file of a whole result.
#include <string>
#include <vector>

#include "common/batch_output.h"
#include "common/results.h"
#include "platform/numtext.h"

namespace common {

std::string MatrixEntry(const IndexedValue& element) {
  return "[" + num::IntText(element.i, 2) + ":" + num::IntText(element.j, 2) + "]" +
         num::Fixed(element.value, 20, 6);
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
