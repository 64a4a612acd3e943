// The text console: an 80 x 25 screen of code page 437 cells with DOS text-mode
// semantics (a current window with a cursor relative to it, text colour and
// background, writing with wrap and scroll inside the window), the keyboard
// (a key read that gives an extended key as 0 followed by its scan code), a
// delay and a tone.
//
// Two backends sit behind these calls: the real terminal (console_terminal.cpp)
// and a headless screen driven by a key script for tests (console_headless.cpp).
// Every text given to Write is code page 437 bytes; cp437.h maps them to Unicode.
//
// Threads: the program's one thread of control (the one that reads the keys
// and draws) makes every call here; the console keeps its state without
// locks. Worker threads never draw, read a key or flush. The signal handlers
// only set flags that this thread reads at its next key read or flush.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace con {

constexpr int kColumns = 80;
constexpr int kRows = 25;

// One screen cell: a code page 437 character and its attribute, in the DOS
// layout: bits 0-3 foreground, bits 4-6 background, bit 7 blink.
struct Cell {
  uint8_t ch = ' ';
  uint8_t attr = 0x07;
  int Foreground() const { return attr & 0x0F; }
  int Background() const { return (attr >> 4) & 0x07; }
  bool Blink() const { return (attr & 0x80) != 0; }
};

// --- Screen -------------------------------------------------------------

// Makes the rectangle (x1, y1)-(x2, y2), screen columns 1-80 and rows 1-25,
// inclusive, the current window and moves the cursor to its top left corner.
// An invalid rectangle is ignored, as on DOS.
void Window(int x1, int y1, int x2, int y2);
// The current window's corners in screen coordinates.
int WindowLeft();
int WindowTop();
int WindowRight();
int WindowBottom();

// Cursor position relative to the current window, 1-based. A position outside
// the window is ignored.
void GotoXY(int x, int y);
int WhereX();
int WhereY();

// Text colour 0-15; a value of 16 or more sets the blink bit (colour & 15
// plus blink), as the DOS console does. Background 0-7 (only the low three
// bits count).
void TextColor(int colour);
void TextBackground(int colour);
// Sets or clears the high-intensity bit of the current foreground.
void HighVideo();
void LowVideo();
int CurrentAttr();

// Clears the current window in the current background (blanks with the
// current attribute) and moves the cursor to its top left corner.
void ClrScr();
// Clears from the cursor to the right edge of the window.
void ClrEol();

// Writes code page 437 text at the cursor in the current attribute. CR moves
// to column 1, LF moves down a line (scrolling the window at its bottom), BS
// moves one column left (not past column 1), BEL sounds the tone; other bytes
// are shown. As on DOS, a character written in the window's last column moves
// the cursor to column 1 of the next line at once; moving down from the
// bottom line scrolls the window up one line, the new line blank in the
// current attribute (so writing the bottom right cell scrolls the window).
void Write(std::string_view text);
void Write(char c);
// Writes code page 437 bytes as cells, every byte shown as its screen symbol
// (1-31 and 127 too: 13 is the note, 10 the inverse circle), with the wrap
// and scroll of Write. For texts that are data, such as file names and the
// editor's lines, not console commands.
void WriteGlyphs(std::string_view cells);
// Write, then CR LF.
void WriteLn(std::string_view text = {});

// Reads the cell at screen column x, row y (1-based, screen coordinates).
Cell CellAt(int x, int y);

// --- Keyboard and time --------------------------------------------------

// True when a key is waiting (also the second code of an extended key).
// Characters that only ReadKeyOrGlyph gives are passed over.
bool KeyPressed();
// Reads one key; blocks until one arrives. An extended key gives 0 and, at
// the next call, its scan code (Up 72, Left 75, Right 77, Down 80, F1 59,
// F2 60, F3 61, Home 71, End 79, PgUp 73, PgDn 81, Del 83, Ins 82,
// Ctrl-Home 119, Ctrl-End 117). Enter 13, Ctrl-Enter 10, Escape 27,
// Backspace 8, Tab 9, Ctrl-S 19. A character typed as text gives a code
// 32-126 or 128-255; one whose code page 437 byte is 1-31 or 127, or that has
// none, is passed over (key_codes.h: kGlyph, kUntypable).
int ReadKey();
// Drops the keys typed so far that no routine has read: a pause ("< Hit any
// key to continue >") calls it as it shows, so that keys typed ahead while
// the program computed do not answer it, nor the question after it. The
// headless backend drops the script's keys stamped with a time that has
// come; its unstamped keys stand for keys typed once the pause shows.
void DropTypedKeys();
// ReadKey for a text editor: also gives key::kGlyph + c for a typed character
// of code page 437 byte c in 1-31 or 127 and key::kUntypable for a typed
// character outside code page 437.
int ReadKeyOrGlyph();
// Reads a line typed at the cursor with echo; Backspace removes the last
// character; Enter (or Ctrl-Enter) ends it (the cursor then moves to the next
// line); extended keys are ignored. At most max characters are kept.
std::string ReadLine(int max = 80);
// Waits ms milliseconds (virtual time on the headless backend).
void Delay(int ms);
// Sounds a tone of the given frequency for ms milliseconds (the terminal bell);
// the call takes those milliseconds, like DOS Sound, Delay, NoSound.
void Tone(int hz, int ms);
// Milliseconds since the console started (virtual on the headless backend).
int64_t Clock();

// --- Backends and hand-over ---------------------------------------------

// Starts the terminal backend: raw mode, alternate screen, signal handlers
// that restore the terminal. Returns false and prints a message of its own to
// standard error when standard input or output is no terminal or the terminal
// is smaller than 80 x 25. Ctrl-C then ends the program at once with the
// terminal restored (exit code 130); SIGINT, SIGTERM, SIGHUP and every other
// signal whose default action ends a program (proc::kEndSignals) end it with
// 128 + the signal, also with the terminal restored. SIGQUIT, SIGABRT, the
// crash signals and the other core-dumping ones (proc::kFaultSignals)
// restore the terminal and then take their default action (core dump).
// Every one of them first removes the program's temporary files
// (dos::RemoveUnfinishedReplacements). SIGTSTP restores the terminal and stops the program; SIGCONT
// takes the terminal back and redraws the whole screen. SIGXFSZ is caught
// and dropped, so that a write past the file size limit fails as a write
// error (disk write error 101) instead of ending the program. While the terminal
// is too small for the screen, keys are held: KeyPressed is false and
// ReadKey waits until the terminal fits again and the screen is redrawn.
bool StartTerminal();
// True while the terminal backend is active.
bool TerminalActive();
// Gives the terminal back as it was at start (also called from the exit and
// signal paths). Safe to call more than once.
void RestoreTerminal();
// Hands the terminal to a child program (RestoreTerminal without forgetting
// the screen) and takes it back afterwards with a full redraw.
void SuspendForChild();
void ResumeAfterChild();
// The process id of the child program that holds the terminal, 0 when none
// runs (the process layer notes it). A SIGTERM, SIGHUP or other end signal
// that arrives while a child runs is passed on to the child; the program ends
// once the child has ended (killed when it has not within five seconds),
// with the terminal restored.
void NoteChildProcess(int pid);
// Sends every changed cell and the cursor to the terminal now. The terminal
// backend also flushes before every key wait and delay.
void Flush();

// Resets the screen to 80 x 25 blanks in light grey on black, the window to
// the whole screen, the cursor to its top left corner (both backends).
void ResetScreen();

// Ends the program with the given exit code: restores the terminal, then
// std::exit. On the headless backend it throws ProgramEnd instead, so a test
// can run a whole program and read its exit code.
[[noreturn]] void EndProgram(int code);

struct ProgramEnd {
  int code;
};

}  // namespace con
