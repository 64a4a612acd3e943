// The DOS file system on a POSIX host.
//
// The programs speak DOS paths: drive letters, backslashes, names in upper
// case, and a "full path form" (C:\DIR\FILE.EXT). Drive C: is the host's root
// directory; "\" and "/" both separate components; the current drive is always
// C:, and another drive letter names no directory. Every lookup of an existing
// file or directory ignores case, component by component (an exact match
// first, else the first entry in name order that matches ignoring case), so
// the upper-case names the programs store open the host's lower-case files.
//
// Text files follow the DOS rules: a Ctrl-Z character ends a file, lines end
// with LF or CR LF on reading and with CR LF on writing. Failures carry the
// DOS error numbers below.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace dos {

// DOS I/O error numbers.
enum IoError : int {
  kOk = 0,
  kFileNotFound = 2,
  kPathNotFound = 3,
  kAccessDenied = 5,
  kDiskRead = 100,
  kDiskWrite = 101,
  kFileNotOpen = 103,
  kInvalidNumber = 106,
};

// The full path form of a name: "C:" + the absolute path with "." and ".."
// resolved, in upper case, with backslashes. A relative name is taken from
// the current directory. Wildcards are kept as they are. "C:" alone or a name
// ending in a separator keeps its final backslash. Another drive letter than
// C: keeps that letter (and names nothing on the host).
std::string FullPath(std::string_view name);

// The host path of a DOS name with every existing component matched ignoring
// case; the components that do not exist are kept as written. Empty when the
// name uses another drive than C:.
std::string HostPath(std::string_view name);

// The current directory in full path form, without a final backslash except
// at the root ("C:\").
std::string CurrentDir();
// Makes a directory current (DOS ChDir, drive included). Returns 0 or 3.
int ChangeDir(std::string_view name);
// Erases a file. Returns 0, 2 (no such file) or 5.
int Erase(std::string_view name);
// True when the name opens as a regular file for reading.
bool FileExists(std::string_view name);

// Directory enumeration with a DOS pattern (DOS FindFirst/FindNext).
enum Attr : uint8_t {
  kReadOnly = 0x01,
  kHidden = 0x02,
  kSystem = 0x04,
  kVolumeId = 0x08,
  kDirectory = 0x10,
  kArchive = 0x20,
  kAnyFile = 0x3F,
};

struct SearchRec {
  std::string name;  // the host name as it is (not upper-cased); shown names
                     // that are not code page 437 text use '?' (still open)
  uint8_t attr = 0;
  int64_t size = 0;
  // Enumeration state, owned by FindFirst/FindNext.
  void* handle = nullptr;
  std::string pattern;
  uint8_t wanted = 0;
  ~SearchRec();
};

// Matches a name against a DOS pattern, ignoring case: "*" matches any run of
// characters, "?" one character; a pattern ending in ".*" also matches names
// without a dot, so "*.*" matches every name.
bool MatchPattern(std::string_view pattern, std::string_view name);

// Starts an enumeration of the directory and pattern of the name (for example
// "C:\RUNS\*.DAT"); "." and ".." are left out. Entries whose attributes are
// not allowed by attr are skipped, as DOS does (plain and read-only files
// always match). Returns 0 with the first entry, or 18 (no more files) or 3.
int FindFirst(std::string_view path, uint8_t attr, SearchRec& rec);
int FindNext(SearchRec& rec);
void FindClose(SearchRec& rec);
constexpr int kNoMoreFiles = 18;

// A text file (DOS Text variable). All calls set IoResult of the file instead
// of ending the program; CheckIo ends it with the run-time error report.
struct TextFile {
  std::FILE* f = nullptr;
  std::string name;  // as given, for the error report
  bool writing = false;
  bool eof_seen = false;  // a Ctrl-Z was read
  TextFile() = default;
  TextFile(const TextFile&) = delete;
  TextFile& operator=(const TextFile&) = delete;
  ~TextFile();
};

// Opens for reading (Reset). Returns 0, 2, 3 or 5. A directory does not open.
int OpenRead(TextFile& t, std::string_view name);
// Creates or replaces for writing (Rewrite). Returns 0, 3 or 5. When a file of
// that name exists ignoring case, that file is replaced.
int Create(TextFile& t, std::string_view name);
void Close(TextFile& t);
// End-of-file: no more bytes, or the next byte is Ctrl-Z.
bool Eof(TextFile& t);
// Reads a line without its line end; only the first max characters are kept,
// the rest of the line is dropped. At the end of the file gives "".
std::string ReadLine(TextFile& t, size_t max = 80);
// Reads the rest of the current line and drops it (ReadLn without variables).
void SkipLine(TextFile& t);
// Reads a whole number from the stream (blanks, tabs and line ends skipped
// before it; the number ends at a blank, tab, line end or end of file).
// Returns 0 or kInvalidNumber; on a failure value is left as it was.
int ReadInteger(TextFile& t, long& value);
// Writes text; WriteLine adds CR LF. Returns 0 or kDiskWrite.
int WriteText(TextFile& t, std::string_view text);
int WriteLine(TextFile& t, std::string_view text = {});

// The run-time error report: restores the terminal, writes one line to
// standard error ("Runtime error 2: file not found: C:\...\PHI.DAT") and ends
// the program with the error number as its exit code (con::EndProgram).
[[noreturn]] void RunError(int code, std::string_view name);
// Calls RunError when code is not 0.
void CheckIo(int code, std::string_view name);
// The words of an error number ("file not found").
std::string_view ErrorText(int code);

}  // namespace dos
