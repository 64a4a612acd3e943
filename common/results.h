// The processors' result viewer and saver: the framed screen with the
// program's title, the paged list of a result's entries, the dialogue that
// stores a result in a file, and the layout of those files.
//
// Stored files are data files of the suite: a header line (BuildFileHeader)
// and one value per line followed by its indices (ValueLine), lines ended by
// CR LF; they read back through NextDataValue (procinput.h).
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/screen.h"
#include "platform/dosfs.h"

namespace common {

// A frame line of 80 code page 437 characters: left, 78 x fill, right.
std::string FrameLine(char left, char fill, char right);

// Selects window 0 and clears the screen in black; clears the framed window in
// blue; in white on blue writes the top line (213, 205, 184), 13 side lines
// (179, blanks, 179) and the bottom line (192, 196, 217) from the top left
// corner, one screen row each; writes the title in light grey at titleColumn
// of row 1; then selects and clears the work window (background left blue,
// text colour light grey).
void DrawProcessorFrame(std::string_view title, int titleColumn,
                        std::span<const WindowRect> table, int framedWindow, int workWindow);

// Shows the entries in the current window from its cursor, one line each.
// After pageSize entries every further entry waits behind the two-line prompt
// "[SPACE BAR] to scroll" / "[ESC] to exit" (the cursor on the first of them,
// so the entry overwrites it) for a space (go on) or Escape (stop; the waiting
// entry is still written); other keys, and both codes of an extended key, are
// ignored. A list that needed no paging ends with "[ESC] to exit" at column 1
// of endRow and waits for Escape only. A paged list that is scrolled past its
// end starts again from its first entry, each entry waiting for a key; the
// list ends only with Escape.
void ShowResultList(const std::vector<std::string>& entries, int pageSize, int endRow);

// In the current window: clears it, writes firstPrompt at column 5 of row 3
// and "please enter file name - " at column 5 of row 4, and reads a name at
// the cursor (con::ReadLine, 80 characters). An empty name: false. An existing
// file asks "Overwrite Existing File ? (Y/N)" at column 5 of row 5 (N or n:
// false; the question is blanked out afterwards). The file is then created
// as a replacement (dos::CreateReplacement: an existing file is replaced
// only when CloseOutputFile ends a whole text); when that fails, the reason
// stands above the prompts at column 5 of row 2 ("Not stored: " and the file
// layer's words, dos::CreateFailureReason: "the folder does not exist",
// "there is no drive D:", "the name holds * or ?" ...; cleared when the next
// name is read), "Please reenter file name - " at column 5 of row 4, and a
// new name is read.
// A name that is one of runFiles (the same host file, however spelled) is
// refused before anything is asked or opened: "That is a file of this run:
// enter another name" at column 5 of row 5, "Please reenter file name - " at
// row 4, and a new name is read; the file is not touched.
// True with out open for writing.
bool StoreResultDialog(std::string_view firstPrompt, dos::TextFile& out,
                       std::span<const std::string> runFiles = {});

// The header line of an output file: kind 11 "[r:r] CONSTANT", kind 12
// "[r:c] CONSTANT", padded with blanks to 31 characters (a longer label is
// kept whole), then ":  " and the title.
std::string BuildFileHeader(int kind, int rows, int cols, std::string_view title);

// A value line: num::FileNumber (28 columns), "   :[", i in 2 columns, "][",
// j in 2 columns, "]".
std::string ValueLine(double value, int i, int j);

// Writes the lines, each ended by CR LF, to an output file that the store
// dialogue opened, and closes it: the file then replaces an old file of its
// name. A write or a close that fails (a full disk, a file size limit) drops
// the replacement, so that an old file stays whole, and says so in the current
// window (ShowMessageAndWait): "The file <full path> could not be written
// (<reason>); an old file of that name is kept as it was. The results can be
// stored under another name." False then; the program goes on with its
// results.
bool WriteResultFile(dos::TextFile& out, const std::vector<std::string>& lines);

// One element of a result matrix with its row and column.
struct IndexedValue {
  double value;
  int i, j;
};

// A value of a result list in 20 columns: the screen fixed format with 6
// decimals; a value that is not zero but would show fewer than three
// significant digits there (below about 1e-4 in magnitude) is written in the
// scientific form with 6 significant digits instead, right-aligned in the
// same 20 columns (" 4.00000E-0008"), as values from 1e36 up are.
constexpr int kListValueWidth = 20;
constexpr int kListDecimals = 6;
constexpr int kListLeastDigits = 3;
constexpr int kListScientificDigits = 6;
std::string ListValue(double value);

// The list entry of a matrix element: "[", i in 2 columns, ":", j in 2
// columns, "]", the value as ListValue writes it. MatrixEntries gives one per
// element, in the same order.
std::string MatrixEntry(const IndexedValue& element);
std::vector<std::string> MatrixEntries(const std::vector<IndexedValue>& elements);

// The store choice of a matrix result: StoreResultDialog with firstPrompt in
// the current window; on a file, the header line and one ValueLine per
// element in the order given (none when the result does not exist yet),
// written by WriteResultFile. False when the dialogue gave no file or the
// file could not be written.
// runFiles as for StoreResultDialog.
bool StoreMatrixResult(std::string_view firstPrompt, std::string_view header,
                       const std::vector<IndexedValue>& elements,
                       std::span<const std::string> runFiles = {});

}  // namespace common
