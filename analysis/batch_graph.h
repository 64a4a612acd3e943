// ANALYX's graphing function without its screens:
//
//   analyx --batch graph (--png OUT.PNG [--size WxH] | --page FILE [--printer FAMILY]
//          [--resolution LOW|MEDIUM|HIGH] [--orientation PORTRAIT|LANDSCAPE])
//          [--title T] [--title2 T] [--xlabel T] [--ylabel T] [--format lines|symbols|both]
//          [--x-range LOW:HIGH] [--y-range LOW:HIGH]
//          --file NAME --columns T:A[:B[:C]] [--labels A[:B[:C]]] [--skip N] [--read N]
//          [--jump N] [--sqrt]  (up to four files, each with the options after it)
//
// Every field of the setup screen is an option, and one left out keeps the
// screen's start value: the time mark T (0 or "auto" auto-forward, -1 or
// "reverse" auto-reverse, or a column), the plotted columns A to C with
// their legend names, the X and Y scaling (automatic unless a range is
// given), the format and the titles and labels (cut to the lengths the
// screen keeps); the line questions and R of the data reader belong to each
// file. The files are read, the axes ranged and the graph drawn by the
// screens' own routines, on the console's in-memory screen; --png writes the
// picture as the view's PNG (ESTIMO_GRAPH_PNG) does, pixel for pixel (640 x
// 480, or each pixel of WxH taken from its nearest in the picture), --page
// prints the page through the printer layer, as a PRINTER.CFG of those
// lines and "FILE name" would (PDF, HIGH RESOLUTION, LANDSCAPE unless
// given). Neither may name a data file of the graph.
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
