// The graphics library: a 640 x 480, 16-colour frame with the calls of the
// DOS graphics library that ANALYX draws with (detection and modes, viewports
// with clipping, the current position, lines, rectangles, colours, text with
// justification, direction and size in an 8 x 8 bitmap font of our own, text
// width, result codes and their messages).
//
// Drawing goes into an in-memory frame of palette indices 0-15 (the standard
// 16-colour VGA palette). InitGraph switches the console from text to the
// graph view: on the terminal backend the frame is shown in the user's
// terminal as an image (libchafa: sixel, kitty, iTerm2 or colour symbols; see
// graph_present.h) each time the program waits for a key; on the headless
// backend the frame is kept for tests. CloseGraph returns to the text screen,
// which is redrawn whole.
//
// Coordinates are pixels, origin at the top left of the current viewport,
// Y growing downwards. All coordinates are ints (wider than the 16 bits the
// original library used, so nothing wraps).
//
// Threads: the program's thread of control only: the frame and its settings
// are one unlocked record (graph_state.h), shown through the console.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace gfx {

constexpr int kWidth = 640;
constexpr int kHeight = 480;

// Result codes of GraphResult (as the DOS library numbers them).
constexpr int grOk = 0;
constexpr int grNoInitGraph = -1;
constexpr int grNotDetected = -2;
constexpr int grInvalidMode = -10;
constexpr int grError = -11;

// Drivers and modes: Detect asks InitGraph to choose; the one driver there is
// is VGA with its highest mode 640 x 480 x 16.
constexpr int kDetect = 0;
constexpr int kVga = 9;
constexpr int kVgaHi = 2;

// Text justification and direction.
constexpr int kLeftText = 0, kCenterText = 1, kRightText = 2;
constexpr int kBottomText = 0, kTopText = 2;  // vertical centre is kCenterText
constexpr int kHorizDir = 0, kVertDir = 1;
constexpr int kDefaultFont = 0;

// The standard 16-colour palette, as 0xRRGGBB.
constexpr std::array<uint32_t, 16> kPalette = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

struct TextSettings {
  int font = kDefaultFont;
  int direction = kHorizDir;
  int charSize = 1;
  int horiz = kLeftText;
  int vert = kTopText;
};

// --- Detection and modes ------------------------------------------------

// Reports the driver and mode InitGraph would choose: kVga / kVgaHi when a
// frame can be shown (a terminal of at least 80 x 25, or the headless
// backend), otherwise driver grNotDetected (-2). A terminal that is smaller
// is waited for (the console says why meanwhile) until it fits.
void DetectGraph(int& driver, int& mode);
// Starts graphics: with driver kDetect, detects; clears the frame to colour 0,
// resets viewport (whole frame, clipping on), position, colours (drawing 15,
// background 0) and text settings. The path is accepted and not used (no
// driver files are needed). GraphResult tells the outcome.
void InitGraph(int& driver, int& mode, std::string_view path);
void GetModeRange(int driver, int& low, int& high);
void SetGraphMode(int mode);
// Leaves graphics: the console shows its text screen again, redrawn whole.
void CloseGraph();
// The result of the last call that can fail, reset to grOk when read.
int GraphResult();
// A message of ours for a result code.
std::string GraphErrorMsg(int code);
int GetMaxX();  // 639
int GetMaxY();  // 479

// --- Drawing ------------------------------------------------------------

// A viewport outside the frame or with x1 > x2 or y1 > y2 is refused
// (grError) and the old one stays; a new one moves the position to (0, 0).
// Clipping on: nothing is drawn outside the viewport; off: drawing reaches
// the whole frame. A clipped line keeps exactly the pixels it has unclipped.
void SetViewPort(int x1, int y1, int x2, int y2, bool clip);
void MoveTo(int x, int y);
// Lines have both end points drawn and, at each step along the longer
// axis, the pixel nearest the exact line (a tie going towards the end).
void LineTo(int x, int y);  // draws and moves the current position
void Line(int x1, int y1, int x2, int y2);
void Rectangle(int x1, int y1, int x2, int y2);
void PutPixel(int x, int y, int colour);
int GetX();
int GetY();
void SetColor(int colour);
int GetColor();
// Sets the background colour: palette entry 0 of the frame shows this colour
// (on the original adapter, changing the background repaints every pixel of
// colour 0), so the frame's pixels of value 0 appear in it.
void SetBkColor(int colour);
int GetBkColor();
void ClearViewPort();

// --- Text ---------------------------------------------------------------

void SetTextJustify(int horiz, int vert);
// font 0 only; direction kHorizDir or kVertDir (vertical text runs upwards,
// rotated a quarter turn anticlockwise); size 1.. multiplies the 8 x 8 cell
// (0 counts as 1).
void SetTextStyle(int font, int direction, int size);
TextSettings GetTextSettings();
// Text is code page 437 bytes. OutText writes at the current position and,
// for left-justified horizontal text, advances it by the text's width.
// The justified box, W pixels wide and H high (horizontal text: W its
// TextWidth, H 8 x size; vertical text the other way round), anchored at
// (x, y) has its left edge at x (left), x - W / 2 (centre) or x - W (right)
// and its top at y (top), y - H / 2 (centre) or y - H (bottom). Vertical
// text runs upwards, its first character lowest.
void OutText(std::string_view text);
void OutTextXY(int x, int y, std::string_view text);
int TextWidth(std::string_view text);   // 8 * size * length
int TextHeight(std::string_view text);  // 8 * size
// The status line of the view: writes text on the bottom row of the frame
// (8 pixels high), white, left-justified, over whatever that row showed, and
// leaves every setting (viewport, clipping, position, colour, text style and
// justification) as it was. It is a label of the view, not of the picture
// (drawn with clipping off). A text wider than the frame is cut there.
void WriteStatusLine(std::string_view text);
// The characters of the status line, and a part of one (a path) made to fit
// a width: when longer, its middle gives way to "...", so that its start and
// its end (a file's own name) stay in sight.
constexpr int kStatusColumns = kWidth / 8;
std::string ShortenMiddle(std::string_view text, size_t width);
// What the status line says now ("" when nothing was written since
// InitGraph), for a picture of the view drawn in another look.
std::string StatusLineText();

// --- The frame ----------------------------------------------------------

// The whole frame as palette indices (row-major, kWidth * kHeight), with
// pixels of value 0 meaning the background colour; and one pixel as the
// colour it shows (0-15, the background substituted for 0).
const std::vector<uint8_t>& Frame();
int ShownColour(int x, int y);  // absolute frame coordinates; -1 outside the frame
// Every text drawn since InitGraph (texts wholly inside a cleared viewport
// are dropped; a text wholly outside the clip area is not listed), with
// where and how it was drawn, in absolute frame coordinates of its justified
// box (inclusive), so that a presenter without pixels fine enough for an
// 8 x 8 font can set the text as real characters over the picture.
struct TextItem {
  int left = 0, top = 0, right = 0, bottom = 0;  // the box the glyphs cover
  int colour = 15;
  int direction = kHorizDir;
  int horiz = kLeftText;  // the justification it was drawn with
  int vert = kTopText;
  bool clipped = true;  // drawn with clipping on (a mark of the picture, not a label)
  std::string text;  // code page 437
};
const std::vector<TextItem>& TextItems();

// True between a successful InitGraph and CloseGraph.
bool GraphActive();

}  // namespace gfx
