// The processors' result viewer and saver: the framed screen with the
// program's title, the paged list of a result's entries, the dialogue that
// stores a result in a file, and the layout of those files.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/screen.h"
#include "platform/dosfs.h"

namespace common {

// Clears the screen, draws the blue framed window with its white frame and the
// title in light grey over the top border, then selects and clears the work
// window.
void DrawProcessorFrame(std::string_view title, int titleColumn,
                        std::span<const WindowRect> table, int framedWindow, int workWindow);

// Shows the entries in the current window, page by page, until Escape.
void ShowResultList(const std::vector<std::string>& entries, int pageSize, int endRow);

// Asks for a file name in the current window and opens it for writing; false
// when the user gave no name or refused to overwrite.
bool StoreResultDialog(std::string_view firstPrompt, dos::TextFile& out);

// The header line of an output file: kind 11 "[r:r] CONSTANT", kind 12
// "[r:c] CONSTANT", padded to 31 characters, then ":  " and the title.
std::string BuildFileHeader(int kind, int rows, int cols, std::string_view title);

// A value line: the file number format, "   :[", i in 2 columns, "][", j in
// 2 columns, "]".
std::string ValueLine(double value, int i, int j);

// Writes a line to an output file; a write error ends the program with the
// run-time error report.
void WriteOutputLine(dos::TextFile& out, std::string_view line);

}  // namespace common
