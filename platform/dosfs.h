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
// Trailing blanks of a name are dropped, as DOS drops them, so "PHI.DAT  " (a
// hand-edited parameter file) names "PHI.DAT"; a name of blanks only is kept.
//
// Text files follow the DOS rules: a Ctrl-Z character ends a file, lines end
// with LF, CR LF or a CR alone on reading and with CR LF on writing. Failures
// carry the DOS error numbers below.
//
// Threads: the program's thread of control only. The list of replacements
// not yet closed (removed on the program's ways out) and the current folder
// are process-wide and unlocked; worker threads compute and never open,
// write or rename a file.
#pragma once

#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <string_view>

namespace dos {

// DOS I/O error numbers.
enum IoError : int {
  kOk = 0,
  kFileNotFound = 2,
  kPathNotFound = 3,
  kAccessDenied = 5,
  kNotEnoughMemory = 8,  // also: a child program that could not be started
  kDiskRead = 100,
  kDiskWrite = 101,
  kFileNotOpen = 103,
  kInvalidNumber = 106,
  kHeapOverflow = 203,  // memory ran out: the program ends (platform/memory_fault.h)
};

// The DOS error number of a failed host call (errno err) on the host path:
// a missing entry is 2 when its directory exists and 3 when not (2 when no
// path is given), a name that cannot be a
// path 3, a full disk or a file beyond its size limit 101, an I/O error 101
// when writing and 100 when reading, anything else 5.
int ErrorFromErrno(int err, const std::string& host, bool writing);

// The full path form of a name: "C:" + the absolute path with "." and ".."
// resolved (".." at the root stays at the root), in upper case (ASCII letters;
// other bytes as they are), with backslashes. A relative name ("RUNS\A.DAT",
// "C:A.DAT") is taken from the current directory. Wildcards are kept as they
// are. A name ending in a separator keeps its final backslash, and so do "C:"
// and the empty name, which both name the current directory as DOS does
// ("C:\HOME\ANNA\"). Another drive letter than C: keeps that letter, a relative
// name on it is taken from its root, and it names nothing on the host.
std::string FullPath(std::string_view name);

// The host path of a DOS name with every existing component matched ignoring
// case (exact match first, else the first match in byte order of the names);
// from the first component that does not exist on, the components are kept as
// written. "." and ".." are resolved on the name as written; a final separator
// is dropped ("C:\" gives "/"). Empty when the name uses another drive than C:.
std::string HostPath(std::string_view name);

// True when the current directory's path is longer than the host can name
// (PATH_MAX). A relative name then names no host file (HostPath gives "",
// as for another drive), so that nothing is read from or written to another
// folder in its place; RelativeToTooLongDir tells such a name.
bool CurrentDirTooLong();
bool RelativeToTooLongDir(std::string_view name);

// The current directory in full path form, without a final backslash except
// at the root ("C:\").
std::string CurrentDir();
// Makes a directory current (DOS ChDir, drive included). Returns 0 or 3.
int ChangeDir(std::string_view name);
// Erases a file. Returns 0, 2 (no such file), 3 (no such directory, or
// another drive) or 5 (a directory, or not allowed).
int Erase(std::string_view name);
// True when the name opens as a regular file for reading (OpenRead gives 0).
bool FileExists(std::string_view name);

// True when two names stand for the same host file, however they are
// spelled (case, "." and "..", "\" or "/", the drive C:, symbolic links to
// the file or to a folder on its way, hard links): the same host file
// identity (SameFileId) where both files exist; where a file does not exist
// yet, the same resolved folder and the same name ignoring case, as DOS
// names are. A name on another drive than C: is the same only as a name of
// the same full path form. An output that would replace one of a run's own
// files is refused with it, and so is a printed page that would replace a
// file it must not. Any thread.
bool SameHostFile(std::string_view a, std::string_view b);

// A host file's identity: the device (file system) it lies on and its
// inode there. An inode number alone repeats from one file system to the
// next, so both are compared.
struct HostFileId {
  uint64_t device = 0, inode = 0;
};
// True when two identities are the one file: the same device and the same
// inode. Any thread.
bool SameFileId(const HostFileId& a, const HostFileId& b);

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

// Attributes of a host entry: kDirectory for a directory (a link to one
// included), kHidden for a name starting with ".", kReadOnly when this process
// may not write it, kSystem for anything that is neither a regular file nor a
// directory (devices, pipes, sockets, broken links). No volume label exists.
struct SearchRec {
  std::string name;  // the host name as it is, byte for byte (not upper-cased);
                     // a screen that shows it maps the bytes it cannot show
  uint8_t attr = 0;
  int64_t size = 0;
  // Enumeration state, owned by FindFirst/FindNext (an open directory). A
  // record can be moved but not copied, since it owns that directory.
  void* handle = nullptr;
  std::string pattern;
  uint8_t wanted = 0;
  SearchRec() = default;
  SearchRec(const SearchRec&) = delete;
  SearchRec& operator=(const SearchRec&) = delete;
  SearchRec(SearchRec&& other) noexcept;
  SearchRec& operator=(SearchRec&& other) noexcept;
  ~SearchRec();
};

// Matches a name against a DOS pattern, ignoring case: "*" matches any run of
// characters, "?" one character; a pattern ending in ".*" also matches names
// without a dot, so "*.*" matches every name.
bool MatchPattern(std::string_view pattern, std::string_view name);

// Starts an enumeration of the directory and pattern of the name (for example
// "C:\RUNS\*.DAT"; the directory part is looked up ignoring case, a name
// without one lists the current directory); "." and ".." are left out. Entries
// whose attributes are not allowed by attr are skipped, as DOS does: plain and
// read-only files always match, hidden, system and directory entries only when
// attr holds that bit. The entries come in the order the host directory gives
// them. Returns 0 with the first entry, 18 (no more files; also for an empty
// pattern), or 3 (no such directory, another drive, or a directory that may
// not be read). After a result other than 0 the enumeration is closed.
int FindFirst(std::string_view path, uint8_t attr, SearchRec& rec);
// The next entry: 0, or 18 at the end (or on a read error, which ends the list).
int FindNext(SearchRec& rec);
// Ends an enumeration early (the destructor also does it). Safe to repeat.
void FindClose(SearchRec& rec);
constexpr int kNoMoreFiles = 18;

// A text file (DOS Text variable). No call ends the program: each failure is
// returned or kept in io (DOS IoResult); CheckIo ends it with the run-time
// error report.
struct TextFile {
  std::FILE* f = nullptr;
  std::string name;  // as given, for the error report
  bool writing = false;
  bool eof_seen = false;  // a Ctrl-Z was read
  bool lineEnded = true;  // the last ReadLine stopped at a line end, not at the
                          // end of the file (a file cut short ends without one)
  int io = 0;             // the last failure of a call on this file, 0 if none
  int hostError = 0;      // the host's error (errno) behind the last failed creation,
                          // write or commit of a replacement, 0 if none: a caller says
                          // why from it
  // A file being replaced (CreateReplacement): the temporary file written in
  // the target's folder and the host file it replaces on Close.
  std::string tempPath;
  std::string targetPath;
  TextFile() = default;
  TextFile(const TextFile&) = delete;
  TextFile& operator=(const TextFile&) = delete;
  ~TextFile();
};

// Opens for reading (Reset); a file already open in t is closed first.
// Returns 0, 2 (no such file, or an empty name), 3 (no such directory, or
// another drive) or 5 (not allowed). Only a regular file opens: a directory,
// device or pipe gives 5 (a pipe would block the program).
int OpenRead(TextFile& t, std::string_view name);
// Creates or replaces for writing (Rewrite) without touching the old file
// until the new text is whole: the text goes to a temporary file in the same
// folder (a hidden name, ".NAME.XXXXXX", NAME cut to its front where the whole
// would pass the host's 255 bytes), and Close puts it in the old file's place
// with one rename. This is the only way the file layer writes a file.
// When a file of that name exists ignoring case, that file is replaced;
// otherwise the new file has the last component as written. A name holding
// "*" or "?" (a pattern) gives 3 and creates nothing. A link is
// followed to the file it names, which is the one replaced; the new file
// keeps the old one's permissions (a new one gets the usual ones). A file
// without any write permission, or one this process may not write, is not
// replaced (5), although its folder would allow the rename. Returns 0, 3, 5
// or 101 (the temporary file cannot be made on a full disk).
int CreateReplacement(TextFile& t, std::string_view name);
// The host file that a replacement of the DOS name writes: the file of that
// name found ignoring case, or, when that is a symbolic link, the file the
// link names.
std::string ReplacementTarget(std::string_view name);
// Replaces the file of the name by the bytes as they are, through a
// replacement (CreateReplacement, the bytes, Close): the old file stays
// whole unless all of the new one is on the disk. Returns 0 or the DOS
// number; hostError gets the host's error (errno) behind a failure, so that
// a caller can say why (EISDIR for a directory, EACCES for a file without
// write permission, ENOSPC for a full disk ...).
int ReplaceWith(std::string_view name, std::string_view bytes, int& hostError);
// Ends a replacement without using it: the temporary file is removed and the
// old file stays as it was. Nothing happens to a file that is no replacement.
void DiscardReplacement(TextFile& t);
// Close's step for a replacement: write out, force to the disk, rename (or
// remove the temporary file after a failure). Returns 0 or the DOS number;
// after a failure the file's hostError holds the host error of the step that
// failed (EIO when an earlier write had failed). A failed CreateReplacement
// leaves it so too.
int CommitReplacement(TextFile& t);

// Puts several replacements in place together, all of them or none (a set
// of files that belong together, such as a measurement file and the true
// states it was drawn from): each is written out and forced to the disk
// first; only when every one is whole are they renamed over their targets,
// one after the other, each old file kept aside (swapped with the temporary
// name where the file system can, else a hard link) until all stand; a
// rename that fails puts back the ones renamed before it (the old file, or
// no file where there was none). Returns 0, or the DOS number of the first
// that failed, whose index goes to failed (files.size() when none failed)
// and whose io keeps the number, its hostError the host error. No
// temporary file is left either way. A member that is no replacement is
// closed as Close closes it. On a file system that can neither swap names
// nor make hard links, a group with an old file is refused whole (5). While
// the renames run, the calling thread holds back the signals that could end
// the program (they arrive once all stand), so that no end signal leaves the
// group half new.
int CommitReplacements(std::span<TextFile* const> files, size_t& failed);

// Removes the temporary files of the replacements not yet closed, leaving
// their old files as they were, and the files noted with NoteTemporaryFile.
// The program's ways out call it (the normal exit, the exit after a run-time
// error, the end and crash signals), so that no temporary file outlives the
// program. Uses only unlink(2), so that signal handlers call it.
void RemoveUnfinishedReplacements();
// Notes a file the program made for a while only (the parameter file of a
// processor run), to be removed by RemoveUnfinishedReplacements on any way
// out; ForgetTemporaryFile takes it off again once the program has removed
// it itself. The file is noted under its host path at the time of the call.
// Main thread only.
void NoteTemporaryFile(std::string_view name);
void ForgetTemporaryFile(std::string_view name);

// Closes the file. Returns 0, or 101 when buffered text could not be written.
// A replacement (CreateReplacement) is written out, forced to the disk and
// renamed over the old file; when any write of it failed (on a full disk, an
// I/O error) the temporary file is removed instead, the old file stays whole
// and 101 is returned.
int Close(TextFile& t);
// The last failure kept on the file (DOS IoResult), which is then cleared.
int IoResult(TextFile& t);
// End-of-file: no more bytes, or the next byte is Ctrl-Z (which ends the file
// wherever it stands). True for a file that is not open for reading.
bool Eof(TextFile& t);
// Reads a line without its line end (LF, CR LF, or a CR alone); only the
// first max characters are kept, the rest of the line is dropped. At the end
// of the file gives "".
std::string ReadLine(TextFile& t, size_t max = 80);
// ReadLine that also tells whether the cut lost anything: lost is true when a
// character other than a blank or tab stood beyond the first max characters
// and before the line's first stop character (a data file's value line may
// run on past max in its ":" index part, which no reader looks at).
std::string ReadLine(TextFile& t, size_t max, char stop, bool& lost);
// Reads the rest of the current line and drops it (ReadLn without variables).
void SkipLine(TextFile& t);
// Reads a whole number from the stream: blanks, tabs and line ends are skipped
// before it; the number is an optional sign and digits and ends at a blank,
// tab, line end or end of file, which is left unread. Returns 0, or
// kInvalidNumber for anything else (a token such as "2X" or "ABC", a number
// out of range, or the end of the file before any number); on a failure value
// is left as it was. A file not open for reading gives kFileNotOpen.
int ReadInteger(TextFile& t, long& value);
// Writes text; WriteLine adds CR LF. Returns 0, kDiskWrite, or kFileNotOpen
// for a file not open for writing.
int WriteText(TextFile& t, std::string_view text);
int WriteLine(TextFile& t, std::string_view text = {});

// The run-time error report: restores the terminal, writes one line to
// standard error ("Runtime error 2: file not found: C:\...\PHI.DAT", the name
// in full path form; without ": name" when the name is empty) and ends the
// program with the error number as its exit code (con::EndProgram). A
// relative name under a current directory whose path is too long is said as
// written, with the reason: "Runtime error 3: path not found: COVWALK.PRM
// (the current folder's path is too long: more than 4095 bytes)".
[[noreturn]] void RunError(int code, std::string_view name);
// Calls RunError when code is not 0.
void CheckIo(int code, std::string_view name);
// Why a file of the name cannot be created or replaced, in words for the
// user, from the DOS number and the host error (errno) that the creation
// (CreateReplacement, ReplaceWith) gave: "there is no drive D:", "the name
// holds * or ?", "the folder does not exist", "the name is too long (at most
// 255 bytes)", "the current folder's path is too long: more than 4095
// bytes", "the folder may not be written", "the file is read-only", "that
// is a folder", "the disk is full" ...; the words of the number when the
// host says nothing more.
std::string CreateFailureReason(std::string_view name, int code, int hostError);

// The words of an error number: 2 "file not found", 3 "path not found",
// 5 "access denied", 100 "disk read error", 101 "disk write error",
// 103 "file not open", 106 "invalid numeric format", others "I/O error".
std::string_view ErrorText(int code);

}  // namespace dos
