// The graph form of ANALYX's batch: the setup screen's fields from the
// command line, the graph drawn and written as a PNG or a printed page.
#include "analysis/batch_graph.h"

#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <span>
#include <string_view>

#include "analysis/data_lines.h"
#include "analysis/reader.h"
#include "analysis/state.h"
#include "common/batch_output.h"
#include "common/command_line.h"
#include "common/exit_codes.h"
#include "common/screen.h"
#include "graphing/graph_export.h"
#include "graphing/graph_file.h"
#include "graphing/graphics.h"
#include "graphing/layer.h"
#include "graphing/modern_look.h"
#include "graphing/modern_view.h"
#include "graphing/plot.h"
#include "graphing/plot_scene.h"
#include "graphing/print_guard.h"
#include "graphing/printer_config.h"
#include "graphing/ranges.h"
#include "graphing/state.h"
#include "platform/dosfs.h"
#include "platform/graph.h"
#include "platform/graph_png.h"
#include "platform/graph_present.h"
#include "platform/headless.h"
#include "platform/numtext.h"
#include "platform/printkit.h"
#include "platform/process.h"

namespace analysis {

namespace {

using graphing::AxisScale;
using graphing::GraphFile;
using graphing::GraphLook;
using graphing::GraphSetup;

constexpr std::string_view kProgram = "ANALYX";
constexpr int kCannotServe = common::exit_code::kCannotServe;
// Titles and both axis labels are cut to 30 characters and legend names to 15; a longer text is
// shortened without a message.
constexpr size_t kTitleLength = 30;  // as the setup screen keeps them
constexpr size_t kLabelLength = 15;
constexpr int kMaxSize = 8192;       // the largest side of a PNG

// What the options set besides the setup record.
struct GraphCommand {
  // An empty file name means that this output is not asked for. The last three are the page
  // settings used when their options are left out.
  std::string png, pdf, svg, page, printer = "PDF", resolution = "HIGH", orientation = "LANDSCAPE";
  // Read when the command is made, so that --look, applied later, wins over the environment.
  GraphLook look = graphing::LookFromEnvironment();
  // Tells a size that was asked for from the starting one, since the picture in the modern look
  // has a default size of its own.
  bool sized = false;
  int width = gfx::kWidth, height = gfx::kHeight;
  // Per file, the line answers of the data reader.
  struct Lines {
    // The -1 asks for all lines, as a negative --read does.
    long skip = 0, read = -1, jump = 0;
    // columnsGiven lets ReadFile tell a missing --columns from a faulty one and name the file that
    // lacks it.
    bool squareRoot = false, columnsGiven = false;
    std::string columns, labels;
  };
  // Entry i belongs to setup.files[i + 1], because the setup numbers its files from 1.
  std::vector<Lines> lines;  // one per --file
};

// An option's effect: on the command (global options) or on the last file
// named (per-file options); false with the fault.
using Apply = bool (*)(const std::string& value, GraphCommand& c, GraphSetup& g, std::string& fault);

// One row of the option table: how the command line reads the option, whether it must follow a
// --file, and the function that stores its value. RunGraphBatch takes both the rules and the
// effects from the table, so a new option needs a row there and a line in the help text.
struct GraphOption {
  common::OptionRule rule;
  bool perFile;
  Apply apply;
};

// Needs at least one --file, as back() of an empty vector is undefined. RunGraphBatch keeps this
// true by refusing a per-file option that comes before the first --file.
GraphCommand::Lines& Current(GraphCommand& c) { return c.lines.back(); }

bool Whole(const std::string& text, long& value) { return num::TextToWhole(text, value, false); }

// The upper limit lets ReadFile narrow the value to int without loss.
bool Count(const std::string& name, const std::string& text, long& value, std::string& fault) {
  if (Whole(text, value) && value >= 0 && value <= 32767) return true;
  fault = name + " " + text + ": a count from 0 to 32767 is needed";
  return false;
}

// LOW:HIGH of a manual axis.
bool Range(const std::string& name, const std::string& text, double& low, double& high, std::string& fault) {
  // The text is split at its first colon, so 0:10 gives 0 and 10. low may already be changed when
  // the second number fails, which does not matter because the fault ends the command.
  const size_t colon = text.find(':');
  if (colon != std::string::npos && num::DecimalToReal(text.substr(0, colon), low) &&
      num::DecimalToReal(text.substr(colon + 1), high))
    return true;
  fault = name + " " + text + ": LOW:HIGH, two numbers";
  return false;
}

bool OneOf(const std::string& name, const std::string& text, std::initializer_list<std::string_view> words,
           std::string& target, std::string& fault) {
  // Only the typed text is turned into capitals, so the words passed in must be in capitals
  // already. target receives the capital form and stays as it was when nothing matches.
  std::string upper = text;
  common::UpperCase(upper);
  for (std::string_view w : words)
    if (upper == w) {
      target = upper;
      return true;
    }
  fault = name + " " + text + ": one of";
  for (std::string_view w : words) fault += " " + std::string(w);
  return false;
}

// The fields of the setup screen, one line each.
const GraphOption kGraphOptions[] = {
    {{"--png", true}, false, [](const std::string& v, GraphCommand& c, GraphSetup&, std::string&) { c.png = v; return true; }},
    {{"--size", true}, false,
     [](const std::string& v, GraphCommand& c, GraphSetup&, std::string& fault) {
       // 800x600 is split at the first x or X into 800 and 600. Without one the conversions are
       // not tried, and c is changed only when both numbers are in range.
       const size_t x = v.find_first_of("xX");
       long w = 0, h = 0;
       if (x != std::string::npos && Whole(v.substr(0, x), w) && Whole(v.substr(x + 1), h) && w >= 1 && h >= 1 &&
           w <= kMaxSize && h <= kMaxSize) {
         c.width = static_cast<int>(w);
         c.height = static_cast<int>(h);
         c.sized = true;
         return true;
       }
       fault = "--size " + v + ": WxH, each from 1 to " + std::to_string(kMaxSize);
       return false;
     }},
    {{"--pdf", true}, false, [](const std::string& v, GraphCommand& c, GraphSetup&, std::string&) { c.pdf = v; return true; }},
    {{"--svg", true}, false, [](const std::string& v, GraphCommand& c, GraphSetup&, std::string&) { c.svg = v; return true; }},
    {{"--look", true}, false,
     [](const std::string& v, GraphCommand& c, GraphSetup&, std::string& fault) {
       std::string word;
       if (!OneOf("--look", v, {"MODERN", "CLASSIC"}, word, fault)) return false;
       // After OneOf has succeeded the word is one of the two, so whatever is not MODERN is
       // CLASSIC.
       c.look = word == "MODERN" ? GraphLook::kModern : GraphLook::kClassic;
       return true;
     }},
    {{"--page", true}, false, [](const std::string& v, GraphCommand& c, GraphSetup&, std::string&) { c.page = v; return true; }},
    {{"--printer", true}, false,
     [](const std::string& v, GraphCommand& c, GraphSetup&, std::string& fault) {
       int type = 0;
       // The name is stored in the form ConfigLine gives it, the same form that was checked,
       // because it becomes the first line of the page's PRINTER.CFG.
       if (graphing::PrinterTypeOf(graphing::ConfigLine(v), type)) {
         c.printer = graphing::ConfigLine(v);
         return true;
       }
       fault = "--printer " + v + ": no printer family of PRINTER.CFG (PDF, PNG, HPLASERJET, EPSONFX, ...)";
       return false;
     }},
    {{"--resolution", true}, false,
     [](const std::string& v, GraphCommand& c, GraphSetup&, std::string& fault) {
       return OneOf("--resolution", v, {"LOW", "MEDIUM", "HIGH"}, c.resolution, fault);
     }},
    {{"--orientation", true}, false,
     [](const std::string& v, GraphCommand& c, GraphSetup&, std::string& fault) {
       return OneOf("--orientation", v, {"PORTRAIT", "LANDSCAPE"}, c.orientation, fault);
     }},
    {{"--title", true}, false,
     [](const std::string& v, GraphCommand&, GraphSetup& g, std::string&) { g.titleLine1 = v.substr(0, kTitleLength); return true; }},
    {{"--title2", true}, false,
     [](const std::string& v, GraphCommand&, GraphSetup& g, std::string&) { g.titleLine2 = v.substr(0, kTitleLength); return true; }},
    {{"--xlabel", true}, false,
     [](const std::string& v, GraphCommand&, GraphSetup& g, std::string&) { g.xAxisLabel = v.substr(0, kTitleLength); return true; }},
    {{"--ylabel", true}, false,
     [](const std::string& v, GraphCommand&, GraphSetup& g, std::string&) { g.yAxisLabel = v.substr(0, kTitleLength); return true; }},
    {{"--format", true}, false,
     [](const std::string& v, GraphCommand&, GraphSetup& g, std::string& fault) {
       std::string word;
       if (!OneOf("--format", v, {"LINES", "SYMBOLS", "BOTH"}, word, fault)) return false;
       // BOTH is the only word left when neither LINES nor SYMBOLS matches.
       g.plotFormat = word == "LINES" ? graphing::kLines : word == "SYMBOLS" ? graphing::kSymbols : graphing::kLinesAndSymbols;
       return true;
     }},
    {{"--x-range", true}, false,
     [](const std::string& v, GraphCommand&, GraphSetup& g, std::string& fault) {
       // Giving a range turns automatic scaling off for this axis alone; the Y axis keeps its own
       // setting.
       g.xAuto = false;
       return Range("--x-range", v, g.manualXLow, g.manualXHigh, fault);
     }},
    {{"--y-range", true}, false,
     [](const std::string& v, GraphCommand&, GraphSetup& g, std::string& fault) {
       g.yAuto = false;
       return Range("--y-range", v, g.manualYLow, g.manualYHigh, fault);
     }},
    {{"--grid", false}, false, [](const std::string&, GraphCommand&, GraphSetup& g, std::string&) { g.axes.grid = true; return true; }},
    {{"--log-x", false}, false,
     [](const std::string&, GraphCommand&, GraphSetup& g, std::string&) { g.axes.xScale = AxisScale::kLogarithmic; return true; }},
    {{"--log-y", false}, false,
     [](const std::string&, GraphCommand&, GraphSetup& g, std::string&) { g.axes.yScale = AxisScale::kLogarithmic; return true; }},
    {{"--sample-interval", true}, false,
     [](const std::string& v, GraphCommand&, GraphSetup& g, std::string& fault) {
       double dt = 0.0;
       // An infinite value would pass the test for being above 0, hence the separate test for a
       // finite one.
       if (num::DecimalToReal(v, dt) && std::isfinite(dt) && dt > 0.0) {
         g.axes.sampleInterval = dt;
         return true;
       }
       fault = "--sample-interval " + v + ": a time above 0 between samples is needed";
       return false;
     }},
    {{"--file", true, graphing::kMaxGraphFiles}, false,
     [](const std::string& v, GraphCommand& c, GraphSetup& g, std::string&) {
       // The entry is added first, so that the vector's size is this file's number: the first
       // --file goes to files[1], the second to files[2].
       c.lines.emplace_back();
       GraphFile& f = g.files[c.lines.size()];
       f.fileName = v;
       return true;
     }},
    {{"--columns", true, graphing::kMaxGraphFiles}, true,
     [](const std::string& v, GraphCommand& c, GraphSetup&, std::string&) {
       // Kept as text for now, because the column numbers can be checked only after ReadFile has
       // scanned the file and knows how many columns it has.
       Current(c).columns = v;
       Current(c).columnsGiven = true;
       return true;
     }},
    {{"--labels", true, graphing::kMaxGraphFiles}, true,
     [](const std::string& v, GraphCommand& c, GraphSetup&, std::string&) { Current(c).labels = v; return true; }},
    {{"--skip", true, graphing::kMaxGraphFiles}, true,
     [](const std::string& v, GraphCommand& c, GraphSetup&, std::string& fault) { return Count("--skip", v, Current(c).skip, fault); }},
    {{"--read", true, graphing::kMaxGraphFiles}, true,
     [](const std::string& v, GraphCommand& c, GraphSetup&, std::string& fault) {
       if (Whole(v, Current(c).read)) return true;
       fault = "--read " + v + ": a whole number is needed (negative: all)";
       return false;
     }},
    {{"--jump", true, graphing::kMaxGraphFiles}, true,
     [](const std::string& v, GraphCommand& c, GraphSetup&, std::string& fault) { return Count("--jump", v, Current(c).jump, fault); }},
    {{"--sqrt", false, graphing::kMaxGraphFiles}, true,
     [](const std::string&, GraphCommand& c, GraphSetup&, std::string&) { Current(c).squareRoot = true; return true; }},
};

int Fail(const std::string& text, int code) {
  common::BatchSay(kProgram, text);
  return code;
}

// A picture that could not be written, with the code of its reason.
int WriteFault(const std::string& path, const std::string& reason) {
  // The writers give their reason as text, so the exit code is found by comparing it with
  // ErrorText. A reason that matches neither text counts as a general write failure.
  return Fail("The file " + dos::FullPath(path) + " could not be written (" + reason +
                  "); an old file of that name is kept as it was.",
              reason == dos::ErrorText(dos::kPathNotFound)    ? common::exit_code::kPathNotFound
              : reason == dos::ErrorText(dos::kAccessDenied) ? common::exit_code::kAccessDenied
                                                              : common::exit_code::kWriteFailed);
}

std::vector<std::string> Split(const std::string& text) {
  // Empty parts are kept: 1::3 gives 1, an empty part and 3, and an empty text gives one empty
  // part. ReadFile therefore handles missing labels before calling this, or they would count as
  // one name.
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    const size_t colon = text.find(':', start);
    parts.push_back(text.substr(start, colon == std::string::npos ? std::string::npos : colon - start));
    if (colon == std::string::npos) return parts;
    start = colon + 1;
  }
}

// File k opened and read as the setup screen's files are: its header lines
// found by the data reader's scan, the line answers, the time mark set
// before the reading (the square root spares its column), the plotted
// columns and their legend names.
bool ReadFile(int k, const GraphCommand::Lines& l, std::string& fault, int& code) {
  // k counts from 1, while the line answers passed in come from entry k - 1 of the command.
  GraphFile& f = graphing::graph.setup.files[static_cast<size_t>(k)];
  dos::TextFile file;
  if (const int rc = dos::OpenRead(file, f.fileName); rc != dos::kOk) {
    fault = f.fileName + ": " + std::string(dos::ErrorText(rc));
    code = rc;
    return false;
  }
  // The scan leaves this file's ax.columns and ax.headerLines. Both are copied into f below,
  // before the next file is scanned.
  const long tooLong = ScanDataFile(file);
  dos::Close(file);
  // Refusals from here on are faults of the request, so the code is set once; the failure to open
  // the file keeps the file system's own code.
  code = kCannotServe;
  if (tooLong > 0) {
    fault = TooLongText(tooLong, f.fileName);
    return false;
  }
  if (!l.columnsGiven) {
    fault = "--columns T:A[:B[:C]] is needed for --file " + f.fileName;
    return false;
  }
  const std::vector<std::string> cols = Split(l.columns), labels = l.labels.empty() ? std::vector<std::string>{} : Split(l.labels);
  // The first part is the time mark, so two parts mean one curve, and kCurvesPerFile + 1 parts
  // fill every curve slot.
  if (cols.size() < 2 || cols.size() > graphing::kCurvesPerFile + 1) {
    fault = "--columns " + l.columns + ": the time mark and one to three columns, T:A[:B[:C]]";
    return false;
  }
  // Fewer names than columns are accepted; the curves left over get an empty name.
  if (labels.size() > cols.size() - 1) {
    fault = "--labels " + l.labels + ": one name for each plotted column";
    return false;
  }
  long mark = 0;
  // The two words are matched in small letters only. Any other text must be a whole number from -1
  // to the column count, where 0 means the same as auto and -1 the same as reverse.
  if (cols[0] == "auto") {
    mark = 0;
  } else if (cols[0] == "reverse") {
    mark = -1;
  } else if (!Whole(cols[0], mark) || mark < -1 || mark > ax.columns) {
    fault = "--columns " + l.columns + ": the time mark is auto (0), reverse (-1) or a column from 1 to " +
            std::to_string(ax.columns) + " of " + f.fileName;
    return false;
  }
  f.fullPath = dos::FullPath(f.fileName);
  f.isOpen = true;
  // --skip counts from the end of the header: 3 header lines and --skip 2 make 5 lines to pass
  // over.
  f.skipLines = ax.headerLines + static_cast<int>(l.skip);
  f.columnCount = ax.columns;
  f.jumpLines = static_cast<int>(l.jump);
  f.squareRoot = l.squareRoot;
  f.linesToRead = l.read;
  f.timeMarkColumn = static_cast<int>(mark);
  // Curve slots start at 1, like the parts after the time mark. --columns 1:2:4 with --labels A
  // puts column 2, named A, into slot 1 and column 4, without a name, into slot 2.
  for (size_t j = 1; j < cols.size(); ++j) {
    long c = 0;
    if (!Whole(cols[j], c) || c < 1 || c > ax.columns) {
      fault = "--columns " + l.columns + ": a plotted column is one from 1 to " + std::to_string(ax.columns) + " of " +
              f.fileName;
      return false;
    }
    f.plotColumn[j] = static_cast<int>(c);
    f.plotLabel[j] = j - 1 < labels.size() ? labels[j - 1].substr(0, kLabelLength) : std::string();
  }
  // ReadGraphFile is given only the number k, so the fields of the setup record have to be filled
  // in before this call.
  graphing::ReadGraphFile(k);
  if (f.stopLine > 0) {
    fault = f.fileName + ": line " + std::to_string(f.stopLine) +
            " holds a token that is no number; the lines before it are drawn";
    common::BatchSay(kProgram, "warning: " + fault);
    // The text served the warning alone. The file counts as read, so no fault may be left over for
    // the caller.
    fault.clear();
  }
  return true;
}

// The picture at width x height, each pixel from its nearest in the frame.
std::vector<uint8_t> Scaled(int width, int height) {
  // The frame holds one palette index for each pixel, row after row. Integer division picks the
  // source: at twice the height rows 0 and 1 both come from row 0, and at half the height row 1
  // comes from row 2.
  const std::vector<uint8_t>& frame = gfx::Frame();
  const auto background = static_cast<uint8_t>(gfx::GetBkColor() & 0x0F);
  std::vector<uint8_t> out(static_cast<size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    const int sy = static_cast<int>(static_cast<long long>(y) * gfx::kHeight / height);
    for (int x = 0; x < width; ++x) {
      const int sx = static_cast<int>(static_cast<long long>(x) * gfx::kWidth / width);
      const uint8_t v = frame[static_cast<size_t>(sy) * gfx::kWidth + sx];
      // Index 0 stands for the background and is replaced by the current background colour here,
      // because WritePalettePng, unlike WritePng, is not given that colour.
      out[static_cast<size_t>(y) * width + x] = v == 0 ? background : v;
    }
  }
  return out;
}

// A folder of its own for the page's PRINTER.CFG and a copy of the printer
// font, removed at the end.
struct PrinterFolder {
  // Empty until the folder exists, so that the destructor of an unused one removes nothing.
  std::string host;
  ~PrinterFolder() {
    // With an error code, remove_all reports a file system failure there instead of throwing, and
    // an exception must not leave a destructor.
    std::error_code ec;
    if (!host.empty()) std::filesystem::remove_all(host, ec);
  }
};

bool MakePrinterFolder(const GraphCommand& c, PrinterFolder& folder, std::string& fault) {
  // mkdtemp writes the name it chose over the X characters, so this has to be a writable array and
  // not a pointer to a literal.
  char pattern[] = "/tmp/analyx-page-XXXXXX";
  if (::mkdtemp(pattern) == nullptr) {
    fault = "no folder for the page's printer settings";
    return false;
  }
  // Stored at once, so that the destructor also removes the folder when one of the later steps
  // fails.
  folder.host = pattern;
  std::error_code ec;
  std::filesystem::copy_file(dos::HostPath(proc::ProgramDirectory() + "DEFFONT.GLF"), folder.host + "/DEFFONT.GLF", ec);
  if (ec) {
    fault = "the printer font DEFFONT.GLF is not in the program directory";
    return false;
  }
  // Binary mode keeps the line ends exactly as the format string below writes them.
  std::FILE* cfg = std::fopen((folder.host + "/PRINTER.CFG").c_str(), "wb");
  if (cfg == nullptr) {
    fault = "no room for the page's printer settings";
    return false;
  }
  // With the starting values the lines are PDF, HIGH RESOLUTION, LANDSCAPE and FILE with the
  // page's path. The path is made full first, so it does not depend on the folder that holds these
  // settings.
  std::fprintf(cfg, "%s\r\n%s RESOLUTION\r\n%s\r\nFILE %s\r\n", c.printer.c_str(), c.resolution.c_str(),
               c.orientation.c_str(), dos::HostPath(dos::FullPath(c.page)).c_str());
  std::fclose(cfg);
  // The settings are read back before use. Any message about them ends the command here, before
  // the graphics are opened, with the messages joined into one fault.
  const graphing::PrinterConfigReading reading = graphing::ReadPrinterConfig(folder.host);
  if (!reading.messages.empty()) {
    fault = "the page's printer settings";
    for (const std::string& m : reading.messages) fault += " " + common::StripSpaces(m);
    return false;
  }
  // The graphing code is pointed at the folder only once both files are in it and the settings
  // have been read without a message.
  graphing::SetPrinterFilesDirectory(folder.host);
  return true;
}

}  // namespace

// BatchHelp places this text between its own two parts. Its limits, such as four files and the
// picture sizes, are written out and do not follow the constants when those change.
std::string GraphBatchHelp() {
  return R"(  analyx --batch graph ([--png OUT.PNG [--size WxH]] [--pdf FILE] [--svg FILE]
         | --page FILE [--printer FAMILY] [--resolution LOW|MEDIUM|HIGH]
         [--orientation PORTRAIT|LANDSCAPE]) [--look modern|classic]
         [--title T] [--title2 T] [--xlabel T] [--ylabel T] [--format lines|symbols|both]
         [--x-range LOW:HIGH] [--y-range LOW:HIGH] [--grid] [--log-x] [--log-y]
         [--sample-interval DT]
         --file NAME --columns T:A[:B[:C]] [--labels A[:B[:C]]] [--skip N] [--read N] [--jump N]
         [--sqrt]  [--file ... (up to four files, each with the options that follow it)]
      the graph the setup screen draws, with its fields as options (one left out keeps the
      screen's start value): T the time mark (0 or auto, -1 or reverse, or a column), A to C
      the plotted columns and --labels their legend names, the ranges for manual scaling
      (automatic otherwise), the format, the titles and axis labels, the grid (G), the
      logarithmic X and Y axes (H, V) and the sample interval DT of a transform's table (D: its
      X axis a frequency); --skip, --read, --jump and --sqrt answer the line questions and R of
      each file. --look is the look (M; ESTIMO_GRAPH_LOOK's unless given). --png writes the
      view's picture: 640 x 480 in the classic look, 1280 x 960 in the modern, unless --size;
      --pdf and --svg write the modern look's page as vectors, its texts as text (not in the
      classic look); --page prints the page as PRINTER.CFG's families do (PDF, HIGH,
      LANDSCAPE unless given) to the file named. No output may be a data file of the graph,
      PRINTER.CFG, DEFFONT.GLF or a program of the suite, nor another output.
)";
}

int RunGraphBatch(const std::vector<std::string>& args) {
  // The rules are taken from the table row by row, so the parser and the effects below cannot
  // disagree about which options exist.
  std::vector<common::OptionRule> rules;
  for (const GraphOption& o : kGraphOptions) rules.push_back(o.rule);
  common::CommandLine line;
  std::string fault;
  if (!common::ReadCommandLine(args, rules, 0, "analyx", line, fault)) return Fail(fault + ".", kCannotServe);

  ResetAnalyx();
  ax.batch = true;
  common::SetNoPauses(true);
  // The graph state is renewed before any option is applied, because the options write straight
  // into its setup through g.
  graphing::graph = graphing::GraphState{};
  graphing::ResetDrawingLayer();
  GraphSetup& g = graphing::graph.setup;
  GraphCommand c;
  // In the order given: a file's options follow its --file, and each is given once for it.
  std::vector<std::string> givenForFile;
  for (const common::CommandLine::Given& given : line.options) {
    // ReadCommandLine has accepted only names from the table, so the search finds a row and the
    // pointer is set before it is used.
    const GraphOption* option = nullptr;
    for (const GraphOption& o : kGraphOptions)
      if (o.rule.name == given.name) option = &o;
    if (option->perFile) {
      if (c.lines.empty()) return Fail(given.name + " belongs to a file: give it after its --file NAME.", kCannotServe);
      // --file a --skip 1 --file b --skip 2 is accepted, because the list of names is emptied at
      // each --file. Two --skip after the same --file are refused.
      if (std::find(givenForFile.begin(), givenForFile.end(), given.name) != givenForFile.end())
        return Fail(given.name + " is given twice for --file " + g.files[c.lines.size()].fileName + ".", kCannotServe);
      givenForFile.push_back(given.name);
    } else if (given.name == "--file") {
      givenForFile.clear();
    }
    if (!option->apply(given.value, c, g, fault)) return Fail(fault + ".", kCannotServe);
  }
  if (c.lines.empty()) return Fail("--file NAME is needed: the graph of up to four files.", kCannotServe);
  // The outputs form two groups that exclude each other: the pictures, which may be asked for
  // together, and the printed page. The tests below refuse an option that belongs to the group not
  // chosen.
  const bool pictures = !c.png.empty() || !c.pdf.empty() || !c.svg.empty();
  if (!pictures && c.page.empty())
    return Fail("give an output: --png OUT.PNG, --pdf FILE or --svg FILE, or --page FILE.", kCannotServe);
  if (pictures && !c.page.empty()) return Fail("--page prints the page alone: give it without --png, --pdf and --svg.", kCannotServe);
  if (pictures && (line.Has("--printer") || line.Has("--resolution") || line.Has("--orientation")))
    return Fail("--printer, --resolution and --orientation belong to --page.", kCannotServe);
  if (line.Has("--size") && c.png.empty()) return Fail("--size belongs to --png.", kCannotServe);
  if (c.look == GraphLook::kClassic && (!c.pdf.empty() || !c.svg.empty()))
    return Fail("--pdf and --svg are the vector pages of --look modern; the classic look writes --png, "
                "or its printed page with --page FILE --printer PDF.",
                kCannotServe);

  std::vector<std::string> dataFiles;
  // Files are numbered from 1 and their line answers from 0, hence k and k - 1. The names
  // collected here are what the outputs are checked against later.
  for (size_t k = 1; k <= c.lines.size(); ++k) {
    int code = 0;
    ax.inputFileName = g.files[k].fileName;
    if (!ReadFile(static_cast<int>(k), c.lines[k - 1], fault, code)) return Fail(fault + ".", code);
    dataFiles.push_back(g.files[k].fileName);
  }
  g.openFiles = static_cast<int>(c.lines.size());
  // Every output under the printed page's rule, and none of them another.
  const std::pair<const char*, const std::string*> outputs[] = {
      {"--png", &c.png}, {"--pdf", &c.pdf}, {"--svg", &c.svg}, {"--page", &c.page}};
  // All outputs are judged before anything is drawn, so a refusal comes before the first of them
  // is made. Each one is compared with those ahead of it in the list, which covers every pair
  // once.
  for (size_t i = 0; i < std::size(outputs); ++i) {
    const auto& [option, out] = outputs[i];
    if (out->empty()) continue;
    const std::string why = graphing::PageRefusal({prn::Destination::Kind::File, *out},
                                                  graphing::GraphFiles{dataFiles, ""}, graphing::PrinterFilesDirectory());
    if (!why.empty()) return Fail(std::string(option) + " " + *out + ": " + why + "; nothing is written.", kCannotServe);
    for (size_t j = 0; j < i; ++j)
      if (!outputs[j].second->empty() && dos::SameHostFile(*out, *outputs[j].second))
        return Fail(std::string(option) + " " + *out + " is also the file of " + outputs[j].first + "; nothing is written.",
                    kCannotServe);
  }

  // Declared at this level so that it outlives the printing: the folder is removed when the
  // function returns, whichever return is taken.
  PrinterFolder folder;
  // Not const, because it is handed to OpenGraphics and tested again before the page is printed;
  // false at that point means the page could not be opened.
  bool print = !c.page.empty();
  if (print && !MakePrinterFolder(c, folder, fault)) return Fail(fault + ".", kCannotServe);

  // The screens' drawing, on the console's in-memory screen; in the modern
  // look the view's picture of it, as the graphing function shows it.
  con::headless::Start();
  // The look is stored after the graph state was renewed, which would have wiped it, and before
  // the graphics are opened.
  graphing::graph.look = c.look;
  graphing::OpenGraphics(print, graphing::GraphFiles{dataFiles, ""});
  graphing::ComputeAxisRanges(g);
  graphing::DrawDataGraph(g);
  const bool modern = c.look == GraphLook::kModern;
  // The scene is built from the same setup as the drawing; the modern PNG and the PDF and SVG
  // pages are made from it. In the classic look it stays empty, which is enough because the vector
  // outputs were refused earlier.
  const graphing::PlotScene scene = modern ? graphing::BuildDataScene(g) : graphing::PlotScene{};
  if (modern && g.anyCurve) graphing::ShowInLook(scene);
  int code = common::exit_code::kDone;
  if (!c.page.empty()) {
    if (!print) return Fail("the page could not be opened.", common::exit_code::kWriteFailed);
    // The report describes the last print, so it may be read only after this call.
    graphing::PrintAndClosePage();
    const prn::PrintReport& report = prn::PageLastPrint();
    if (!report.printed) code = Fail("Page not printed " + report.where + ": " + report.reason + ".", common::exit_code::kWriteFailed);
  }
  if (!c.png.empty()) {
    std::string reason;
    bool written;
    // This asks what is shown, not what was requested: a modern graph without any curve was not
    // passed to ShowInLook above.
    if (graphing::ShownInModernLook()) {
      // The view's picture: drawn at its own size, the bottom row at its foot.
      const int w = c.sized ? c.width : gfx::present::kSourceWidth, h = c.sized ? c.height : gfx::present::kSourceHeight;
      written = gfx::png::WriteRgbaPng(c.png, w, h, graphing::RenderModernRgba(scene, w, h, gfx::StatusLineText()), &reason);
    } else {
      // At the screen's own size the frame goes out as it is, with the background colour passed
      // along. Any other size goes through Scaled, which has already put the background in.
      written = c.width == gfx::kWidth && c.height == gfx::kHeight
                    ? gfx::png::WritePng(c.png, gfx::Frame(), gfx::GetBkColor(), &reason)
                    : gfx::png::WritePalettePng(c.png, c.width, c.height, Scaled(c.width, c.height), &reason);
    }
    // A failure is kept in code and does not return at once, so that the clean-up at the end still
    // runs.
    if (!written) code = WriteFault(c.png, reason);
  }
  // The code is tested again for each format, so after a failed PNG or PDF the outputs that follow
  // are not tried. Those already written stay.
  for (const auto& [out, format] : {std::pair{&c.pdf, graphing::PictureFormat::kPdf}, std::pair{&c.svg, graphing::PictureFormat::kSvg}}) {
    std::string reason;
    if (code == common::exit_code::kDone && !out->empty() &&
        !graphing::WriteScenePicture(scene, format, *out, dataFiles, reason))
      code = WriteFault(*out, reason);
  }
  graphing::CloseGraphics();
  // Cleared while the folder still exists, so that the graphing code no longer names it when the
  // destructor of folder removes it on return.
  graphing::SetPrinterFilesDirectory("");
  graphing::ReleaseSeries(g);
  return code;
}

}  // namespace analysis
