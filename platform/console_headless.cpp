// The headless backend: keys from a script on a virtual clock, tones
// recorded, the screen read back by tests. Nothing here waits in real time.
//
// A routine that polls KeyPressed without delays would spin for ever on a
// virtual clock, so polls are counted: while a scripted key is due later, a
// long run of polls with the clock standing still moves the clock to the
// key's arrival (real time would have passed meanwhile); with the script used
// up, a very long run of polls, with or without delays between them, ends the
// test with ScriptEnded. The backend's state is the console record's
// `headless` part.
#include <utility>

#include "platform/console_screen.h"
#include "platform/console_state.h"
#include "platform/console_view.h"
#include "platform/cp437.h"
#include "platform/headless.h"

namespace con::headless {

namespace {

constexpr long kPollsBeforeTimeJump = 1000;
constexpr long kPollsBeforeGivingUp = 1000000;

using detail::console;

// The exception explains itself: where the script ran out, the clock, and
// every non-blank row of the screen with its number.
[[noreturn]] void EndOfScript(const char* where) {
  std::string text = std::string("headless console: the key script ran out while ") + where +
                     " (clock at " + std::to_string(console.headless.clock) + " ms); the screen:";
  bool blank = true;
  for (int y = 1; y <= kRows; ++y) {
    std::string row = RowUtf8(y);
    row.erase(row.find_last_not_of(' ') + 1);
    if (row.empty()) continue;
    blank = false;
    text += "\n" + std::string(y < 10 ? " " : "") + std::to_string(y) + "|" + row;
  }
  if (blank) text += " (blank)";
  throw ScriptEnded(text);
}

}  // namespace

Script Text(std::string_view text) {
  Script keys;
  for (char c : text) keys.push_back(Key{static_cast<unsigned char>(c)});
  return keys;
}

Script Ext(int scan) { return Script{Key{key::kExtended}, Key{scan}}; }

Script Keys(std::initializer_list<int> codes) {
  Script keys;
  for (int c : codes) keys.push_back(Key{c});
  return keys;
}

Script AtTime(int64_t ms, Script keys) {
  if (!keys.empty()) keys.front().at = ms;
  return keys;
}

Script operator+(Script a, const Script& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

void Start(Script script) {
  auto& s = console.headless;
  s.script.assign(script.begin(), script.end());
  s.clock = 0;
  s.tones.clear();
  s.idlePolls = 0;
  s.onDelay = nullptr;
  ResetScreen();
  detail::ActiveBackend() = detail::Backend::kHeadless;
}

void Feed(const Script& keys) {
  auto& s = console.headless;
  s.script.insert(s.script.end(), keys.begin(), keys.end());
  s.idlePolls = 0;
}

bool Active() { return detail::ActiveBackend() == detail::Backend::kHeadless; }

size_t KeysLeft() { return console.headless.script.size(); }

Cell At(int x, int y) { return CellAt(x, y); }

std::string Row(int y) { return Text(1, y, kColumns); }

std::string RowUtf8(int y) { return cp437::ToUtf8(Row(y)); }

std::string Text(int x, int y, int length) {
  std::string text;
  for (int i = 0; i < length && x + i <= kColumns; ++i) {
    text.push_back(static_cast<char>(CellAt(x + i, y).ch));
  }
  return text;
}

std::string Dump() {
  std::string all;
  for (int y = 1; y <= kRows; ++y) {
    if (y > 1) all.push_back('\n');
    all += RowUtf8(y);
  }
  return all;
}

const std::vector<ToneEvent>& Tones() { return console.headless.tones; }

void OnDelay(DelayHook hook) { console.headless.onDelay = std::move(hook); }

int CursorX() { return console.screen.cursorX; }
int CursorY() { return console.screen.cursorY; }

}  // namespace con::headless

namespace con::detail {

bool HeadlessKeyPressed() {
  if (view::Presenter present = view::ActivePresenter()) present();
  auto& s = console.headless;
  // A typed glyph that is due is passed over, as ReadKey would skip it.
  while (!s.script.empty() && GlyphOnly(s.script.front().code) &&
         s.script.front().at <= s.clock) {
    s.script.pop_front();
  }
  if (!s.script.empty()) {
    const auto& next = s.script.front();
    if (next.at <= s.clock) {
      s.idlePolls = 0;
      return true;
    }
    if (++s.idlePolls >= headless::kPollsBeforeTimeJump) {
      s.clock = next.at;
      s.idlePolls = 0;
    }
    return false;
  }
  if (++s.idlePolls >= headless::kPollsBeforeGivingUp) {
    s.idlePolls = 0;
    headless::EndOfScript("a routine kept asking for a key with no time passing");
  }
  return false;
}

void HeadlessDropTypedKeys() {
  auto& s = console.headless;
  while (!s.script.empty() && s.script.front().at >= 0 && s.script.front().at <= s.clock) s.script.pop_front();
}

int HeadlessReadKey(bool glyphs) {
  if (view::Presenter present = view::ActivePresenter()) present();
  auto& s = console.headless;
  s.idlePolls = 0;
  for (;;) {
    if (s.script.empty()) headless::EndOfScript("a routine waited for a key");
    headless::Key key = s.script.front();
    s.script.pop_front();
    if (key.at > s.clock) s.clock = key.at;
    if (glyphs || !GlyphOnly(key.code)) return key.code;
  }
}

namespace {

// Time passing ends a run of polls while a key is still to come. With the
// script used up it does not: a routine that waits for a key with delays
// between its polls would otherwise run for ever.
void AdvanceClock(int ms) {
  auto& s = console.headless;
  s.clock += ms;
  if (!s.script.empty()) s.idlePolls = 0;
}

}  // namespace

void HeadlessDelay(int ms) {
  // A copy, so that a hook may replace itself.
  auto& s = console.headless;
  if (headless::DelayHook hook = s.onDelay) hook(s.clock, ms);
  AdvanceClock(ms);
}

void HeadlessTone(int hz, int ms) {
  auto& s = console.headless;
  s.tones.push_back(headless::ToneEvent{hz, ms, s.clock});
  AdvanceClock(ms);
}

int64_t HeadlessClock() { return console.headless.clock; }

}  // namespace con::detail
