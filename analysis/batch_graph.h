// ANALYX's graphing function without its screens:
//
//   analyx --batch graph ([--png OUT.PNG [--size WxH]] [--pdf FILE] [--svg FILE]
//          | --page FILE [--printer FAMILY] [--resolution LOW|MEDIUM|HIGH]
//          [--orientation PORTRAIT|LANDSCAPE]) [--look modern|classic]
//          [--title T] [--title2 T] [--xlabel T] [--ylabel T] [--format lines|symbols|both]
//          [--x-range LOW:HIGH] [--y-range LOW:HIGH] [--grid] [--log-x] [--log-y]
//          [--sample-interval DT]
//          --file NAME --columns T:A[:B[:C]] [--labels A[:B[:C]]] [--skip N] [--read N]
//          [--jump N] [--sqrt]  (up to four files, each with the options after it)
//
// Every field of the setup screen is an option, and one left out keeps the
// screen's start value: the time mark T (0 or "auto" auto-forward, -1 or
// "reverse" auto-reverse, or a column), the plotted columns A to C with
// their legend names, the X and Y scaling (automatic unless a range is
// given), the format and the titles and labels (cut to the lengths the
// screen keeps), the axis options (grid, logarithmic X and Y, the sample
// interval that makes a transform table's X axis a frequency) and the look
// (the program's, from ESTIMO_GRAPH_LOOK, unless --look); the line
// questions and R of the data reader belong to each file. The files are
// read, the axes ranged and the graph drawn by the screens' own routines, on
// the console's in-memory screen; --png writes the picture as the view's PNG
// (ESTIMO_GRAPH_PNG) does, pixel for pixel: the classic frame at 640 x 480
// (or each pixel of WxH taken from its nearest in it), the modern picture
// drawn at 1280 x 960 (or at WxH) with the view's bottom row. --pdf and
// --svg write the modern look's vector pages (graph_export.h); the classic
// look has none and refuses them. --page prints the page through the
// printer layer, as a PRINTER.CFG of those lines and "FILE name" would
// (PDF, HIGH RESOLUTION, LANDSCAPE unless given; in the modern look the PDF
// and SVG families take its vector page). An output the printed page's
// rule refuses (print_guard.h PageRefusal: a data file of the graph,
// PRINTER.CFG, DEFFONT.GLF, a program of the suite), or one that is another
// output, is refused before anything is written.
//
// The options are one table (kGraphOptions in batch_graph.cpp): a further
// field of the setup screen is one more line there.
//
// Called by the program's one thread, from the batch form (analysis/batch.h).
#pragma once

#include <string>
#include <vector>

namespace analysis {

// The graph form, the arguments after "--batch graph"; returns the exit code.
int RunGraphBatch(const std::vector<std::string>& args);

// Its part of analyx --help.
std::string GraphBatchHelp();

}  // namespace analysis
