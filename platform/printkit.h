// The printer graphics kit: a monochrome page image in memory, drawn by the
// page calls of ANALYX's drawing layer, and sent to the printer encoded for
// its family (HP PCL raster graphics for type 100, Epson ESC/P bit images for
// the dot-matrix families, a one-page PDF, a PNG or an SVG for today's users).
//
// The page measures width x height inches times the densities of its printer
// type and print mode, in the orientation of the screen (dots across the
// graph x dots down it). Page coordinates are dots, origin at the top left of
// the current page viewport, Y growing downwards. Colour 0 leaves a dot
// white, every other colour prints it black; the page starts white, and the
// background colour never paints the paper. Drawing outside the page or the
// clip rectangle is dropped.
//
// Text is drawn in the stroke font loaded from DEFFONT.GLF (the format is
// described in printkit_font.h). The text size is the character cell height
// in dots; the user character size stretches the cell along the writing
// direction by xMul / xDiv and across it by yMul / yDiv. Justification and
// direction follow the graphics library: the justified box, W dots wide and
// H high (horizontal text: W its width, H its height; vertical text the other
// way round), anchored at (x, y), has its left edge at x, x - W / 2 or x - W
// and its top at y, y - H / 2 or y - H; vertical text runs upwards.
//
// Expanded memory belongs to the old machine: the page always lives in
// ordinary memory and the flag of PageOpen is accepted and not used.
//
// Threads: the program's thread of control only: the page is one unlocked
// record (printkit_state.h); a print command runs as a child process that
// this thread waits for.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace prn {

// Results of PageResult.
constexpr int kPageOk = 0;
constexpr int kPageNotOpen = -1;     // no page is open
constexpr int kPageBadMode = -2;     // printer type or print mode refused
constexpr int kPageNoFont = -3;      // DEFFONT.GLF missing, unreadable, too large or damaged
constexpr int kPageNoMemory = -5;    // the page image could not be had
constexpr int kPageBadSize = -6;     // a page size of no dots or beyond the kit's limit

// Printer type codes of the families; PDF, PNG and SVG are files for today's users.
constexpr int kTypeHpLaser = 100;
constexpr int kTypePdf = 200;
constexpr int kTypePng = 201;
constexpr int kTypeSvg = 202;

// The density of a printer type and print mode, dots per inch across and
// along the paper feed; false when the kit refuses the pair.
bool ModeDensity(int printerType, int printMode, int& across, int& along);

// --- The page -------------------------------------------------------------

void PageOpen(int printerType, int printMode, int orientation, bool useExpandedMemory,
              double width, double height, std::string_view fontDirectory);
int PageResult();
// Why the last PageOpen opened no page, for the user ("DEFFONT.GLF is
// damaged (cut short: no end line)"); empty after a page opened.
const std::string& PageOpenError();
bool PageIsOpen();
// The printer type the open page was opened for (0 when none is open).
int PagePrinterType();
int PageMaxX();  // page width in dots - 1
int PageMaxY();
// Releases the page; nothing happens when none is open.
void PageClose();

void PageSetViewPort(int x1, int y1, int x2, int y2, bool clip);
void PageMoveTo(int x, int y);
void PageLineTo(int x, int y);
void PageRectangle(int x1, int y1, int x2, int y2);
void PageSetBkColor(int colour);
void PageSetColor(int colour);
// The pattern PageLineTo draws its lines in, as the graphics library's user
// line style: 16 bits, the most significant first, each standing for
// kPatternUnitsPerInch of an inch along the line, set bits drawn; the
// pattern repeats and goes on from one line to the next (a curve of many
// short lines keeps its dashes), and begins again when it is set.
// 0xFFFF (solid) when a page opens; rectangles and text are always solid.
constexpr int kPatternUnitsPerInch = 60;
constexpr uint16_t kSolidPattern = 0xFFFF;
void PageSetLinePattern(uint16_t pattern);
void PageSetTextJustify(int horiz, int vert);
// size: the character cell height in dots (0 counts as 1).
void PageSetTextStyle(int font, int direction, int size);
void PageGetUserCharSize(int& xMul, int& xDiv, int& yMul, int& yDiv);
// A divisor below 1 or a multiplier below 0 is refused and the old size stays.
void PageSetUserCharSize(int xMul, int xDiv, int yMul, int yDiv);
// The text's extent along its writing direction, in dots.
int PageTextWidth(std::string_view text);
// Writes at the current position; left-justified horizontal text advances it.
void PageOutText(std::string_view text);
void PageOutTextXY(int x, int y, std::string_view text);

// The page image: row-major, one bit per dot, the most significant bit the
// leftmost, rows padded to whole bytes; a set bit is a black dot.
struct PageImage {
  int width = 0, height = 0;
  int dpiX = 0, dpiY = 0;  // dots per inch across and down the graph
  int stride = 0;          // bytes per row
  std::vector<uint8_t> bits;
  bool Dot(int x, int y) const {
    return x >= 0 && y >= 0 && x < width && y < height &&
           (bits[static_cast<size_t>(y) * stride + x / 8] & (0x80 >> (x % 8))) != 0;
  }
};
// The open page (an empty image when none is open).
const PageImage& Page();

// --- Printing -------------------------------------------------------------

// Where a print job goes: a file (created or replaced; its name a DOS name,
// found as every name of the suite is), a device (a character device or a
// FIFO), or the standard input of a program started without a shell. Which
// files a page may not replace is asked before a page opens, by the
// graphing layer (graphing/print_guard.h); the kit writes where it is sent.
struct Destination {
  enum class Kind { File, Device, Command };
  Kind kind = Kind::File;
  std::string target = "PRINTER.PRN";  // file or device path, or the whole command
};

// What became of the last PagePrint.
struct PrintReport {
  bool printed = false;
  std::string where;   // "to file /tmp/GRAPH.PDF", "to device /dev/usb/lp0", "through lp -d laser"
  std::string reason;  // why it was not printed
  // A print command's destination and reason in their shortest forms, for a
  // row that cannot hold them whole: "through lp" and, for "lp ended with
  // exit code 1: lp: no such queue", "exit code 1: no such queue" (the
  // program is named once, by the destination). Empty for the other kinds.
  std::string shortWhere, shortReason;
};

void PageSetDestination(const Destination& destination);

// How long a print may take: a device that takes no more of the page, or a
// print command that has not ended, within this time is given up (the
// command is ended) and the print fails with "did not finish within 60 s".
// The tests set it short; 0 or less goes back to the default.
constexpr int kDefaultPrintTimeLimitMs = 60000;
void SetPrintTimeLimit(int ms);
int PrintTimeLimit();
// The program a command destination starts (its first word); "" for the
// other kinds.
std::string CommandProgram(const Destination& destination);
// A failed command's reason without the program's name, which its shortened
// destination gives ("lp ended with exit code 1: lp: no such queue" gives
// "exit code 1: no such queue"; "lp did not finish within 60 s" gives "did
// not finish within 60 s").
std::string CompactCommandReason(const std::string& program, std::string reason);
// Encodes the page for its family (with a page eject when asked) and sends it
// to the destination; the outcome is kept for PageLastPrint.
void PagePrint(bool eject);
// Sends job, a picture of the page made elsewhere (a PDF or SVG drawn as
// vectors), to the open page's destination in place of the page's own
// encoding, and keeps the outcome for PageLastPrint as PagePrint does.
void PagePrintJob(std::string_view job);
const PrintReport& PageLastPrint();

// A landscape page as it lies on the paper: turned a quarter, so that the
// graph's width runs along the paper feed (paper column c, row r show the
// graph's dot (r, height - 1 - c): the graph's bottom on the paper's left),
// with the densities swapped to across x along the feed.
PageImage TurnForPaper(const PageImage& graph);

// The encoders, pure: the page image in, the printer's bytes out. Printers
// get a landscape page turned onto the paper (TurnForPaper); PDF and PNG
// keep the graph upright on a page of its own shape.
std::string EncodePcl(const PageImage& page, int orientation, bool eject);
std::string EncodeEscp(const PageImage& page, int printerType, int printMode, int orientation,
                       bool eject);
std::string EncodePdf(const PageImage& page);
std::string EncodePng(const PageImage& page);
// An SVG page of the graph's size holding the page's PNG.
std::string EncodeSvg(const PageImage& page);
// The bytes of a job for the open page's family.
std::string EncodeJob(bool eject);

// Sends bytes to a destination; false with the reason when they did not all
// arrive (a file or device that cannot be opened or written, a FIFO that no
// program reads, a program that is missing, refuses its input, ends with a
// failure, followed by the first line of what it wrote to standard error, or
// does not end within the print time limit). A file is replaced through the
// file layer (dos::ReplaceWith: written beside the old one and renamed over
// it once whole; the reasons are its words: "access denied", "path not
// found", "disk write error"); a FILE name that stands for a special file
// goes to it as a DEVICE does. A device is opened without blocking and never
// created, and must be a character device or a FIFO: a regular file ("it is
// a file, not a device"), a folder ("it is a folder, not a device") or
// another kind ("it is not a character device or FIFO") is refused before
// anything is written.
bool SendJob(const Destination& destination, std::string_view bytes, std::string& reason);
// "to file /host/path/graph.pdf" (the host file a FILE name stands for, as
// the host spells it), "to device /dev/usb/lp0", "through lp -d laser".
std::string DescribeDestination(const Destination& destination);

}  // namespace prn
