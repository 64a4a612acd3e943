// ANALYX's column data reader on any file: the scan of the header lines and
// columns, the sample stream read number by number and line by line, and the
// whole reading (ReadDataSetup, ReadSamples) with typed answers. The input is
// the file's bytes, then (after a byte 0xFF) the steps of the stream and the
// typed keys. The keys come from a small alphabet of digits, signs, Enter,
// Backspace, Escape and "R", so that a typed output file name never leaves
// the fuzzing folder. Lines of any length, tabs, comments and byte-order
// marks come with the file's bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "analysis/reader.h"
#include "analysis/sample_stream.h"
#include "analysis/state.h"
#include "fuzz_support.h"
#include "platform/dosfs.h"
#include "platform/key_codes.h"

namespace {

namespace hl = con::headless;
namespace key = con::key;

constexpr const char* kFile = "DATA.DAT";
constexpr int kMaxSteps = 20000;

// The stream: each control byte is one step, a number (even) or the rest of
// the line (odd); the stream's own promises are checked after every step.
void ReadStream(std::string_view steps) {
  dos::TextFile file;
  if (dos::OpenRead(file, kFile) != dos::kOk) return;
  analysis::SampleStream s;
  analysis::StartStream(s, file, 0);
  long lastLine = 0;
  bool ended = false;
  for (int i = 0; i < kMaxSteps; ++i) {
    const unsigned char step = steps.empty() ? 0 : static_cast<unsigned char>(steps[i % steps.size()]);
    if (step % 2 == 0) {
      long double v = 0.0L;
      const analysis::ReadResult r = analysis::NextNumber(s, v);
      if (ended && r != analysis::ReadResult::kEnd) std::abort();  // the end stays the end
      if (r == analysis::ReadResult::kEnd) ended = true;
      if (r == analysis::ReadResult::kNotNumber &&
          (s.badToken.empty() || s.badToken.find_first_of(" \t") != std::string::npos))
        std::abort();  // a bad token is one whole token
    } else {
      analysis::NextLine(s);
    }
    if (s.lineNumber < lastLine || s.pos > s.line.size()) std::abort();
    lastLine = s.lineNumber;
    if (analysis::StreamAtEnd(s) && ended) break;
  }
  dos::Close(file);
}

// The keys typed at the reader's questions.
hl::Script Answers(std::string_view bytes) {
  static constexpr std::string_view kAlphabet = "0123456789.-+eE rR";
  hl::Script keys;
  for (const char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    if (b % 8 == 0) {
      keys.push_back({key::kEnter});
    } else if (b % 8 == 1) {
      keys.push_back({key::kBackspace});
    } else if (b == 0xFE) {
      keys.push_back({key::kEscape});
    } else {
      keys.push_back({kAlphabet[b % kAlphabet.size()]});
    }
  }
  for (int i = 0; i < 12; ++i) keys.push_back({key::kEnter});  // every question ends
  return keys;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto parts = fuzzsupport::Split(fuzzsupport::View(data, size));
  const std::string_view text = parts.first, rest = parts.second;
  fuzzsupport::Put(kFile, text);
  const int function = rest.empty() ? analysis::kFourier : static_cast<unsigned char>(rest[0]) % 3;

  fuzzsupport::Run([&] {
    analysis::ResetAnalyx();
    dos::TextFile file;
    if (dos::OpenRead(file, kFile) != dos::kOk) return;
    const long tooLong = analysis::ScanDataFile(file);
    dos::Close(file);
    if (analysis::ax.headerLines < 0 || analysis::ax.columns < 0 || tooLong < 0) std::abort();
    // The columns are those of one line, which holds at least two characters
    // for each column after the first.
    if (text.size() + 1 < 2 * static_cast<size_t>(analysis::ax.columns)) std::abort();
  });

  fuzzsupport::Run([&] { ReadStream(rest); });

  fuzzsupport::Run(
      [&] {
        analysis::ResetAnalyx();
        analysis::ax.inputFileName = kFile;
        analysis::ax.squareRoot = function == analysis::kFourier;
        if (!analysis::ReadDataSetup(kFile, function)) return;
        if (analysis::ax.columns < 1) return;  // the menu reads nothing from such a file
        const bool read = analysis::ReadSamples(function);
        // A count typed lower than the samples read may be anything, down to
        // a negative one that ends the function with "** NO DATA **"; never
        // more than are read.
        if (analysis::ax.n > analysis::kMaxSamples) std::abort();
        if (read && (analysis::ax.n < 1 || analysis::ax.n > analysis::kMaxSamples)) std::abort();
      },
      Answers(rest));
  // A name may have been given; nothing is written before a function has its
  // results, and no temporary file is left.
  if (analysis::ax.outputOpen) std::abort();
  analysis::ResetAnalyx();
  return 0;
}
