// PHIQGEN's input: the time increment typed by the user and the model
// matrices F and G read from the two data files, into the program-wide record.
#pragma once

namespace stmq {

// Clears the work window, ends one line and asks in white
// "TIME INCREMENT (in seconds) ? " for a number of at most 20 characters (an
// empty answer is a "Bad Entry"); the value becomes dt; the line is ended.
// A value of 0 or below is refused: "The time increment must be above 0
// seconds" stands in light red on the next line while the answer is blanked
// and asked again; the reason is erased once a value above 0 is given.
void AskTimeIncrement();

// Clears the work window and reads F (n x n, full) from data file 1, clears
// it again and reads G (n x r, full) from data file 2, with the PHIQGEN form
// of the data-file reader (an empty line counts as one value 0).
void ReadModelMatrices();

}  // namespace stmq
