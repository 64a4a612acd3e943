// The presenter (graph_present.h): terminal geometry, the choice of mode,
// when to show the frame again. The image itself is made by chafa in
// graph_chafa.cpp.
#include "platform/graph_present.h"

#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <utility>

#include "platform/console.h"
#include "platform/console_view.h"
#include "platform/dosfs.h"
#include "platform/graph_png.h"
#include "platform/graph_state.h"

namespace gfx::present {

using detail::graph;

namespace {

struct Geometry {
  int columns = 0, rows = 0, cellWidth = 0, cellHeight = 0;
  bool operator==(const Geometry&) const = default;
};

bool TerminalGeometry(Geometry& g) {
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0) return false;
  g.columns = size.ws_col;
  g.rows = size.ws_row;
  g.cellWidth = size.ws_col > 0 ? size.ws_xpixel / size.ws_col : 0;
  g.cellHeight = size.ws_row > 0 ? size.ws_ypixel / size.ws_row : 0;
  return true;
}

struct ShownState {
  Geometry geometry;
  uint64_t generation = 0;
  bool shown = false;
  Mode mode = Mode::kSymbols;
  PixelLimit limit;
};

// Asked once for the program: the terminal keeps its limit.
bool sixelLimitAsked = false;

PixelLimit SixelLimit() {
  PixelLimit l;
  if (!con::view::SixelLimit(l.width, l.height)) return {};
  return l;
}

ShownState& Shown() {
  static ShownState state;
  return state;
}

void WriteAll(const std::string& bytes) { con::view::WriteToTerminal(bytes); }

// Why no PNG of the view can be written, for its bottom row, with the
// folder as the user set it (a long one loses its middle).
std::string PngFailure(const std::string& dir, const std::string& reason) {
  struct stat st {};
  std::string head = "No PNG written: folder ", tail;
  if (::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) tail = " does not exist";
  else if (reason == dos::ErrorText(dos::kAccessDenied)) tail = " cannot be written";
  else tail = ": " + reason;
  const size_t room = static_cast<size_t>(kStatusColumns) - head.size() - std::min(tail.size(), size_t{40});
  return (head + ShortenMiddle(dir, room) + tail).substr(0, kStatusColumns);
}

// Writes the PNG of the view once it is shown, and again when it changed.
// A PNG that cannot be written is said on the bottom row of the view, once:
// the view does not try again.
void SavePng() {
  const char* dir = std::getenv("ESTIMO_GRAPH_PNG");
  if (dir == nullptr || *dir == '\0' || graph.pngFailed) return;
  if (!graph.pngPath.empty() && graph.pngGeneration == graph.generation) return;
  if (graph.pngPath.empty()) graph.pngPath = png::NextPngPath(dir);
  std::string reason;
  const bool written = graph.source
                           ? png::WriteRgbaPng(graph.pngPath, kSourceWidth, kSourceHeight,
                                               graph.source(kSourceWidth, kSourceHeight), &reason)
                           : png::WritePng(graph.pngPath, graph.frame, graph.bk, &reason);
  if (!written) {
    graph.pngFailed = true;
    WriteStatusLine(PngFailure(dir, reason));
  }
  graph.pngGeneration = graph.generation;
}

}  // namespace

void SetPictureSource(PictureSource source) {
  graph.source = std::move(source);
  ++graph.generation;
}

bool HasPictureSource() { return static_cast<bool>(graph.source); }

bool TerminalCanShow() {
  if (!con::TerminalActive()) return false;
  Geometry g;
  if (!TerminalGeometry(g)) return false;
  return g.columns >= con::kColumns && g.rows >= con::kRows;
}

bool TerminalTooSmall() {
  if (!con::TerminalActive()) return false;
  Geometry g;
  if (!TerminalGeometry(g) || g.columns == 0 || g.rows == 0) return false;
  return g.columns < con::kColumns || g.rows < con::kRows;
}

Placement PlaceView(Mode mode, int columns, int rows, int cellWidth, int cellHeight, PixelLimit limit) {
  if (cellWidth <= 0 || cellHeight <= 0) {
    cellWidth = 1;
    cellHeight = 2;
  }
  if (mode != Mode::kSymbols && rows > 1) --rows;
  Placement p;
  // The widest 4:3 picture that fits, in pixels of the terminal, and
  // within the largest image the terminal shows.
  long long areaW = static_cast<long long>(columns) * cellWidth;
  long long areaH = static_cast<long long>(rows) * cellHeight;
  if (mode == Mode::kSixel) {
    if (limit.width > 0) areaW = std::min<long long>(areaW, limit.width);
    if (limit.height > 0) areaH = std::min<long long>(areaH, limit.height);
  }
  long long w = areaW, h = areaW * kHeight / kWidth;
  if (h > areaH) {
    h = areaH;
    w = areaH * kWidth / kHeight;
  }
  p.columns = std::max(1, static_cast<int>(w / cellWidth));
  p.rows = std::max(1, static_cast<int>(h / cellHeight));
  p.left = (columns - p.columns) / 2;
  p.top = (rows - p.rows) / 2;
  return p;
}

void PresentView() {
  if (!graph.active) return;
  SavePng();
  if (!con::TerminalActive()) return;
  auto& s = Shown();
  Geometry g;
  if (!TerminalGeometry(g)) return;
  const bool wiped = con::view::TakeWiped();
  const PixelLimit limit = SixelLimit();
  const bool newLimit = limit.width != s.limit.width || limit.height != s.limit.height;
  if (s.shown && !wiped && !newLimit && s.geometry == g && s.generation == graph.generation) return;
  if (!s.shown) s.mode = ChooseMode();
  if (s.mode == Mode::kSixel && !sixelLimitAsked) {
    WriteAll(kSixelGeometryQuery);
    sixelLimitAsked = true;
  }
  WriteAll(RenderView(s.mode, g.columns, g.rows, g.cellWidth, g.cellHeight, limit));
  s.shown = true;
  s.geometry = g;
  s.generation = graph.generation;
  s.limit = limit;
}

void LeaveView() {
  auto& s = Shown();
  if (s.shown && con::TerminalActive()) {
    // Kitty keeps its images apart from the text: delete them all.
    if (s.mode == Mode::kKitty) WriteAll("\x1b_Ga=d\x1b\\");
    WriteAll("\x1b[0m\x1b[2J");
  }
  s = ShownState{};
}

}  // namespace gfx::present
