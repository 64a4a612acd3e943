// The store dialogue: asks for an output file name, guards an existing file
// with an overwrite question, and asks again, saying why, when a file cannot
// be created.
#include <algorithm>
#include <span>
#include <string>

#include "common/limits.h"
#include "common/results.h"
#include "platform/console.h"

namespace common {

namespace {

bool IsRunFile(const std::string& name, std::span<const std::string> runFiles) {
  for (const std::string& file : runFiles)
    if (!file.empty() && dos::SameHostFile(name, file)) return true;
  return false;
}

void AskAgain() {
  con::GotoXY(5, 4);
  con::Write("Please reenter file name - ");
  // The name typed before would show through behind the new one.
  con::ClrEol();
}

// Why the last name could not be stored under, on the row above the
// prompts (empty: the row cleared); cut to the window's width.
constexpr int kReasonRow = 2;
void SayWhy(const std::string& why) {
  con::GotoXY(5, kReasonRow);
  con::ClrEol();
  const int room = con::WindowRight() - con::WindowLeft() + 1 - 5;
  con::Write(why.substr(0, static_cast<size_t>(std::max(room, 0))));
}

}  // namespace

bool StoreResultDialog(std::string_view firstPrompt, dos::TextFile& out, std::span<const std::string> runFiles) {
  con::ClrScr();
  con::GotoXY(5, 3);
  con::Write(firstPrompt);
  con::GotoXY(5, 4);
  con::Write("please enter file name - ");
  for (;;) {
    std::string name = con::ReadLine(kMaxNameLength);
    if (name.empty()) return false;
    SayWhy("");  // the reason a name before failed
    // A result never replaces the parameter file or a data file of its own run.
    if (IsRunFile(name, runFiles)) {
      con::GotoXY(5, 5);
      con::Write("That is a file of this run: enter another name");
      AskAgain();
      continue;
    }
    con::GotoXY(5, 5);
    con::ClrEol();

    dos::TextFile probe;
    if (dos::OpenRead(probe, name) == dos::kOk) {
      dos::Close(probe);
      con::GotoXY(5, 5);
      con::Write("Overwrite Existing File ? (Y/N)");
      bool yes = ReadYesNo();
      con::GotoXY(5, 5);
      con::Write(std::string(31, ' '));
      if (!yes) return false;
    }

    // The stored result replaces an old file only once it is whole
    // (CloseOutputFile): a failed write leaves the old file as it was.
    const int rc = dos::CreateReplacement(out, name);
    if (rc == dos::kOk) return true;
    SayWhy("Not stored: " + dos::CreateFailureReason(name, rc, out.hostError));
    AskAgain();
  }
}

}  // namespace common
