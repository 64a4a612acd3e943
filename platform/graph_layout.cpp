// The texts of a graph in the cells of symbol mode (graph_layout.h).
#include "platform/graph_layout.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace gfx::present {

namespace {

constexpr char kCut = '~';
// A label that begins less than this many pixels after another ends follows
// it in the same run of characters (a legend name after its symbol); from
// half of it on, with a blank between.
constexpr int kJoinGap = 8;
constexpr int kBlankGap = 4;

int FloorDiv(long long a, long long b) {
  long long q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return static_cast<int>(q);
}

int ColumnOf(const Placement& p, int x) { return p.left + FloorDiv(static_cast<long long>(x) * p.columns, kWidth); }
int RowOf(const Placement& p, int y) { return FloorDiv(static_cast<long long>(y) * p.rows, kHeight); }

// A horizontal label with its blanks at either end left out.
struct Label {
  int order = 0;             // drawing order
  int pixelLeft = 0, pixelRight = 0, top = 0, bottom = 0;
  int column = 0;            // first terminal column of its visible text
  int colour = 15;
  std::string text;
};

// A run of characters of one line: labels that follow each other closely.
struct Run {
  int column = 0;
  int pixelLeft = 0, pixelRight = 0;
  int charWidth = kJoinGap;  // pixels per character of its first label
  std::vector<int> colours;  // one per character
  std::string text;
  int End() const { return column + static_cast<int>(text.size()) - 1; }
};

struct Line {
  int top = 0, centre = 0;
  int naturalRow = 0, row = 0;
  std::vector<Run> runs;
  int First() const { return runs.empty() ? 0 : runs.front().column; }
  int Last() const { return runs.empty() ? -1 : runs.back().End(); }
};

// Cuts a run to n characters, the last of them "~".
void CutRun(Run& r, int n) {
  if (n <= 0) {
    r.text.clear();
    r.colours.clear();
    return;
  }
  if (static_cast<int>(r.text.size()) <= n) return;
  r.text.resize(static_cast<size_t>(n));
  r.colours.resize(static_cast<size_t>(n));
  r.text.back() = kCut;
}

Label MakeLabel(const TextItem& t, const Placement& p, int order) {
  Label l;
  l.order = order;
  l.colour = t.colour;
  const int n = static_cast<int>(t.text.size());
  const int charWidth = std::max(1, (t.right - t.left + 1) / std::max(1, n));
  // The first column of the whole text, as it was anchored.
  int c0 = ColumnOf(p, t.left);
  if (t.horiz == kCenterText) c0 = ColumnOf(p, (t.left + t.right) / 2) - n / 2;
  if (t.horiz == kRightText) c0 = ColumnOf(p, t.right) - n + 1;
  const size_t lead = t.text.find_first_not_of(' ');
  const size_t last = t.text.find_last_not_of(' ');
  l.text = t.text.substr(lead, last + 1 - lead);
  l.column = c0 + static_cast<int>(lead);
  l.pixelLeft = t.left + static_cast<int>(lead) * charWidth;
  l.pixelRight = t.right - static_cast<int>(static_cast<size_t>(n) - 1 - last) * charWidth;
  l.top = t.top;
  l.bottom = t.bottom;
  return l;
}

// The runs of one line, from its labels in the order they stand.
std::vector<Run> MakeRuns(std::vector<Label> labels) {
  std::stable_sort(labels.begin(), labels.end(),
                   [](const Label& a, const Label& b) { return a.pixelLeft < b.pixelLeft; });
  std::vector<Run> runs;
  for (const Label& l : labels) {
    if (!runs.empty()) {
      Run& r = runs.back();
      if (l.pixelLeft >= r.pixelLeft && l.pixelRight <= r.pixelRight) {
        // Within the run (a symbol on its sample line): set over it.
        const int at = std::clamp(static_cast<int>(std::lround(static_cast<double>(l.pixelLeft - r.pixelLeft) /
                                                                r.charWidth)),
                                  0, std::max(0, static_cast<int>(r.text.size()) - static_cast<int>(l.text.size())));
        for (size_t k = 0; k < l.text.size() && at + k < r.text.size(); ++k) {
          r.text[at + k] = l.text[k];
          r.colours[at + k] = l.colour;
        }
        continue;
      }
      const int gap = l.pixelLeft - r.pixelRight - 1;
      if (gap >= 0 && gap < kJoinGap) {
        // Close after the run: it follows at once.
        if (gap >= kBlankGap) {
          r.text += ' ';
          r.colours.push_back(l.colour);
        }
        r.text += l.text;
        r.colours.insert(r.colours.end(), l.text.size(), l.colour);
        r.pixelRight = l.pixelRight;
        continue;
      }
    }
    Run r;
    r.column = l.column;
    r.pixelLeft = l.pixelLeft;
    r.pixelRight = l.pixelRight;
    r.charWidth = std::max(1, (l.pixelRight - l.pixelLeft + 1) / std::max<int>(1, static_cast<int>(l.text.size())));
    r.text = l.text;
    r.colours.assign(l.text.size(), l.colour);
    runs.push_back(std::move(r));
  }
  std::stable_sort(runs.begin(), runs.end(), [](const Run& a, const Run& b) { return a.column < b.column; });
  return runs;
}

// Keeps a blank between the runs of a line and the line inside the
// terminal, every run treated alike: a run that would touch the one before
// it moves right (and so those after it), the line moves back left as far
// as it runs beyond the terminal, and only when the runs and their blanks
// are longer than the terminal's width are the longest cut, one character
// at a time, each ending in "~".
void SeparateRuns(std::vector<Run>& runs, int terminalColumns) {
  std::erase_if(runs, [](const Run& r) { return r.text.empty(); });
  if (runs.empty()) return;
  const int blanks = static_cast<int>(runs.size()) - 1;
  auto total = [&] {
    int n = blanks;
    for (const Run& r : runs) n += static_cast<int>(r.text.size());
    return n;
  };
  while (total() > terminalColumns) {
    auto longest = std::max_element(runs.begin(), runs.end(),
                                    [](const Run& a, const Run& b) { return a.text.size() < b.text.size(); });
    CutRun(*longest, static_cast<int>(longest->text.size()) - 1);
    if (longest->text.empty()) {
      runs.erase(longest);
      if (runs.empty()) return;
      return SeparateRuns(runs, terminalColumns);
    }
  }
  runs.front().column = std::max(runs.front().column, 0);
  for (size_t i = 1; i < runs.size(); ++i) runs[i].column = std::max(runs[i].column, runs[i - 1].End() + 2);
  const int over = runs.back().End() - (terminalColumns - 1);
  if (over > 0) {
    runs.back().column -= over;
    for (size_t i = runs.size() - 1; i-- > 0;)
      runs[i].column = std::min(runs[i].column, runs[i + 1].column - 1 - static_cast<int>(runs[i].text.size()));
  }
}

bool Overlap(int a0, int a1, int b0, int b1) { return a0 <= b1 + 1 && b0 <= a1 + 1; }

// A mark: where it was drawn, within the picture.
CellText PlaceMark(const TextItem& t, const Placement& p) {
  CellText c;
  const int n = static_cast<int>(t.text.size());
  c.colour = t.colour;
  c.text = t.text;
  if (t.direction == kVertDir) {
    c.vertical = true;
    c.column = ColumnOf(p, (t.left + t.right) / 2);
    c.row = std::clamp(RowOf(p, (t.top + t.bottom) / 2) - n / 2, 0, std::max(0, p.rows - n));
  } else {
    c.row = RowOf(p, (t.top + t.bottom) / 2);
    int c0 = ColumnOf(p, t.left);
    if (t.horiz == kCenterText) c0 = ColumnOf(p, (t.left + t.right) / 2) - n / 2;
    if (t.horiz == kRightText) c0 = ColumnOf(p, t.right) - n + 1;
    c.column = std::clamp(c0, p.left, std::max(p.left, p.left + p.columns - n));
  }
  return c;
}

// The texts sorted by kind: marks placed at once (into out), horizontal
// labels by their pixel row, vertical labels in drawing order.
struct Sorted {
  std::map<int, std::vector<Label>> byTop;
  std::vector<const TextItem*> verticals;
};

Sorted SortTexts(const std::vector<TextItem>& items, const Placement& p, std::vector<CellText>& out) {
  Sorted sorted;
  for (size_t i = 0; i < items.size(); ++i) {
    const TextItem& t = items[i];
    if (t.text.find_first_not_of(' ') == std::string::npos) continue;
    if (t.clipped) out.push_back(PlaceMark(t, p));
    else if (t.direction == kVertDir) sorted.verticals.push_back(&t);
    else sorted.byTop[t.top].push_back(MakeLabel(t, p, static_cast<int>(i)));
  }
  return sorted;
}

// The lines of the horizontal labels, top to bottom, their runs apart.
std::vector<Line> MakeLines(std::map<int, std::vector<Label>>& byTop, const Placement& p, int terminalColumns) {
  std::vector<Line> lines;
  for (auto& [top, labels] : byTop) {
    Line line;
    line.top = top;
    line.centre = (labels.front().top + labels.front().bottom) / 2;
    line.runs = MakeRuns(std::move(labels));
    SeparateRuns(line.runs, terminalColumns);
    if (line.runs.empty()) continue;
    line.naturalRow = std::clamp(RowOf(p, line.centre), 0, p.rows - 1);
    lines.push_back(std::move(line));
  }
  return lines;
}

// Each line on its own row where the rows allow: its natural row, else the
// nearest free of other lines across its columns (and of the picture in a
// first pass), starting on the side its pixels lean to.
void PlaceLines(std::vector<Line>& lines, const Placement& p,
                const std::function<bool(int column, int row)>& picture) {
  std::vector<const Line*> placed;
  auto clashes = [&](const Line& line, int row) {
    for (const Line* other : placed)
      if (other->row == row && Overlap(line.First(), line.Last(), other->First(), other->Last())) return true;
    return false;
  };
  auto overPicture = [&](const Line& line, int row) {
    for (int c = line.First(); c <= line.Last(); ++c)
      if (picture(c, row)) return true;
    return false;
  };
  for (Line& line : lines) {
    line.row = line.naturalRow;
    if (clashes(line, line.row)) {
      const long long scaled = static_cast<long long>(line.centre) * p.rows;
      const bool lower = (scaled % kHeight) * 2 >= kHeight;
      const int side = lower ? 1 : -1;
      bool found = false;
      for (int pass = 0; pass < 2 && !found; ++pass) {
        for (int d = 1; d < 2 * p.rows && !found; ++d) {
          for (int r : {line.naturalRow + side * d, line.naturalRow - side * d}) {
            if (r < 0 || r >= p.rows || clashes(line, r) || (pass == 0 && overPicture(line, r))) continue;
            line.row = r;
            found = true;
            break;
          }
        }
      }
    }
    placed.push_back(&line);
  }
}

// A vertical label in the column nearest its own, leftwards first, that no
// line crosses.
CellText PlaceVertical(const TextItem& t, const Placement& p, int terminalColumns, const std::vector<Line>& lines) {
  CellText c;
  c.vertical = true;
  c.colour = t.colour;
  const size_t lead = t.text.find_first_not_of(' '), last = t.text.find_last_not_of(' ');
  c.text = t.text.substr(lead, last + 1 - lead);
  if (static_cast<int>(c.text.size()) > p.rows) {
    c.text.resize(static_cast<size_t>(p.rows));
    c.text.back() = kCut;
  }
  const int n = static_cast<int>(c.text.size());
  c.row = std::clamp(RowOf(p, (t.top + t.bottom) / 2) - n / 2, 0, std::max(0, p.rows - n));
  const int natural = std::clamp(ColumnOf(p, (t.left + t.right) / 2), 0, terminalColumns - 1);
  auto crossed = [&](int column) {
    for (const Line& line : lines) {
      if (line.row < c.row || line.row >= c.row + n) continue;
      for (const Run& r : line.runs)
        if (column >= r.column - 1 && column <= r.End() + 1) return true;
    }
    return false;
  };
  c.column = natural;
  for (int d = 0; d < terminalColumns; ++d) {
    if (natural - d >= 0 && !crossed(natural - d)) {
      c.column = natural - d;
      break;
    }
    if (d > 0 && natural + d < terminalColumns && !crossed(natural + d)) {
      c.column = natural + d;
      break;
    }
  }
  return c;
}

// The runs of the lines as texts, one per colour change, so that each
// character keeps its colour.
void EmitLines(const std::vector<Line>& lines, std::vector<CellText>& out) {
  for (const Line& line : lines) {
    for (const Run& r : line.runs) {
      size_t k = 0;
      while (k < r.text.size()) {
        size_t e = k;
        while (e < r.text.size() && r.colours[e] == r.colours[k]) ++e;
        CellText c;
        c.row = line.row;
        c.column = r.column + static_cast<int>(k);
        c.colour = r.colours[k];
        c.text = r.text.substr(k, e - k);
        out.push_back(std::move(c));
        k = e;
      }
    }
  }
}

}  // namespace

std::vector<CellText> LayOutTexts(const std::vector<TextItem>& items, const Placement& p,
                                  int terminalColumns,
                                  const std::function<bool(int column, int row)>& picture) {
  std::vector<CellText> out;
  if (p.columns <= 0 || p.rows <= 0) return out;
  terminalColumns = std::max(terminalColumns, p.left + p.columns);
  Sorted sorted = SortTexts(items, p, out);
  std::vector<Line> lines = MakeLines(sorted.byTop, p, terminalColumns);
  PlaceLines(lines, p, picture);
  std::vector<CellText> columns;
  for (const TextItem* t : sorted.verticals) columns.push_back(PlaceVertical(*t, p, terminalColumns, lines));
  EmitLines(lines, out);
  out.insert(out.end(), columns.begin(), columns.end());
  return out;
}

}  // namespace gfx::present
