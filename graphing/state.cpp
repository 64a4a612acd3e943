/*
 * Defines the one shared graph record, whose starting look is read from the environment while the
 * record is constructed, and sizes and frees its files' column arrays.
 */
#include "graphing/state.h"

#include <cstdlib>

namespace graphing {

// On false, look keeps its old value; LookFromEnvironment relies on this for its classic default.
bool ParseLook(std::string_view text, GraphLook& look) {
  std::string lower(text);
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  if (lower == "classic") look = GraphLook::kClassic;
  else if (lower == "modern") look = GraphLook::kModern;
  else return false;
  return true;
}

GraphLook LookFromEnvironment() {
  GraphLook look = GraphLook::kClassic;
  if (const char* named = std::getenv("ESTIMO_GRAPH_LOOK"); named != nullptr) ParseLook(named, look);
  return look;
}

GraphState graph;

void PrepareColumns(GraphFile& file, int columnCount) {
  if (columnCount < 0) columnCount = 0;
  file.columnCount = columnCount;
  // One entry more than the columns, as numbering starts at 1: 3 columns take 4 entries.
  file.series.assign(static_cast<size_t>(columnCount) + 1, {});
  file.low.assign(static_cast<size_t>(columnCount) + 1, 1.0E25);
  file.high.assign(static_cast<size_t>(columnCount) + 1, -1.0E25);
  file.lineCount = 0;
}

// columnCount keeps its value here, so the arrays must not be indexed by it until PrepareColumns
// has run again.
void ReleaseSeries(GraphSetup& setup) {
  for (GraphFile& f : setup.files) {
    // swap with empty vectors so the memory itself goes back, not only the size
    std::vector<std::vector<double>>().swap(f.series);
    std::vector<double>().swap(f.low);
    std::vector<double>().swap(f.high);
  }
}

}  // namespace graphing
