// The run's output files: which slots of the mode type are outputs, the
// check that no output is one of the run's inputs (its parameter file
// included) or another of its outputs, however the name is spelled, and
// their creation before the run starts. Two names are the same file when
// they lead to the same host file (dos::SameHostFile): the same device and
// inode where the file exists (links followed), the same resolved folder and
// name ignoring case (as DOS names are) where it does not exist yet.
#pragma once

#include <string>
#include <vector>

namespace covrun {

// True for the slots that name an output in the run's mode type.
bool IsOutputSlot(int slot);

// The parameter-file line that holds a slot's name.
int NameLine(int slot);

// "" when no output named in the parameter file is an input of the run or
// another of its outputs; otherwise the reason, naming both files.
std::string OutputConflict();

// "" when name is not one of the run's files (its parameter file, an input
// or an output named in the parameter file, or one of others); otherwise
// the reason, naming the file it meets.
std::string RunFileConflict(const std::string& name, const std::vector<std::string>& others = {});

// The run's own files, as the store dialogue refuses them
// (common::StoreResultDialog): the parameter file and every input and
// output that the parameter file names for the mode type.
std::vector<std::string> RunFiles();

// Creates every output named in the parameter file, each beside its target.
// False, with the reason naming the file (and in code, when given, its DOS
// error), when one cannot be created; the ones created before it are
// dropped again.
bool CreateOutputs(std::string& fault, int* code = nullptr);

// Closes every output, each then taking its target's place whole;
// RDMPROCGEN's measurement file and true state file take their places
// together or not at all (CloseHistoriesTogether).
void CloseOutputs();

// The outputs that could not be written, each with its reason.
std::vector<std::string> OutputFailures();

}  // namespace covrun
