// The printer kit's one page: its image, drawing state and destination,
// shared by the printkit_*.cpp files only.
//
// Threads: the program's thread of control only.
#pragma once

#include "platform/printkit.h"
#include "platform/printkit_font.h"

namespace prn {

struct PageState {
  bool open = false;
  int result = kPageNotOpen;
  std::string openError;  // why the last PageOpen opened no page
  int printerType = 0, printMode = 0, orientation = 0;
  PageImage image;
  StrokeFont font;
  int pen = 1;  // dots of the square pen that lines and strokes are drawn with
  // Viewport in absolute dots, and the clip rectangle (the viewport when
  // clipping is on, otherwise the page).
  int vx1 = 0, vy1 = 0, vx2 = 0, vy2 = 0;
  bool clip = true;
  int cpx = 0, cpy = 0;  // current position, relative to the viewport
  int colour = 15, bkColour = 0;
  uint16_t pattern = kSolidPattern;  // of PageLineTo
  double patternAt = 0.0;            // where along the pattern, in its units
  int horiz = 0, vert = 2;  // left, top
  int fontNumber = 0;  // kept only: every font prints in the stroke font
  int direction = 0, textSize = 8;  // textSize: the cell height in dots
  int xMul = 1, xDiv = 1, yMul = 1, yDiv = 1;
  Destination destination;
  PrintReport lastPrint;
};

extern PageState page;

// A dot in absolute page coordinates, inside the clip rectangle only.
void SetDot(int x, int y);
// A line between two absolute points with the pen, clipped.
void DrawLineAbs(int x1, int y1, int x2, int y2);
// A line between two absolute points in the page's line pattern.
void DrawPatternedLineAbs(int x1, int y1, int x2, int y2);
// A line in fractional absolute coordinates (for the font), with the pen.
void DrawLineAbsF(double x1, double y1, double x2, double y2);

}  // namespace prn
