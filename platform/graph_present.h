// Showing the graphics library's frame (graph.h) in the user's terminal
// while the program waits for a key, and writing it as PNG.
//
// The terminal's own capabilities choose how: a sixel, kitty or iTerm2 image
// where chafa's terminal detection (from the environment) finds support for
// one, colour Unicode symbols elsewhere (tmux, the Linux console, a plain
// xterm). ESTIMO_GRAPHICS=sixel|kitty|iterm|symbols forces a mode. The view
// fills the whole terminal, centred, with the frame's 4:3 shape kept (the
// cell size comes from the terminal when it tells it, otherwise a cell
// twice as high as wide is assumed).
//
// In symbol mode the 8 x 8 font is too fine for character cells, so the
// picture is drawn without its texts (the library keeps it apart) and every
// text of TextItems() is set as real characters, in its colour on the graph
// background, in the cells nearest to where it was drawn: a horizontal text
// anchored as it was justified (its left end, middle or right end), a
// vertical text as a column of characters read from top to bottom, centred
// on its box. A later text overwrites an earlier one where they meet, as on
// the frame.
//
// With ESTIMO_GRAPH_PNG set to a directory, each view is also written there
// as a PNG of the frame (graph_png.h; of its picture source when it has one), named graph-001.png, graph-002.png,
// ... in the order shown, numbering on from the highest already there, and
// written again when the view changes (each time beside the old file and
// renamed over it). When the folder does not exist or cannot be written,
// the view says so on its bottom row (its status line) and does not try again.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace gfx::present {

enum class Mode { kSymbols, kSixel, kKitty, kIterm };

// A picture of the view drawn by the program in a look of its own: for a
// size in pixels, the picture as RGBA bytes (8 bits each, row by row). While
// one is set, the pixel modes (sixel, kitty, iTerm2) show it drawn at the
// placement's own pixel size (its cells times the cell size the terminal
// tells, or kSourceWidth x kSourceHeight when it tells none) instead of the
// frame, and ESTIMO_GRAPH_PNG writes it at kSourceWidth x kSourceHeight;
// symbol mode keeps the frame, its texts set as characters. Setting one
// counts as a change of the view; InitGraph and CloseGraph remove it.
using PictureSource = std::function<std::vector<uint8_t>(int width, int height)>;
constexpr int kSourceWidth = 2 * 640, kSourceHeight = 2 * 480;
void SetPictureSource(PictureSource source);
bool HasPictureSource();

// The mode for the terminal the program runs in: ESTIMO_GRAPHICS when it
// names one, otherwise what chafa detects from the environment.
Mode ChooseMode();
// The mode named by ESTIMO_GRAPHICS-style text; false when it names none.
bool ParseMode(const std::string& name, Mode& mode);

// Where the view stands on a terminal of columns x rows cells of
// cellWidth x cellHeight pixels: the largest 4:3 area that fits, centred, in
// whole cells (left and top are 0-based cells). Pixel modes keep the last
// row free, so that an image never scrolls the terminal.
struct Placement {
  int left = 0, top = 0, columns = 0, rows = 0;
};
// The largest image a terminal shows, in pixels (0: no limit known). A
// sixel image beyond it is not shown at all (xterm as a VT340 shows white),
// so a sixel view is placed within it.
struct PixelLimit {
  int width = 0, height = 0;
};
Placement PlaceView(Mode mode, int columns, int rows, int cellWidth, int cellHeight, PixelLimit limit = {});

// The bytes that show the current frame on such a terminal: clear, the
// picture at its placement, the cursor hidden.
std::string RenderView(Mode mode, int columns, int rows, int cellWidth, int cellHeight, PixelLimit limit = {});

// The terminal's sixel limit is asked for (XTSMGRAPHICS) when the first
// sixel view is shown; its answer comes with the keys (console_view.h) and
// the view is drawn again within it.
constexpr char kSixelGeometryQuery[] = "\x1b[?2;1S";

// The presenter of the console hook (console_view.h): shows the frame when
// it changed or the terminal's size did (terminal backend) and writes the
// PNG when ESTIMO_GRAPH_PNG asks for it (both backends).
void PresentView();
// Leaving the view: removes what an image protocol may keep (kitty's
// images), so that the text screen that is redrawn next is all there is.
void LeaveView();

// True when a terminal of at least 80 x 25 runs the program.
bool TerminalCanShow();
// True when the program runs in a terminal whose size is known and smaller
// than 80 x 25 (the user can make it fit).
bool TerminalTooSmall();

}  // namespace gfx::present
