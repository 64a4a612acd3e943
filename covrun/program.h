// COVRUN's program flow: the parameter file and the input data files before
// anything is drawn, the frame with the mode type's title, the inputs read
// and checked, the run-length questions, the run with its progress line, a
// message when the run stopped early, and the menu.
#pragma once

#include <string>
#include <vector>

namespace covrun {

// Runs the program on the parameter file named by the first argument and
// ends it (exit code 0 after QUIT); 1 when the terminal cannot start.
int RunCovrun();

// In the list window: the lines of a message in light red, then
// "< Hit any key to continue >" and a key.
void ShowRunMessage(const std::string& text);

// A result list: the menu cleared, the title in yellow over the list
// window, the entries listed with the shared result viewer (paged, ended by
// Escape), then the title blanked again.
void ShowTitledList(const std::string& title, const std::vector<std::string>& entries);

}  // namespace covrun
