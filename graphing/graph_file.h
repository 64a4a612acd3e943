// ReadGraphFile: the data lines of one file of the graphing function read
// into its value series, with the range of every column.
//
// File k of graph.setup is opened by its full path (so a change of the
// current directory since it was opened does not lose it), its skipLines
// lines are skipped, and then up to linesToRead data lines (100,000 when
// linesToRead is negative) are read, jumpLines lines dropped after each.
// Numbers are separated by blanks and tabs; a line end between two numbers
// counts as a blank, so a short line takes the rest of its numbers from the
// next line, whose rest is then dropped. A line the file ends in the middle
// of is not counted.
//
// With squareRoot set every value is replaced by its square root, except in
// the column used as the time mark (timeMarkColumn), whose values stay as
// they are; a negative value has none, and its point is left out of that
// column (held as a gap, NaN, so that the other columns keep their places)
// and out of its range. A value beyond the range of double is left out the
// same way.
//
// A line's data stand before its first ":" (the rest is a comment), and a
// UTF-8 byte-order mark at the start of the file is passed over.
//
// A token that is no number stops the reading: the lines before its line
// are kept, and stopLine holds the number of that line in the file. When a
// series cannot grow (memory is full) the value is dropped, that column
// keeps no more values, and cut is set.
//
// Ranges: low and high of each column over the values kept, then widened by
// 5 % of their distance at each end; a column without values keeps
// +1.1E25 / -1.1E25, which no range taken over the files ever reaches.
#pragma once

namespace graphing {

void ReadGraphFile(int fileNumber);

}  // namespace graphing
