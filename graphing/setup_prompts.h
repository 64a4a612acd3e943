// The prompts of the setup screen's keys, written in the right panel at the
// cursor (its column 1, row 3) in white on blue: the time mark (T), the
// plotted columns with their legend names (A, B, C), the manual ends of an
// axis (X, Y), the titles and axis labels (L), the sample interval of a
// transform's table (D), and the confirmation of
// Escape. Typed columns are rounded to the nearest integer. Escape at any
// prompt of a key leaves that key's prompts with nothing changed.
#pragma once

#include <string_view>

#include "graphing/state.h"

namespace graphing {

// T for file k: 0 (Enter alone) auto-forward, a negative value -1
// (auto-reverse), a value above the file's column count 0; others the
// column. A file with square roots is read again when its time mark column
// changes, so that the time marks are its values as they are.
void AskTimeMark(int k);

// The column of curve j (1..3: A, B, C) of file k, and with a column its
// legend name (cut to 15 characters). 0, or a column outside the file's
// count, is no curve and clears the name.
void AskPlotColumn(int k, int j);

// X or Y: when the axis is automatic its low and high ends are asked (an
// answer required); in every case the axis turns to the other scaling.
void ToggleAxis(std::string_view low, std::string_view high, double& lowEnd, double& highEnd, bool& automatic);

// L: the two titles and the two axis labels (cut to 30 characters); an
// empty answer keeps the old text.
void AskLabels();

// D: the sample interval of the axis options (15 characters at most);
// Enter alone, or a value that is not above 0, sets none.
void AskSampleInterval();

// Escape: "Terminate Graphing Function? [Y/N]" at column 5, row 5; true
// for Y.
bool ConfirmEnd();

}  // namespace graphing
