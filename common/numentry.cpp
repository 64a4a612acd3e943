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
// Backspace removes the last one, Enter or a full field ends the text. With
// escapable, Escape ends the entry: escaped is set and the text is dropped.
std::string ReadFieldText(int maxChars, bool escapable, bool& escaped) {
  std::string text;
  escaped = false;
  while (static_cast<int>(text.size()) < maxChars) {
    const int key = con::ReadKey();
    if (key == con::key::kEnter) break;
    if (escapable && key == con::key::kEscape) {
      escaped = true;
      return {};
    }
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

// The entry loop shared by both result types and both forms. convert stores
// the converted value (0 on failure) and tells whether the text was a good
// entry. The escapable form gives false on Escape, with result as the
// caller gave it, and an empty optional answer takes the caller's value
// after a Bad Entry as well.
template <typename Result, typename Convert>
bool EnterField(int maxChars, bool required, Result& result, Convert convert, bool escapable) {
  // A field of no characters could never take an answer; one of more than
  // the field text's limit cannot be held.
  maxChars = std::clamp(maxChars, 1, kMaxNameLength);
  const int startX = con::WhereX();
  const int startY = con::WhereY();
  const Result given = result;
  for (;;) {
    bool escaped = false;
    const std::string text = ReadFieldText(maxChars, escapable, escaped);
    if (escaped) {
      result = given;
      return false;
    }
    if (text.empty() && !required) {
      if (escapable) result = given;
      return true;
    }
    if (convert(text, result)) return true;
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

namespace {

bool ConvertDouble(const std::string& text, double& r) { return num::DecimalToReal(text, r); }

bool ConvertReal48(const std::string& text, num::Real48& r) {
  long double value = 0.0L;
  const bool ok = num::DecimalToReal(text, value) && !num::Real48Overflows(value);
  r = num::Real48(ok ? value : 0.0L);
  return ok;
}

}  // namespace

void EnterNumber(int maxChars, bool required, double& result) {
  EnterField(maxChars, required, result, ConvertDouble, false);
}

void EnterNumber(int maxChars, bool required, num::Real48& result) {
  EnterField(maxChars, required, result, ConvertReal48, false);
}

bool EnterNumberOrEscape(int maxChars, bool required, double& result) {
  return EnterField(maxChars, required, result, ConvertDouble, true);
}

bool EnterNumberOrEscape(int maxChars, bool required, num::Real48& result) {
  return EnterField(maxChars, required, result, ConvertReal48, true);
}

}  // namespace common
