// The files of the graphing function: StartGraphing fills graph.setup with
// its start values and opens file 1, the functions menu's input file;
// OpenNextFile asks for a further file (typed, or picked with
// graph.input.picker when the name holds "*") and opens it. Each file opened
// has its line questions answered in the data reader's dialogue
// (graph.input.askLines, with the square-root question) and its data read
// (ReadGraphFile); its full path is kept from the moment it opens.
#pragma once

#include <string>
#include <string_view>

namespace graphing {

// Every field of graph.setup to its start value (all series released), then
// file 1, graph.input.firstFile. Escape at its line questions sets
// graph.setup.terminate: the graphing function ends before its setup screen.
void StartGraphing();

// Called for an unopened file number k (2..4) with the cursor in the right
// panel: "Open Another File? [Y/N]"; with Y the name in a one-row field under
// it. An empty name (Enter alone, or Escape) opens nothing and says nothing;
// a name that does not open shows "Unable To Open File" for a moment (a key
// cuts it short), a picked name longer than a name can be says so instead;
// Escape at the question or at the file's line questions
// opens nothing. When no file was opened, k goes back by one.
void OpenNextFile(int& k);

// The directory a picker left in its mask (full path form, final backslash),
// as ChangeDir takes it: the backslash removed except at the root.
std::string PickerDirectory(std::string_view mask);

}  // namespace graphing
