// The menu's M in the Monte Carlo types: the ensemble's questions
// ("NUMBER OF RUNS ? ", 2 to 100,000, Enter alone or 0 going back to the
// menu; "NUMBER OF STEPS ? "; "FIRST SEED ? ", Enter for 1; "TRUTH
// PARAMETER FILE ? ", Enter for the run's own model; "ENSEMBLE HISTORY
// FILE ? ", Enter for none, an existing file asking "Overwrite Existing
// File ? (Y/N)"), then "RUN k / K" about 200 times while the runs go on, the
// history written beside its target, and the summary with its verdict. A
// file that cannot serve, a history that is one of the run's files or
// cannot be created or written, and a run that stopped are said on the
// screen; the menu comes back.
#pragma once

namespace covrun {

void EnsembleChoice();

}  // namespace covrun
