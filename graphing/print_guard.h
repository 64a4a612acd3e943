// What a printed page may not replace. A FILE destination (PRINTER.CFG's
// fourth line) is refused, before a page opens, when it is under any
// spelling (letter case, ".\", "..\", the drive C:, a symbolic link to the
// file or to a folder on its way, a hard link: dos::SameHostFile asks the
// file layer) one of:
//   - a file the graph is drawn from (the graphing function's data files,
//     the input of a result graph);
//   - the output table of the function whose graph it is;
//   - PRINTER.CFG or DEFFONT.GLF in the printer files directory;
//   - a program of the suite (ESTIMO, STEADYX, PHIQGEN, ANALYX, COVRUN, with
//     or without ".EXE") in the program directory or the printer files
//     directory, and the running program itself.
// Devices and commands replace no file (the print kit refuses a DEVICE that
// is a regular file or a folder). Main thread only.
#pragma once

#include <string>
#include <vector>

#include "platform/printkit.h"

namespace graphing {

// The files of the graph being viewed: those it is drawn from, and the
// output table of the function whose result it shows ("" when none).
struct GraphFiles {
  std::vector<std::string> data;
  std::string output;
};

// Why the page may not go to the destination ("it is a data file of this
// graph", "it is the output table of this graph", "it is PRINTER.CFG",
// "it is DEFFONT.GLF", "it is a program of the suite"), or "" when it may.
// printerFiles: the directory of PRINTER.CFG and DEFFONT.GLF (a DOS name).
std::string PageRefusal(const prn::Destination& destination, const GraphFiles& files,
                        const std::string& printerFiles);

}  // namespace graphing
