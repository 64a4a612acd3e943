// The headless console backend for tests: keys come from a script, time is a
// virtual clock (delays take no real time but advance the clock in order), and
// the screen is read back cell by cell.
//
// A script entry is one key code (an extended key is two entries, 0 and its
// scan code: use Ext); a typed symbol of the control range or a character
// outside code page 437 is key::kGlyph + its byte or key::kUntypable, which
// only ReadKeyOrGlyph gives, as on the terminal. An entry may say when it arrives on the virtual clock;
// until then KeyPressed is false and a ReadKey advances the clock to that time.
// A script that runs out while a routine waits for a key throws ScriptEnded,
// which the test sees as a failure with a clear message, never a hang: it is
// a std::runtime_error whose what() says where the script ran out, the clock,
// and the non-blank rows of the screen, so that a test framework that reports
// the exception shows them. A routine that polls KeyPressed gets the same:
// after a long run of polls without any delay the clock moves on to the next
// scripted key; with the script used up, a long run of polls, with or without
// delays between them, throws ScriptEnded. A Tone
// advances the clock by its length.
//
// A message that stays on the screen for a while (a Delay) is gone again by
// the time the routine returns; OnDelay lets a test look at the screen at the
// start of every Delay.
//
// Threads: the test's thread, which is the program's thread of control.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/console.h"
#include "platform/key_codes.h"

namespace con::headless {

struct Key {
  int code;
  int64_t at = -1;  // arrival time in virtual ms; -1: already waiting
};

// Thrown when the key script runs out; what() holds the explanation and the
// screen at that moment.
struct ScriptEnded : std::runtime_error {
  using std::runtime_error::runtime_error;
};

using Script = std::vector<Key>;

// Script builders: Text("abc") gives one entry per character, Ext(key::kUp)
// the two entries of an extended key (its scan code a con::key value of
// platform/key_codes.h, as are the codes given to Keys), AtTime(ms, ...)
// stamps the first entry with a time.
Script Text(std::string_view text);
Script Ext(int scan);
Script Keys(std::initializer_list<int> codes);
Script AtTime(int64_t ms, Script keys);
Script operator+(Script a, const Script& b);

// Switches the console to the headless backend with a fresh 80 x 25 screen
// (light grey on black), the clock at 0, the given key script and no delay
// hook.
void Start(Script script = {});
// Appends keys to the script of the running headless console.
void Feed(const Script& keys);
// True while the headless backend is active.
bool Active();
// Keys of the script not read yet.
size_t KeysLeft();

// Screen read-back, 1-based screen coordinates.
Cell At(int x, int y);
// Row y as code page 437 bytes (80 characters).
std::string Row(int y);
// Row y as UTF-8 text (for readable assertions).
std::string RowUtf8(int y);
// Characters x1..x2 of row y as code page 437 bytes.
std::string Text(int x, int y, int length);
// The whole screen as 25 UTF-8 lines joined with '\n' (for failure messages).
std::string Dump();

// Tones sounded so far: frequency and length, with the clock at their start.
struct ToneEvent {
  int hz;
  int ms;
  int64_t at;
};
const std::vector<ToneEvent>& Tones();

// Calls hook at the start of every Delay, with the clock at that moment and
// the length of the delay, before the clock moves on: the screen read-back
// calls show what stays on the screen during the delay. (Tones and waits for
// a later key do not call it.) An empty hook removes it; Start removes it too.
using DelayHook = std::function<void(int64_t clock, int ms)>;
void OnDelay(DelayHook hook);

// Where the cursor is in screen coordinates.
int CursorX();
int CursorY();

}  // namespace con::headless
