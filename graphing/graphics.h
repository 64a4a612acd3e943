// Opening and closing the graphics screen around one graph.
//
// OpenGraphics, when a print is asked for, first checks that DEFFONT.GLF
// opens and reads PRINTER.CFG (printer_config.h), both from the program
// directory, writing its messages in the current text window (a missing font
// file: its message, three seconds, and the graph on the screen only). Then
// it pauses one second (messages of the print set-up stay readable in that
// time), switches the screen to graphics in the adapter's highest
// mode, opens the printer page when a print is asked for (when no page opens
// the graph is shown on the screen only and printRequested is cleared; so
// too when PRINTER.CFG's FILE is a file the page may not replace, one of
// the graph's files among them (print_guard.h): the bottom row says so), sets
// the blue background and white drawing colour and selects the plot area
// (graph.area) with clipping on. When graphics cannot start (no terminal, or
// one smaller than 80 x 25) the library's message is written in the current
// text window and, with the terminal given back, on standard error, and the
// program ends with exit code 1.
//
// PrintAndClosePage sends the page to the printer with a page eject (a graph
// shown in the modern look goes to a PDF or SVG page as vectors instead:
// modern_view.h), turns
// page output off and releases the page; the bottom row of the graph view
// then says whether the page was printed and where, or why not, and stays
// until the key that ends the view. CloseGraphics returns the screen to
// text mode (redrawn whole) with both outputs off.
#pragma once

#include <string>
#include <vector>

#include "graphing/print_guard.h"
#include "platform/printkit.h"

namespace graphing {

void OpenGraphics(bool& printRequested, const GraphFiles& files = {});
void PrintAndClosePage();
void CloseGraphics();

// The line of the graph view about a print: "Page printed to file ...", or
// "Page not printed to file ...: why", at most 80 characters (the width of
// the view; a long destination loses its middle to "...", down to 24
// characters of it, then a long reason its end).
std::string PrintResultLine(const prn::PrintReport& report);

// The directory in which OpenGraphics looks for DEFFONT.GLF and PRINTER.CFG:
// the program directory, unless set (tests point it at a folder of theirs;
// an empty name goes back to the program directory).
void SetPrinterFilesDirectory(const std::string& directory);
std::string PrinterFilesDirectory();

}  // namespace graphing
