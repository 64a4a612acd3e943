// The graphics library's state, detection, modes, result codes and the
// frame read-back; the drawing calls are in graph_draw.cpp and
// graph_text.cpp, the showing of the frame in graph_present.cpp.
#include <algorithm>

#include "platform/console_view.h"
#include "platform/graph_present.h"
#include "platform/graph_state.h"
#include "platform/headless.h"

namespace gfx {

namespace detail {

GraphState graph;

void ResetGraphics() {
  std::fill(graph.frame.begin(), graph.frame.end(), uint8_t{0});
  std::fill(graph.picture.begin(), graph.picture.end(), uint8_t{0});
  graph.vx1 = 0;
  graph.vy1 = 0;
  graph.vx2 = kWidth - 1;
  graph.vy2 = kHeight - 1;
  graph.clip = true;
  graph.cpx = 0;
  graph.cpy = 0;
  graph.colour = 15;
  graph.bk = 0;
  graph.text = TextSettings{};
  graph.items.clear();
  ++graph.generation;
}

}  // namespace detail

using detail::graph;

namespace {

// How often a view waiting for a terminal too small for it looks again.
constexpr int kRoomPollMs = 200;

// A terminal shrunk below 80 x 25 (the console shows its message meanwhile)
// is waited for until it fits again, as every screen of the suite waits:
// a view is never refused for a size the user is still changing.
void WaitForRoom() {
  while (con::TerminalActive() && present::TerminalTooSmall()) con::Delay(kRoomPollMs);
}

// A frame can be shown: the headless console keeps it, a terminal of at
// least 80 x 25 shows it.
bool CanShow() {
  if (con::headless::Active()) return true;
  WaitForRoom();
  return present::TerminalCanShow();
}

}  // namespace

void DetectGraph(int& driver, int& mode) {
  if (CanShow()) {
    driver = kVga;
    mode = kVgaHi;
  } else {
    driver = grNotDetected;
    mode = 0;
    graph.result = grNotDetected;
  }
}

void InitGraph(int& driver, int& mode, std::string_view /*path: no driver files*/) {
  if (driver == kDetect) {
    DetectGraph(driver, mode);
    if (driver < 0) return;
  } else if (driver != kVga || !CanShow()) {
    driver = grNotDetected;
    graph.result = grNotDetected;
    return;
  } else if (mode != kVgaHi) {
    driver = grInvalidMode;
    graph.result = grInvalidMode;
    return;
  }
  detail::ResetGraphics();
  graph.active = true;
  graph.result = grOk;
  graph.pngPath.clear();
  graph.pngGeneration = 0;
  graph.pngFailed = false;
  graph.statusLine.clear();
  graph.source = nullptr;
  con::view::SetPresenter(present::PresentView);
}

void GetModeRange(int driver, int& low, int& high) {
  if (driver == kVga) {
    low = kVgaHi;
    high = kVgaHi;
  } else {
    low = -1;
    high = -1;
    graph.result = grError;
  }
}

void SetGraphMode(int mode) {
  if (!graph.active) {
    graph.result = grNoInitGraph;
    return;
  }
  if (mode != kVgaHi) {
    graph.result = grInvalidMode;
    return;
  }
  detail::ResetGraphics();
}

void CloseGraph() {
  if (!graph.active) return;
  present::LeaveView();
  graph.active = false;
  graph.source = nullptr;
  con::view::SetPresenter(nullptr);
}

int GraphResult() {
  const int result = graph.result;
  graph.result = grOk;
  return result;
}

std::string GraphErrorMsg(int code) {
  switch (code) {
    case grOk: return "No error";
    case grNoInitGraph: return "Graphics not started";
    case grNotDetected: return "No screen for graphics: a terminal of at least 80 x 25 is needed";
    case grInvalidMode: return "Graphics mode not available";
    case grError: return "Invalid graphics request";
    default: return "Graphics error " + std::to_string(code);
  }
}

int GetMaxX() { return kWidth - 1; }
int GetMaxY() { return kHeight - 1; }

const std::vector<uint8_t>& Frame() { return graph.frame; }

int ShownColour(int x, int y) {
  if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) return -1;
  const uint8_t value = graph.frame[static_cast<size_t>(y) * kWidth + x];
  return value == 0 ? graph.bk : value;
}

const std::vector<TextItem>& TextItems() { return graph.items; }

bool GraphActive() { return graph.active; }

}  // namespace gfx
