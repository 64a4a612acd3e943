// The framed processor screen: a blue area inside a white double-topped frame
// with the program's title over the top border.
#include <string>

#include "common/results.h"
#include "platform/console.h"

namespace common {

namespace {
constexpr int kSideLines = 13;
}

std::string FrameLine(char left, char fill, char right) {
  std::string line(1, left);
  line.append(78, fill);
  line += right;
  return line;
}

void DrawProcessorFrame(std::string_view title, int titleColumn,
                        std::span<const WindowRect> table, int framedWindow, int workWindow) {
  SelectWindow(table, 0);
  con::TextBackground(kBlack);
  con::ClrScr();
  SelectWindow(table, framedWindow);
  con::TextBackground(kBlue);
  con::ClrScr();

  // Each 80-character line fills one screen row; the cursor wraps to the next.
  SelectWindow(table, 0);
  con::TextColor(kWhite);
  con::Write(FrameLine('\xD5', '\xCD', '\xB8'));
  const std::string side = FrameLine('\xB3', ' ', '\xB3');
  for (int k = 0; k < kSideLines; ++k) con::Write(side);
  con::Write(FrameLine('\xC0', '\xC4', '\xD9'));

  con::GotoXY(titleColumn, 1);
  con::TextColor(kLightGrey);
  con::Write(title);

  SelectWindow(table, workWindow);
  con::ClrScr();
}

}  // namespace common
