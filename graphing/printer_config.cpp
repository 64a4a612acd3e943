#include "graphing/printer_config.h"

#include <cstdio>

#include "platform/ascii.h"
#include "platform/dosfs.h"

namespace graphing {

namespace {

struct PrinterKeyword {
  std::string_view keyword;
  int printerType;
};
constexpr PrinterKeyword kPrinterKeywords[] = {
    {"EPSON9", 0},    {"EPSONMX", 1},   {"EPSONRX", 2},    {"EPSONFX", 3},
    {"EPSONLX", 5},   {"EPSONLQ", 6},   {"IBMPRO", 7},     {"IBMQUIET", 8},
    {"NEC24", 9},     {"TOSHIBA24", 10}, {"HPLASERJET", 100}, {"HPDESKJET", 100},
    // For today's users: the page as a file to open or print elsewhere.
    {"PDF", prn::kTypePdf}, {"PNG", prn::kTypePng}, {"SVG", prn::kTypeSvg},
};

constexpr std::string_view kResolutions[] = {"LOW RESOLUTION", "MEDIUM RESOLUTION",
                                             "HIGH RESOLUTION"};

// Print modes by resolution: one row shared by the types up to 5, one row for
// each of the types 6 to 10, one for 100; then PDF (always 300 dots per
// inch), PNG, and SVG (300 dots per inch).
struct ModeRow {
  int firstType, lastType;
  int modes[3];
};
constexpr ModeRow kModeRows[] = {
    {0, 5, {1, 11, 18}},   {6, 6, {0, 9, 16}},    {7, 7, {1, 11, 18}},  {8, 8, {0, 13, 19}},
    {9, 9, {0, 9, 21}},    {10, 10, {16, 16, 21}}, {100, 100, {4, 15, 20}},
    {prn::kTypePdf, prn::kTypePdf, {20, 20, 20}}, {prn::kTypePng, prn::kTypePng, {4, 15, 20}},
    {prn::kTypeSvg, prn::kTypeSvg, {20, 20, 20}},
};

constexpr std::string_view kDefaultDestinationText = "  FILE PRINTER.PRN will be used";

bool StartsWithWord(std::string_view line, std::string_view word, std::string_view& rest) {
  if (line.size() <= word.size()) return false;
  for (size_t i = 0; i < word.size(); ++i) {
    if (ascii::Upper(line[i]) != word[i]) return false;
  }
  if (line[word.size()] != ' ' && line[word.size()] != '\t') return false;
  rest = line.substr(word.size());
  while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
  while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t')) rest.remove_suffix(1);
  return !rest.empty();
}

// The fourth line: false when it names no destination the kit knows.
bool DestinationOf(std::string_view raw, prn::Destination& d) {
  std::string_view line = raw.substr(0, std::min(raw.size(), kDestinationLineLength));
  std::string_view rest;
  if (StartsWithWord(line, "FILE", rest)) d = {prn::Destination::Kind::File, std::string(rest)};
  else if (StartsWithWord(line, "DEVICE", rest))
    d = {prn::Destination::Kind::Device, std::string(rest)};
  else if (StartsWithWord(line, "COMMAND", rest))
    d = {prn::Destination::Kind::Command, std::string(rest)};
  else return false;
  return true;
}

}  // namespace

std::string ConfigLine(std::string_view raw) {
  return ascii::Upper(raw.substr(0, std::min(raw.size(), kConfigLineLength)));
}

std::string_view ResolutionName(int resolution) {
  if (resolution < kLowResolution || resolution > kHighResolution) resolution = kDefaultResolution;
  return kResolutions[resolution];
}

bool PrinterTypeOf(std::string_view line, int& printerType) {
  for (const PrinterKeyword& k : kPrinterKeywords) {
    if (line == k.keyword) {
      printerType = k.printerType;
      return true;
    }
  }
  return false;
}

int PrintModeFor(int printerType, int resolution) {
  if (resolution < kLowResolution || resolution > kHighResolution) resolution = kDefaultResolution;
  for (const ModeRow& r : kModeRows)
    if (printerType >= r.firstType && printerType <= r.lastType) return r.modes[resolution];
  return kDefaultPrintMode;
}

PrinterConfigReading InterpretPrinterConfig(const std::vector<std::string>& lines) {
  PrinterConfigReading r;
  PrinterSettings& s = r.settings;
  auto line = [&](size_t i) { return i < lines.size() ? lines[i] : std::string(); };

  const std::string keyword = ConfigLine(line(0));
  if (PrinterTypeOf(keyword, s.printerType)) {
    s.keyword = keyword;
  } else {
    r.messages.push_back("Printer type not specified:");
    r.messages.push_back("  EpsonFX Mode will be used");
    s.printerType = kDefaultPrinterType;
  }
  const std::string resolution = ConfigLine(line(1));
  s.resolution = -1;
  for (int i = kLowResolution; i <= kHighResolution; ++i)
    if (resolution == kResolutions[i]) s.resolution = i;
  if (s.resolution < 0) {
    r.messages.push_back("Resolution not specified:");
    r.messages.push_back("  Medium Resolution will be used");
    s.resolution = kDefaultResolution;
  }
  s.printMode = PrintModeFor(s.printerType, s.resolution);
  const std::string orientation = ConfigLine(line(2));
  if (orientation == "PORTRAIT") {
    s.orientation = kPortrait;
  } else if (orientation == "LANDSCAPE") {
    s.orientation = kLandscape;
  } else {
    r.messages.push_back("No Orientation Mode specified:");
    r.messages.push_back("  Portrait Mode will be used");
    s.orientation = kDefaultOrientation;
  }
  if (s.orientation == kLandscape) {
    s.pageWidth = kLandscapeWidth;
    s.pageHeight = kLandscapeHeight;
  }
  // The destination: no fourth line, or an empty one, is the default file;
  // a line that names none is said, and the default file is used.
  const std::string dest = line(3);
  if (dest.find_first_not_of(" \t") != std::string::npos && !DestinationOf(dest, s.destination)) {
    r.messages.push_back("Printer destination not specified:");
    r.messages.push_back(std::string(kDefaultDestinationText));
    s.destination = prn::Destination{};
  }
  return r;
}

namespace {

// The defaults, as the messages of a missing or refused file name them.
constexpr const char* kDefaultsLines[] = {"     Default parameters will be used:", "       EpsonFX",
                                          "       Medium Resolution", "       Portrait"};

PrinterConfigReading DefaultsWith(std::string first) {
  PrinterConfigReading r;
  r.clearFirst = true;
  r.messages.push_back(std::move(first));
  for (const char* line : kDefaultsLines) r.messages.push_back(line);
  return r;
}

// Reads up to four lines of at most kMaxConfigLineBytes characters (a line
// ends at LF, CR LF or a lone CR; Ctrl-Z ends the file, as in every text file
// of the suite). False with the reason when a line runs longer.
bool ReadConfigLines(std::FILE* f, std::vector<std::string>& lines, std::string& reason) {
  constexpr int kCtrlZ = 0x1A;
  std::string line;
  int c = 0;
  while (static_cast<int>(lines.size()) < kConfigLines && (c = std::getc(f)) != EOF && c != kCtrlZ) {
    if (c == '\r' || c == '\n') {
      if (c == '\r') {
        const int next = std::getc(f);
        if (next != '\n' && next != EOF) std::ungetc(next, f);
      }
      lines.push_back(std::move(line));
      line.clear();
      continue;
    }
    if (line.size() == kMaxConfigLineBytes) {
      reason = "line " + std::to_string(lines.size() + 1) + " is longer than " +
               std::to_string(kMaxConfigLineBytes) + " characters";
      return false;
    }
    line += static_cast<char>(c);
  }
  if (!line.empty() && static_cast<int>(lines.size()) < kConfigLines) lines.push_back(line);
  if (std::ferror(f) != 0) {
    reason = "it cannot be read";
    return false;
  }
  return true;
}

}  // namespace

PrinterConfigReading MissingPrinterConfig() {
  // The file is looked for in the program directory, and the message says so.
  return DefaultsWith("     PRINTER.CFG file not found in program directory -");
}

PrinterConfigReading RefusedPrinterConfig(const std::string& reason) {
  return DefaultsWith("     PRINTER.CFG refused: " + reason + " -");
}

PrinterConfigReading ReadPrinterConfig(const std::string& programDirectory) {
  std::string name = programDirectory;
  if (!name.empty() && name.back() == '\\') name.pop_back();
  name += "\\PRINTER.CFG";
  dos::TextFile f;
  if (dos::OpenRead(f, name) != 0) return MissingPrinterConfig();
  std::vector<std::string> lines;
  std::string reason;
  const bool read = ReadConfigLines(f.f, lines, reason);
  dos::Close(f);
  if (!read) return RefusedPrinterConfig(reason);
  // Lines 1-3 are keywords of up to 40 characters, the fourth a destination
  // of up to 255.
  for (size_t i = 0; i < lines.size(); ++i) {
    const size_t keep = i < 3 ? kConfigLineLength : kDestinationLineLength;
    if (lines[i].size() > keep) lines[i].resize(keep);
  }
  return InterpretPrinterConfig(lines);
}

}  // namespace graphing
