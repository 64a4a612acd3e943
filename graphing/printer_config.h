// PRINTER.CFG: the printer settings of a printed graph, and the lines that
// OpenGraphics writes about what it found.
//
// The file has three keyword lines (printer, resolution, orientation) and an
// optional fourth, the destination of the print job. Lines 1-3 are read up to
// 40 characters, lower-case letters a-z are raised to upper case, and the
// whole line must then equal a keyword exactly; anything else (also a missing
// line) counts as not specified, writes that line's two-line message and
// keeps its default. The fourth line is read whole, up to 255 characters, and
// keeps its case: "FILE name", "DEVICE path" or "COMMAND program args..."
// (keyword in any case, then blanks, then the rest); no fourth line, or an
// empty one, sends the job to the file PRINTER.PRN in the current directory.
//
// Nothing after the fourth line is read, and no line is read beyond
// kMaxConfigLineBytes characters: a file whose line runs longer is no
// printer configuration (a file of gigabytes without a line end would
// otherwise be read to its end for every print). Such a file is refused
// with its reason, and the defaults are used as for a missing file.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/printkit.h"

namespace graphing {

// The defaults of every setting: an EpsonFX at medium resolution in
// portrait, and the page sizes of the two orientations (inches, in the
// screen's orientation).
constexpr int kDefaultPrinterType = 3;  // EPSONFX
constexpr int kLowResolution = 0, kMediumResolution = 1, kHighResolution = 2;
constexpr int kDefaultResolution = kMediumResolution;
constexpr int kDefaultPrintMode = 11;  // EPSONFX at medium resolution
constexpr int kPortrait = 0, kLandscape = 1;
constexpr int kDefaultOrientation = kPortrait;
constexpr double kPortraitWidth = 7.0, kPortraitHeight = 6.0;
constexpr double kLandscapeWidth = 9.0, kLandscapeHeight = 7.0;

struct PrinterSettings {
  std::string keyword = "EPSONFX";  // the printer keyword in force
  int printerType = kDefaultPrinterType;
  int resolution = kDefaultResolution;  // kLowResolution .. kHighResolution
  int printMode = kDefaultPrintMode;
  int orientation = kDefaultOrientation;  // kPortrait or kLandscape
  double pageWidth = kPortraitWidth, pageHeight = kPortraitHeight;
  prn::Destination destination;  // FILE PRINTER.PRN
};

// What reading the configuration gives: the settings and the lines to write
// in the current text window (after clearing it and two empty lines when
// clearFirst is set).
struct PrinterConfigReading {
  PrinterSettings settings;
  bool clearFirst = false;
  std::vector<std::string> messages;
};

// The length up to which lines 1-3 and the destination line are read.
constexpr size_t kConfigLineLength = 40;
constexpr size_t kDestinationLineLength = 255;
constexpr size_t kMaxConfigLineBytes = 1024;
constexpr int kConfigLines = 4;

// The resolution keyword of a resolution (0..2).
std::string_view ResolutionName(int resolution);

// The print mode of a printer type at a resolution (the table of seven rows,
// with the rows of the PDF and PNG keywords); kDefaultPrintMode for an
// unknown type.
int PrintModeFor(int printerType, int resolution);
// The printer type of a keyword line as read (cut and raised); false when the
// line is not a printer keyword.
bool PrinterTypeOf(std::string_view line, int& printerType);
// Cut to the length and raise a-z, as lines 1-3 are read.
std::string ConfigLine(std::string_view raw);

// Interprets the file's lines as read (each without its line end, at most
// the first four used; a file of fewer lines gives empty lines for the rest).
PrinterConfigReading InterpretPrinterConfig(const std::vector<std::string>& lines);
// The settings and messages when PRINTER.CFG does not open.
PrinterConfigReading MissingPrinterConfig();
// The settings and messages when PRINTER.CFG is refused, with the reason
// ("line 1 is longer than 1024 characters").
PrinterConfigReading RefusedPrinterConfig(const std::string& reason);
// Reads PRINTER.CFG from the program directory (a DOS directory name, with or
// without its final backslash).
PrinterConfigReading ReadPrinterConfig(const std::string& programDirectory);

}  // namespace graphing
