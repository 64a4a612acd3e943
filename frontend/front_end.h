// ESTIMO's program: start-up, the title screen, and the main loop over the
// functions menu and the parameters stage of the chosen mode type.
#pragma once

namespace frontend {

// The program: allocation-failure policy, title, start values, then the main
// loop until exit is set; clears the screen (light grey on black) at the end.
// The caller ends the program with exit code 0.
void RunFrontEnd();

// Sets the start values of fe: the program directory (the directory of the
// running executable, whatever its file is called), empty slot names and
// parameter file name, flags cleared, no mode type, the functions-menu
// picker record (1,22)-(80,25), list 2/15, header 4/14, mark 15/0.
void InitFrontEnd();

// One pass of the main loop: the functions menu, then ANALYX (mode 10) or
// the parameter file's names and the parameters stage until back is set.
void MainLoopPass();

}  // namespace frontend
