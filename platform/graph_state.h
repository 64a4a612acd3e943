// Inside the graphics library: its one state record (the frame, the view
// settings, the text items, the result code) shared by the graph*.cpp files.
// Programs use graph.h.
//
// Threads: the program's thread of control only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/graph.h"

namespace gfx::detail {

struct GraphState {
  // What the view shows: palette indices, 0 meaning the background colour.
  std::vector<uint8_t> frame = std::vector<uint8_t>(kWidth * kHeight, 0);
  // The same picture without the pixels of text, for a presenter that sets
  // the texts as characters of its own over it.
  std::vector<uint8_t> picture = std::vector<uint8_t>(kWidth * kHeight, 0);
  bool active = false;
  int result = grOk;
  // The viewport, absolute and inclusive, and whether drawing is clipped to it.
  int vx1 = 0, vy1 = 0, vx2 = kWidth - 1, vy2 = kHeight - 1;
  bool clip = true;
  int cpx = 0, cpy = 0;  // current position, relative to the viewport
  int colour = 15;
  int bk = 0;
  TextSettings text;
  std::vector<TextItem> items;
  // Counts the changes of what the view shows, so that a presenter can tell
  // whether it must show the frame again.
  uint64_t generation = 0;
  // The PNG file of the view shown now ("" until the view was first shown).
  std::string pngPath;
  uint64_t pngGeneration = 0;
  bool pngFailed = false;  // the PNG of this view could not be written (and was said)
  // The text of the view's bottom row (WriteStatusLine), "" when none.
  std::string statusLine;
  // The picture of the view in the program's own look, when it has one
  // (graph_present.h); empty otherwise.
  std::function<std::vector<uint8_t>(int width, int height)> source;
};

extern GraphState graph;

// Resets frame, viewport, position, colours and text settings as InitGraph
// and SetGraphMode do.
void ResetGraphics();

}  // namespace gfx::detail
