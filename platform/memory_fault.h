// The end of a program whose memory ran out. An allocation that fails and
// that no caller handles (std::bad_alloc, or a thread the system cannot give
// for want of memory) ends the program the same way in every program of the
// suite: the terminal given back to the shell, the temporary files of
// unfinished replacements removed (so every old file stays whole), then on
// standard error
//   Runtime error 203: not enough memory
// and exit code 203 (dos::kHeapOverflow). Callers that catch std::bad_alloc
// themselves (a file too large for the editor, a page too large for the
// printer) keep their own answer. Other uncaught exceptions take the
// library's usual way out, after the terminal and temporaries are seen to.
//
// Installed once by proc::Init, which every program's main calls first; from
// the main thread, before any other thread starts.
#pragma once

namespace proc {

// The exit code and the line of a program ended for want of memory.
constexpr int kOutOfMemoryCode = 203;
constexpr const char* kOutOfMemoryLine = "Runtime error 203: not enough memory";

void InstallMemoryFault();

}  // namespace proc
