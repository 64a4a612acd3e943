// DOS text files on the host: Reset, Rewrite, ReadLn, Read of an integer,
// Write and WriteLn, and Eof.
//
// The DOS rules kept here: a Ctrl-Z character ends a file wherever it stands;
// a line ends at LF, at CR LF (one line end) or at a CR alone (the line end of
// files from older Macintosh programs, which would otherwise read as one
// line); lines are written with CR LF; a read line longer than its room is cut
// and the rest of the line dropped.
// Reading goes one byte at a time through the stdio buffer, so binary content
// and very long lines cost no more than their length.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <string>

#include "platform/dosfs.h"

namespace dos {

namespace {

constexpr int kCtrlZ = 0x1A;

// The DOS number of a failed open of a host path: a missing file is 2 when
// its directory exists and 3 when it does not.

int Fail(TextFile& t, int code) {
  t.io = code;
  return code;
}

// Opens the host file on a descriptor and checks that it is a regular file;
// a directory, device or pipe gives 5.
int OpenHost(TextFile& t, const std::string& host, int flags, const char* mode) {
  int fd = open(host.c_str(), flags | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
  if (fd < 0) return Fail(t, ErrorFromErrno(errno, host, false));
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    return Fail(t, kAccessDenied);
  }
  int fl = fcntl(fd, F_GETFL);
  if (fl != -1) fcntl(fd, F_SETFL, fl & ~O_NONBLOCK);
  t.f = fdopen(fd, mode);
  if (t.f == nullptr) {
    close(fd);
    return Fail(t, kAccessDenied);
  }
  return kOk;
}

bool Reading(const TextFile& t) { return t.f != nullptr && !t.writing; }

// The next byte, or EOF at the end of the file or at a Ctrl-Z.
int Next(TextFile& t) {
  if (t.eof_seen) return EOF;
  int c = getc(t.f);
  if (c == kCtrlZ) {
    t.eof_seen = true;
    return EOF;
  }
  if (c == EOF && ferror(t.f)) t.io = kDiskRead;
  return c;
}

// The next byte without taking it; a Ctrl-Z shows as EOF.
int Peek(TextFile& t) {
  if (t.eof_seen) return EOF;
  int c = getc(t.f);
  if (c == EOF) {
    if (ferror(t.f)) t.io = kDiskRead;
    return EOF;
  }
  ungetc(c, t.f);
  return c == kCtrlZ ? EOF : c;
}

bool IsBlank(int c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// A whole number: an optional sign and at least one digit, within range.
bool ParseInteger(const std::string& token, long& value) {
  size_t i = 0;
  bool negative = false;
  if (i < token.size() && (token[i] == '+' || token[i] == '-')) negative = token[i++] == '-';
  if (i == token.size()) return false;
  long v = 0;
  for (; i < token.size(); ++i) {
    char c = token[i];
    if (c < '0' || c > '9') return false;
    int digit = c - '0';
    // Accumulate on the negative side, which holds one more value.
    if (v < (LONG_MIN + digit) / 10) return false;
    v = v * 10 - digit;
  }
  if (!negative) {
    if (v == LONG_MIN) return false;
    v = -v;
  }
  value = v;
  return true;
}

}  // namespace

// A replacement that was never closed is dropped: only a Close makes it the
// file.
TextFile::~TextFile() {
  DiscardReplacement(*this);
  Close(*this);
}

int OpenRead(TextFile& t, std::string_view name) {
  Close(t);
  t.name = std::string(name);
  t.io = 0;
  if (name.empty()) return Fail(t, kFileNotFound);
  std::string host = HostPath(name);
  if (host.empty()) return Fail(t, kPathNotFound);  // another drive
  return OpenHost(t, host, O_RDONLY, "rb");
}

int Close(TextFile& t) {
  if (!t.tempPath.empty()) return CommitReplacement(t);
  int r = kOk;
  if (t.f != nullptr) {
    if (std::fclose(t.f) != 0 && t.writing) r = Fail(t, kDiskWrite);
  }
  t.f = nullptr;
  t.writing = false;
  t.eof_seen = false;
  t.lineEnded = true;
  return r;
}

int IoResult(TextFile& t) {
  int r = t.io;
  t.io = 0;
  return r;
}

bool Eof(TextFile& t) {
  if (!Reading(t)) return true;
  return Peek(t) == EOF;
}

namespace {

// Takes the line end that c starts, when it is one: LF, CR LF or a CR alone.
bool TakeLineEnd(TextFile& t, int c) {
  if (c == '\n') return true;
  if (c != '\r') return false;
  if (Peek(t) == '\n') Next(t);
  return true;
}

bool IsBlankOrTab(int c) { return c == ' ' || c == '\t'; }

// Reads a line; characters beyond max are dropped. lost tells whether one of
// them was other than a blank or tab and stood before the line's first stop
// character (stop 0: no stop character).
std::string ReadCutLine(TextFile& t, size_t max, char stop, bool& lost) {
  std::string line;
  lost = false;
  if (!Reading(t)) {
    t.io = kFileNotOpen;
    return line;
  }
  bool stopped = false;  // the stop character has been met
  t.lineEnded = false;
  for (;;) {
    int c = Next(t);
    if (c == EOF) break;
    if (TakeLineEnd(t, c)) {
      t.lineEnded = true;
      break;
    }
    if (stop != 0 && c == static_cast<unsigned char>(stop)) stopped = true;
    if (line.size() < max) {
      line += static_cast<char>(c);
    } else if (!stopped && !IsBlankOrTab(c)) {
      lost = true;
    }
  }
  return line;
}

}  // namespace

std::string ReadLine(TextFile& t, size_t max) {
  bool lost = false;
  return ReadCutLine(t, max, 0, lost);
}

std::string ReadLine(TextFile& t, size_t max, char stop, bool& lost) {
  return ReadCutLine(t, max, stop, lost);
}

void SkipLine(TextFile& t) {
  if (!Reading(t)) {
    t.io = kFileNotOpen;
    return;
  }
  for (;;) {
    int c = Next(t);
    if (c == EOF || TakeLineEnd(t, c)) return;
  }
}

int ReadInteger(TextFile& t, long& value) {
  if (!Reading(t)) return Fail(t, kFileNotOpen);
  int c = Next(t);
  while (IsBlank(c)) c = Next(t);
  if (c == EOF) return Fail(t, t.io == kDiskRead ? kDiskRead : kInvalidNumber);
  // The token runs to the next blank, tab, line end or the end of the file,
  // which stays unread. Only its start is kept: a longer one is no number.
  constexpr size_t kKeep = 32;
  std::string token(1, static_cast<char>(c));
  bool tooLong = false;
  while ((c = Peek(t)) != EOF && !IsBlank(c)) {
    Next(t);
    if (token.size() < kKeep) token += static_cast<char>(c);
    else tooLong = true;
  }
  if (tooLong || !ParseInteger(token, value)) return Fail(t, kInvalidNumber);
  return kOk;
}

int WriteText(TextFile& t, std::string_view text) {
  if (t.f == nullptr || !t.writing) return Fail(t, kFileNotOpen);
  if (!text.empty() && std::fwrite(text.data(), 1, text.size(), t.f) != text.size()) {
    t.hostError = errno != 0 ? errno : EIO;
    return Fail(t, kDiskWrite);
  }
  return kOk;
}

int WriteLine(TextFile& t, std::string_view text) {
  int r = WriteText(t, text);
  if (r != kOk) return r;
  return WriteText(t, "\r\n");
}

}  // namespace dos
