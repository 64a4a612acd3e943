// Numeric field entry: reads the characters of a decimal number at the cursor,
// converts them on Enter or when the field is full, and on a text that does
// not convert drops the keys already waiting, shows "Bad Entry" at the
// field's start for 700 ms and asks again.
#include "common/limits.h"
#include "common/numentry.h"

#include <algorithm>
#include <string>

#include "platform/console.h"
#include "platform/key_codes.h"
#include "platform/numtext.h"

namespace common {

namespace {

constexpr int kBadEntryMs = 700;

bool IsNumberChar(int key) {
  return (key >= '0' && key <= '9') || key == '+' || key == '-' || key == '.' ||
         key == 'E' || key == 'e';
}

// Reads one field text (steps 2 and 3): accepted characters are echoed,
// Backspace removes the last one, Enter or a full field ends the text.
std::string ReadFieldText(int maxChars) {
  std::string text;
  while (static_cast<int>(text.size()) < maxChars) {
    const int key = con::ReadKey();
    if (key == con::key::kEnter) break;
    if (key == con::key::kBackspace) {
      if (!text.empty()) {
        text.pop_back();
        con::GotoXY(con::WhereX() - 1, con::WhereY());
        con::Write(' ');
        con::GotoXY(con::WhereX() - 1, con::WhereY());
      }
    } else if (IsNumberChar(key)) {
      const char c = static_cast<char>(key);
      text += c;
      con::Write(c);
    }
    // Any other key, and the 0 of an extended key, is ignored; the scan code
    // that follows is read as a key of its own.
  }
  return text;
}

// The entry loop shared by both result types. convert stores the converted
// value (0 on failure) and tells whether the text was a good entry.
template <typename Result, typename Convert>
void EnterField(int maxChars, bool required, Result& result, Convert convert) {
  // A field of no characters could never take an answer; one of more than
  // the field text's limit cannot be held.
  maxChars = std::clamp(maxChars, 1, kMaxNameLength);
  const int startX = con::WhereX();
  const int startY = con::WhereY();
  for (;;) {
    const std::string text = ReadFieldText(maxChars);
    if (text.empty() && !required) return;
    if (convert(text, result)) return;
    // The keys already waiting belong to the text that failed (the rest of
    // a paste): dropped, so that one bad paste gives one message. What is
    // typed while the message shows is the new try.
    while (con::KeyPressed()) con::ReadKey();
    con::GotoXY(startX, startY);
    con::Write("Bad Entry");
    con::Delay(kBadEntryMs);
    con::GotoXY(startX, startY);
    con::Write("         ");
    con::GotoXY(startX, startY);
  }
}

}  // namespace

void EnterNumber(int maxChars, bool required, double& result) {
  EnterField(maxChars, required, result, [](const std::string& text, double& r) {
    return num::DecimalToReal(text, r);
  });
}

void EnterNumber(int maxChars, bool required, num::Real48& result) {
  EnterField(maxChars, required, result, [](const std::string& text, num::Real48& r) {
    long double value = 0.0L;
    const bool ok = num::DecimalToReal(text, value) && !num::Real48Overflows(value);
    r = num::Real48(ok ? value : 0.0L);
    return ok;
  });
}

}  // namespace common
