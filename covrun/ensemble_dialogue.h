// The menu's M in the Monte Carlo types: the ensemble's questions, each on
// its own row of the menu window, the answers staying in sight
// ("NUMBER OF RUNS ? ", 2 to 100,000, Enter alone or 0 going back to the
// menu; "NUMBER OF STEPS ? "; "FIRST SEED ? ", Enter for 1, a seed whose
// range of runs would pass the last seed asked again; "TRUTH PARAMETER
// FILE ? ", Enter for the run's own model; "ENSEMBLE HISTORY FILE ? ", Enter
// for none, an existing file asking "Overwrite Existing File ? (Y/N)"). A
// refused answer is said below the questions and asked again, the other
// answers kept; also a history name that is one of the run's files or
// cannot be created, and N to the overwrite question. Then "RUN k / K"
// about 200 times while the runs go on, the history written beside its
// target, and the summary: the verdicts first, with the truth used and the
// file written, then the states, a page at a time when they do not fit
// beside the verdicts. A truth that cannot serve and a run that stopped are
// said on the screen; the menu comes back.
#pragma once

namespace covrun {

void EnsembleChoice();

}  // namespace covrun
