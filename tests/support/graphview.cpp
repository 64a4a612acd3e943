// A small graph viewer for the terminal tests of the graphics library: on
// the terminal backend it writes a line of text, opens graphics, draws a
// plot-like picture (a frame, ticks with number labels, a title, a
// horizontal and a vertical axis label, two curves with a legend), waits
// for a key, closes graphics and writes "BACK IN TEXT" under the first
// line; a second key ends it. With the argument "wait" it waits for a key
// before it opens graphics; when they cannot start it writes their error
// message and ends with exit code 1 after a key. With the argument "mode" it
// prints the presenter's choice of mode for its environment and ends.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/console.h"
#include "platform/graph.h"
#include "platform/graph_present.h"

namespace {

void DrawPicture() {
  gfx::SetBkColor(1);
  gfx::SetColor(15);
  gfx::SetViewPort(90, 34, 594, 364, true);
  gfx::Rectangle(0, 0, 504, 330);
  gfx::SetViewPort(90, 34, 594, 364, false);
  gfx::SetTextJustify(gfx::kCenterText, gfx::kTopText);
  for (int k = 0; k <= 5; ++k) {
    const int px = k * 100;
    gfx::Line(px, 330, px, 335);
    gfx::OutTextXY(px, 340, std::to_string(2 * k));
  }
  gfx::SetTextJustify(gfx::kRightText, gfx::kCenterText);
  for (int k = 0; k <= 4; ++k) {
    const int py = 330 - k * 80;
    gfx::Line(0, py, -5, py);
    gfx::OutTextXY(-10, py, std::to_string(k - 2));
  }
  gfx::SetColor(14);
  gfx::SetTextJustify(gfx::kLeftText, gfx::kCenterText);
  gfx::SetTextStyle(gfx::kDefaultFont, gfx::kVertDir, 1);
  gfx::OutTextXY(-64, 172, "VOLTS");
  gfx::SetTextStyle(gfx::kDefaultFont, gfx::kHorizDir, 1);
  gfx::SetTextJustify(gfx::kRightText, gfx::kBottomText);
  gfx::OutTextXY(512, 350, "TIME [s]");
  gfx::SetTextJustify(gfx::kCenterText, gfx::kBottomText);
  gfx::OutTextXY(192, 369, "SINE AND COSINE");
  gfx::SetViewPort(90, 34, 594, 364, true);
  for (int curve = 0; curve < 2; ++curve) {
    gfx::SetColor(curve == 0 ? 12 : 10);
    gfx::MoveTo(0, 165);
    for (int x = 0; x <= 504; ++x) {
      const double v = curve == 0 ? std::sin(x / 40.0) : std::cos(x / 40.0);
      gfx::LineTo(x, static_cast<int>(std::lround(165 - 140 * v)));
    }
  }
  gfx::SetViewPort(90, 34, 594, 364, false);
  gfx::SetTextJustify(gfx::kLeftText, gfx::kBottomText);
  gfx::SetColor(12);
  gfx::OutTextXY(-13, 403, "sine");
  gfx::SetColor(10);
  gfx::OutTextXY(115, 403, "cosine");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "mode") == 0) {
    const char* names[] = {"symbols", "sixel", "kitty", "iterm"};
    std::printf("%s\n", names[static_cast<int>(gfx::present::ChooseMode())]);
    return 0;
  }
  if (!con::StartTerminal()) return 2;
  con::WriteLn("TEXT SCREEN BEFORE THE GRAPH");
  if (argc > 1 && std::strcmp(argv[1], "wait") == 0) con::ReadKey();
  int driver = gfx::kDetect, mode = 0;
  gfx::InitGraph(driver, mode, "");
  if (const int r = gfx::GraphResult(); r != gfx::grOk) {
    con::WriteLn(gfx::GraphErrorMsg(r));
    con::ReadKey();
    con::EndProgram(1);
  }
  DrawPicture();
  con::ReadKey();
  gfx::CloseGraph();
  con::WriteLn("BACK IN TEXT");
  con::ReadKey();
  con::EndProgram(0);
}
