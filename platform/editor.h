// The text editor kit: a full-screen editor on the text console, started on
// one named file and left with Escape.
//
// Screen: row 1 is the status row (file name, line and column, a "*" when the
// text differs from the file, key help, messages); rows 2-25 show the text.
// Keys: arrows, Home/End, PgUp/PgDn, Ctrl-Home/Ctrl-End move; printable
// characters are inserted (long lines scroll sideways) (Ins toggles overwrite); Enter splits a line,
// Backspace deletes left and joins lines, Del deletes right and joins, Tab
// inserts blanks up to the next multiple of 8, Ctrl-N inserts a line, Ctrl-Y
// deletes the line; F2 or Ctrl-S saves; Escape leaves, asking first whether a
// changed text is to be saved (Y saves and leaves, N leaves, Escape stays).
// A symbol typed as text whose code page 437 byte is a control code (the
// heart 3, the double exclamation mark 19) is inserted as that byte, never
// taken for the control key; the line ends 10 and 13 are refused, and so is
// a character outside code page 437 (the euro sign), each with a word on the
// status row. The text's bytes show as their code page 437 symbols.
//
// Files: the name is a DOS name (dosfs.h rules: case-insensitive lookup, "\"
// or "/"). A missing file opens as a new text, empty or the text its caller
// gives (such as a data file's header), and is created only when saved. The file's line ends are kept (LF or CR LF, taken from its first
// line end, and whether the last line has one); new files get CR LF. A save
// writes a temporary file in the same directory and renames it over the old
// one, so a failed save never damages the file; a failure (read-only file,
// missing directory, full disk, a name holding the wildcard * or ?) is told
// on the status row and the text stays. A file that another program changed
// on disk after the editor read it (or made, where there was none) is not
// replaced without a word: the save asks on the status row "The file was
// changed on disk since it was opened: replace it? (Y/N)"; N (or Escape)
// keeps the disk's file, says "Not saved: the file on disk is kept", and the
// text stays open and changed.
//
// Threads: the program's thread of control only, as console.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace edit {

// The text: its lines without their line ends, and how they end on disk.
struct Text {
  std::vector<std::string> lines{std::string()};  // never empty
  bool crlf = true;      // line ends are CR LF, else LF
  bool finalEol = true;  // the last line carries a line end
};

// --- The text and its line ends (editor_buffer.cpp) ---------------------

// Splits the bytes of a file into lines; the line-end style is that of the
// first line end (CR LF or LF; CR LF when there is none). Linear in the size.
Text ParseText(std::string_view bytes);
// The bytes of the text as the file holds them (ParseText's inverse).
std::string JoinText(const Text& text);

// Display column (0-based) of byte index i of a line; tabs run to the next
// multiple of 8.
size_t DisplayColumn(std::string_view line, size_t i);
// The byte index whose display column is the last one not beyond col
// (the line's length when col lies beyond its end).
size_t IndexAtColumn(std::string_view line, size_t col);

// --- Files (editor_file.cpp) --------------------------------------------

enum class LoadResult { kOpened, kNew, kFailed };

// Reads a file into text. A file that does not exist gives kNew and a fresh
// text (CR LF); one that exists but cannot be read gives kFailed and why:
// so does anything but a regular file (a device, a FIFO: never opened in a
// way that waits, never read for ever) and a file too large for memory
// (more than 256 MB, or an allocation that fails).
LoadResult LoadFile(const std::string& hostPath, Text& text, std::string& why);
// Writes the text to the file of the DOS name through the file layer's
// replacement (dos::ReplaceWith: a temporary file in the same directory and
// a rename; a link is followed, permissions are kept). Returns false with
// why set, the old file untouched, on a failure.
bool SaveFile(std::string_view name, const Text& text, std::string& why);

// --- The editor --------------------------------------------------------

constexpr int kTextTop = 2;      // first screen row of the text
constexpr int kTextRows = 24;    // rows 2-25
// Text columns 1-79. Column 80 stays blank: the console scrolls when the
// bottom right cell is written, so row 25 could never fill it.
constexpr int kTextColumns = 79;

// What a file on disk looked like when the editor read or last saved it:
// a file that another program rewrote, replaced or made since differs.
struct DiskStamp {
  bool exists = false;
  uint64_t device = 0, inode = 0;
  int64_t size = 0;
  int64_t modifiedNs = 0;  // the last change of its bytes, in ns
  bool operator==(const DiskStamp&) const = default;
};

// The stamp of the host file (exists false when there is none).
DiskStamp StampOf(const std::string& hostPath);
// True when the file a save of the editor's name would replace is not the
// one the editor read or last saved (another program changed it on disk).
bool ChangedOnDisk(const struct Editor& e);

struct Editor {
  std::string name;  // as given, shown on the status row
  std::string path;  // host path of the file read (dos::ReplacementTarget)
  Text text;
  size_t row = 0, col = 0;    // cursor: line index, byte index in the line
  size_t top = 0, left = 0;   // first line and first display column shown
  size_t wantColumn = 0;      // display column kept across vertical moves
  bool modified = false;
  bool overwrite = false;
  bool readFailed = false;    // the file exists but could not be read
  bool isNew = false;         // no file of the name existed when opened
                              // (an empty new text is saved as an empty file)
  bool done = false;          // the user has left the editor
  DiskStamp disk;             // the file as read or last saved
  std::string message;        // shown on the status row until the next key
};

// Editing operations on the cursor position (editor_buffer.cpp).
void InsertChar(Editor& e, char c);
void SplitLine(Editor& e);       // Enter
void DeleteLeft(Editor& e);      // Backspace
void DeleteRight(Editor& e);     // Del
void InsertLine(Editor& e);      // Ctrl-N: new empty line above the cursor line
void DeleteLine(Editor& e);      // Ctrl-Y
void InsertTab(Editor& e);       // Tab

// Opens the file of the name into the editor state (editor_file.cpp). A
// file that does not exist yet starts with newText (in its own line ends;
// none: an empty text), the cursor on the line after it; that text is no
// change, so a user who leaves at once creates no file.
void OpenEditor(Editor& e, std::string_view name, std::string_view newText = {});
// Saves the text; on success clears modified and takes the saved file's
// stamp. Sets the status message. Asks nothing (the keys' save asks first
// about a file changed on disk, ChangedOnDisk).
bool SaveEditor(Editor& e);

// Reads one key (both codes of an extended key) and acts on it
// (editor_keys.cpp); the Escape question reads its answer here too.
void ProcessKey(Editor& e);
// Keeps the cursor inside the shown part of the text by scrolling.
void ScrollToCursor(Editor& e);

// Draws the status row and the text rows and puts the console cursor on the
// text cursor (editor_view.cpp).
void DrawEditor(const Editor& e);
// Writes a message on the status row in place of the key help.
void ShowStatusQuestion(const Editor& e, std::string_view question);

// Runs the editor on the named file until the user leaves it; a new file
// starts with newText (OpenEditor). The console's window, colours and
// screen are left as the editor had them.
void RunEditor(std::string_view name, std::string_view newText = {});

}  // namespace edit
