// The editor's text: splitting file bytes into lines and back with the
// file's own line ends, display columns with tab stops, and the editing
// operations at the cursor.
#include <algorithm>
#include <utility>

#include "platform/editor.h"

namespace edit {

namespace {
constexpr size_t kTabStop = 8;
}  // namespace

Text ParseText(std::string_view bytes) {
  Text text;
  text.lines.clear();
  size_t first = bytes.find('\n');
  // The style is settled once, before the split, since the loop strips a CR only in a CR LF text.
  // The first > 0 test keeps a file that starts with LF from reading before its first byte.
  text.crlf = first == std::string_view::npos || (first > 0 && bytes[first - 1] == '\r');
  size_t start = 0;
  while (start < bytes.size()) {
    size_t end = bytes.find('\n', start);
    if (end == std::string_view::npos) {
      text.lines.emplace_back(bytes.substr(start));
      text.finalEol = false;
      return text;
    }
    size_t stop = end;
    // In a CR LF text the CR belongs to the line end; in an LF text a CR is
    // part of the line, so that the file comes back byte for byte.
    if (text.crlf && stop > start && bytes[stop - 1] == '\r') --stop;
    text.lines.emplace_back(bytes.substr(start, stop - start));
    start = end + 1;
  }
  // This is taken before the placeholder line below is added: empty input ends with one empty line
  // and finalEol false, so JoinText gives zero bytes again, while "\r\n" gives one empty line with
  // finalEol true.
  text.finalEol = !text.lines.empty();
  if (text.lines.empty()) text.lines.emplace_back();
  return text;
}

std::string JoinText(const Text& text) {
  const std::string_view eol = text.crlf ? "\r\n" : "\n";
  size_t total = 0;
  for (const auto& l : text.lines) total += l.size() + eol.size();
  std::string out;
  out.reserve(total);
  for (size_t i = 0; i < text.lines.size(); ++i) {
    out += text.lines[i];
    if (i + 1 < text.lines.size() || text.finalEol) out += eol;
  }
  return out;
}

size_t DisplayColumn(std::string_view line, size_t i) {
  size_t col = 0;
  // A tab moves to the next stop, even from a stop: column 3 goes to 8, column 8 to 16.
  for (size_t k = 0; k < i && k < line.size(); ++k)
    col = line[k] == '\t' ? (col / kTabStop + 1) * kTabStop : col + 1;
  return col;
}

size_t IndexAtColumn(std::string_view line, size_t col) {
  size_t c = 0;
  for (size_t k = 0; k < line.size(); ++k) {
    size_t next = line[k] == '\t' ? (c / kTabStop + 1) * kTabStop : c + 1;
    // A column inside a tab yields the tab itself: in "a\tb" the tab covers columns 1 to 7, so
    // column 5 gives index 1.
    if (next > col) return k;
    c = next;
  }
  return line.size();
}

namespace {
// Called last in each edit, once row and col are valid for the changed lines, because it measures
// the cursor's line.
void Changed(Editor& e) {
  e.modified = true;
  e.wantColumn = DisplayColumn(e.text.lines[e.row], e.col);
}
}  // namespace

void InsertChar(Editor& e, char c) {
  std::string& line = e.text.lines[e.row];
  if (e.overwrite && e.col < line.size())
    line[e.col] = c;
  else
    line.insert(line.begin() + static_cast<std::ptrdiff_t>(e.col), c);
  ++e.col;
  Changed(e);
}

void SplitLine(Editor& e) {
  auto& lines = e.text.lines;
  // The tail is copied out before the erase cuts it off; col may equal the line's length, which
  // gives an empty new line.
  std::string rest = lines[e.row].substr(e.col);
  lines[e.row].erase(e.col);
  lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(e.row) + 1, std::move(rest));
  ++e.row;
  e.col = 0;
  Changed(e);
}

void DeleteLeft(Editor& e) {
  auto& lines = e.text.lines;
  if (e.col > 0) {
    lines[e.row].erase(e.col - 1, 1);
    --e.col;
  } else if (e.row > 0) {
    // The old length is read before the join, so the cursor lands on the seam: "ab" and "cd" give
    // "abcd" with col 2.
    e.col = lines[e.row - 1].size();
    lines[e.row - 1] += lines[e.row];
    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(e.row));
    --e.row;
  } else {
    // Nothing to delete at the start of the text, so it is not marked as modified.
    return;
  }
  Changed(e);
}

void DeleteRight(Editor& e) {
  auto& lines = e.text.lines;
  if (e.col < lines[e.row].size()) {
    lines[e.row].erase(e.col, 1);
  } else if (e.row + 1 < lines.size()) {
    lines[e.row] += lines[e.row + 1];
    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(e.row) + 1);
  } else {
    return;
  }
  Changed(e);
}

void InsertLine(Editor& e) {
  // The row index stays and now names the new line; the old one moves down.
  e.text.lines.insert(e.text.lines.begin() + static_cast<std::ptrdiff_t>(e.row), std::string());
  e.col = 0;
  Changed(e);
}

void DeleteLine(Editor& e) {
  auto& lines = e.text.lines;
  // The only line is emptied, not removed, because lines must never be empty.
  if (lines.size() == 1) {
    if (lines[0].empty()) return;
    lines[0].clear();
  } else {
    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(e.row));
    if (e.row >= lines.size()) e.row = lines.size() - 1;
  }
  e.col = std::min(e.col, lines[e.row].size());
  Changed(e);
}

void InsertTab(Editor& e) {
  size_t at = DisplayColumn(e.text.lines[e.row], e.col);
  // From column 3 this gives 5 blanks, from column 8 a full 8.
  size_t blanks = kTabStop - at % kTabStop;
  bool over = e.overwrite;
  e.overwrite = false;  // a tab always inserts its blanks
  for (size_t i = 0; i < blanks; ++i) InsertChar(e, ' ');
  e.overwrite = over;
}

}  // namespace edit
