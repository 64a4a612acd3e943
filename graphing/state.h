// ANALYX's graph state: the program-wide graph record (the printer flag that
// the result screens set, the look the graphs are drawn in, the plot area of the open graphics screen and the
// world-to-pixel transform of the graph being drawn), and the records of one
// use of the graphing function (GraphSetup with its up to four GraphFile
// records and their value series).
//
// The value series are growable arrays, one per column, in file order; they
// and the per-column ranges exist for every column a file has (not only 20),
// and ReleaseSeries frees them all when the graphing function ends.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "graphing/setup_input.h"
#include "graphing/ticks_plan.h"

namespace graphing {

// Graph kinds, the function codes of ANALYX's functions menu.
constexpr int kDftGraph = 0;
constexpr int kInverseDftGraph = 1;
constexpr int kAutocorrelationGraph = 2;
constexpr int kDataGraph = 3;

// Limits of the graphing function.
constexpr int kMaxGraphFiles = 4;
constexpr int kCurvesPerFile = 3;
constexpr int kMaxDataLines = 100000;  // lines read per file when all are asked for
constexpr int kSampleCount = 1025;     // size of ANALYX's sample arrays

enum PlotFormat : int { kLines = 0, kSymbols = 1, kLinesAndSymbols = 2 };

// How a graph looks: the classic 640 x 480 picture of 16 colours and the
// 8 x 8 font, or the modern one drawn with cairo and pango (modern_look.h).
// The classic look is the default; ESTIMO_GRAPH_LOOK=modern starts the
// program in the modern one, and the graph setup screen's M key turns it.
enum class GraphLook : int { kClassic = 0, kModern = 1 };
// "classic" or "modern" (in any case); false for any other text.
bool ParseLook(std::string_view text, GraphLook& look);
// The look ESTIMO_GRAPH_LOOK names, the classic look when it names none.
GraphLook LookFromEnvironment();

// The rectangle of the plot in screen pixels (fixed when graphics open) with
// its width W and height H.
struct PlotArea {
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  int W = 0, H = 0;
};

// Data values at the left, right, bottom and top edges of the plot area.
struct PlotRange {
  double xLow = 0.0, xHigh = 0.0, yLow = 0.0, yHigh = 0.0;
};

// A data point (x, y) lands on viewport pixel
// (round(xOrigin + x * xFactor), round(yOrigin + y * yFactor)).
struct PlotTransform {
  double xFactor = 1.0, xOrigin = 0.0, yFactor = 1.0, yOrigin = 0.0;
};

// How the axes of a graph are drawn, beside the setup of its data: a dotted
// grid at the major ticks, behind the curves; each axis linear or
// logarithmic (values of 0 or less are then gaps); and, for a transform's
// graph, the sample interval dt of its input: when above 0 an index k of N
// stands at the frequency k / (N dt), or (k - N) / (N dt) for k above N / 2,
// so the spectrum's two halves stand either side of 0.
struct AxisOptions {
  bool grid = false;
  AxisScale xScale = AxisScale::kLinear, yScale = AxisScale::kLinear;
  double sampleInterval = 0.0;  // 0: the index as it is
};

// One data file being plotted. Columns are numbered from 1; index 0 of
// series, low and high is not used.
struct GraphFile {
  std::string fileName;                 // at most 80 characters
  std::string fullPath;                 // full path form, taken when the file opened
  bool isOpen = false;
  int timeMarkColumn = 0;               // 0 auto-forward, -1 auto-reverse, else a column
  std::array<int, kCurvesPerFile + 1> plotColumn{};          // [1..3]; 0: not plotted
  std::array<std::string, kCurvesPerFile + 1> plotLabel{};   // [1..3], at most 15 characters
  int columnCount = 0;
  int skipLines = 0;
  int jumpLines = 0;
  bool squareRoot = false;
  long linesToRead = -1;                // line limit of the reading; negative: all
  int lineCount = 0;                    // data lines read
  bool cut = false;                     // memory ran out: values were dropped
  long stopLine = 0;                    // line of the file holding a token that is
                                        // no number (the reading stopped there); 0: none
  std::vector<std::vector<double>> series;  // [1..columnCount], values in file order
  std::vector<double> low, high;            // [1..columnCount], ranges of the columns
};

// The state of one use of the graphing function.
struct GraphSetup {
  std::array<GraphFile, kMaxGraphFiles + 1> files{};  // [1..4]
  int currentFile = 1;
  int openFiles = 1;
  std::string titleLine1, titleLine2;   // at most 30 characters each
  std::string xAxisLabel, yAxisLabel;   // at most 30 characters each
  PlotFormat plotFormat = kLines;
  bool xAuto = true, yAuto = true;
  double manualXLow = 0.0, manualXHigh = 0.0, manualYLow = 0.0, manualYHigh = 0.0;
  AxisOptions axes;
  bool printRequested = false;
  bool terminate = false;
  // Computed for each view (ComputeAxisRanges), in axis units: the values,
  // or on a logarithmic axis their common logarithms.
  PlotRange autoRange;
  PlotRange plotRange;
  long gaps = 0;  // points left out of the view: a value of 0 or less on a logarithmic axis
  bool anyCurve = false;
};

// The program-wide graph record.
struct GraphState {
  bool printer = false;        // the printer flag: the result screens ask for a print
  GraphLook look = LookFromEnvironment();  // of every graph the program shows
  PlotArea area;               // set by OpenGraphics
  PlotTransform transform;     // set by SetPlotTransform
  GraphSetup setup;            // the graphing function's state while it runs
  AxisOptions resultAxes;      // the axes of the result graphs (kinds 0-2)
  SetupInput input;            // what the program gives the graphing function
  // Where the last MoveToData or LineToData went, in viewport pixels before
  // rounding (see transform.cpp).
  double penX = 0.0, penY = 0.0;
};

extern GraphState graph;

// Sets a GraphFile's columns up for columnCount columns: empty series and
// ranges of +1.0E25 / -1.0E25 (the start of a file's reading).
void PrepareColumns(GraphFile& file, int columnCount);
// Frees every value series of the setup (the end of the graphing function).
void ReleaseSeries(GraphSetup& setup);

}  // namespace graphing
