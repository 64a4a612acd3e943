// The table from terminal key sequences to DOS key codes, and the decoder
// that splits a byte stream into keys.
#include "platform/console_keys.h"

#include <array>
#include <string>

#include "platform/cp437.h"
#include "platform/key_codes.h"

namespace con::keys {

namespace {

using namespace con::key;

// Bytes terminals send: ESC, which starts every sequence, and the two
// bytes of the Backspace key.
constexpr char kEsc = kEscape;
constexpr unsigned char kBsByte = kBackspace, kDelByte = kDelete;

// Final letter of CSI or SS3 sequences without a number (or with modifiers
// only): the scan code.
struct LetterKey {
  char final;
  int scan;
};
constexpr std::array<LetterKey, 9> kLetterKeys = {{
    {'A', kUp}, {'B', kDown}, {'C', kRight}, {'D', kLeft}, {'H', kHome}, {'F', kEnd},
    {'P', kF1}, {'Q', kF2}, {'R', kF3},
}};

// CSI n ~ (VT and rxvt forms): the scan code.
struct TildeKey {
  int number;
  int scan;
};
constexpr std::array<TildeKey, 11> kTildeKeys = {{
    {1, kHome}, {2, kIns}, {3, kDel}, {4, kEnd}, {5, kPgUp}, {6, kPgDn},
    {7, kHome}, {8, kEnd}, {11, kF1}, {12, kF2}, {13, kF3},
}};

// The Linux console's function keys: CSI [ A..C.
constexpr std::array<LetterKey, 3> kLinuxFunctionKeys = {{{'A', kF1}, {'B', kF2}, {'C', kF3}}};

int LetterScan(char final) {
  for (const auto& k : kLetterKeys) {
    if (k.final == final) return k.scan;
  }
  return -1;
}

int TildeScan(int number) {
  for (const auto& k : kTildeKeys) {
    if (k.number == number) return k.scan;
  }
  return -1;
}

void Extended(std::vector<int>& out, int scan) {
  out.push_back(0);
  out.push_back(scan);
}

// The fields of a CSI parameter string "27;5;13" or "97:65;5:1", each with
// its subfields (colon-separated); an empty field or subfield counts as 1.
// Empty when the string holds anything else (private markers such as "?" or
// ">": no key of ours).
using Fields = std::vector<std::vector<int>>;
Fields Parameters(std::string_view params) {
  Fields fields(1);
  int value = 0;
  bool any = false;
  auto end = [&] {
    fields.back().push_back(any ? value : 1);
    value = 0;
    any = false;
  };
  for (char c : params) {
    if (c >= '0' && c <= '9') {
      if (value < 100000) value = value * 10 + (c - '0');
      any = true;
    } else if (c == ':') {
      end();
    } else if (c == ';') {
      end();
      fields.emplace_back();
    } else {
      return {};
    }
  }
  end();
  return fields;
}

// The first subfield of each field: the numbers of the legacy forms.
std::vector<int> Numbers(const Fields& fields) {
  std::vector<int> numbers;
  for (const auto& f : fields) numbers.push_back(f.front());
  return numbers;
}

// The keys of the keyboard protocol's private-use numbers (CSI n u) that
// mean something to these programs: the keypad's own keys, reported apart
// from the main keys once the disambiguating mode is on. A character, or
// (with extended) a scan code. Other private-use numbers (F13 and beyond,
// media keys, the modifier keys themselves) are no keys of ours.
struct KeypadKey {
  int number;
  int code;
  bool extended;
};
constexpr std::array<KeypadKey, 28> kKeypadKeys = {{
    {57399, '0', false}, {57400, '1', false}, {57401, '2', false}, {57402, '3', false},
    {57403, '4', false}, {57404, '5', false}, {57405, '6', false}, {57406, '7', false},
    {57407, '8', false}, {57408, '9', false}, {57409, '.', false}, {57410, '/', false},
    {57411, '*', false}, {57412, '-', false}, {57413, '+', false}, {57414, kEnter, false},
    {57415, '=', false}, {57416, ',', false}, {57417, kLeft, true}, {57418, kRight, true},
    {57419, kUp, true},  {57420, kDown, true}, {57421, kPgUp, true}, {57422, kPgDn, true},
    {57423, kHome, true}, {57424, kEnd, true}, {57425, kIns, true}, {57426, kDel, true},
}};
constexpr int kPrivateUseFirst = 0xE000, kPrivateUseLast = 0xF8FF;

// A character typed (or pasted) beyond ASCII: its code page 437 byte; a
// byte of the control range comes marked as a glyph, so that a typed heart
// never acts as Ctrl-C, nor a typed note as Enter.
void TypedCharacter(std::vector<int>& out, char32_t u) {
  const int c = u == 0xFFFD ? -1 : cp437::FromUnicode(u);
  if (c < 0) {
    out.push_back(key::kUntypable);
  } else if (c < kSpace || c == kDelete) {
    out.push_back(key::kGlyph + c);
  } else {
    out.push_back(c);
  }
}

// A key reported with modifiers (modifyOtherKeys CSI 27;m;k~ or CSI k;m u):
// m - 1 holds shift 1, alt 2, ctrl 4 (and the lock keys above). An Alt-key
// is ignored, as the ESC-prefixed form is.
void ModifiedKey(std::vector<int>& out, int modifiers, int key) {
  const bool ctrl = ((modifiers - 1) & 4) != 0;
  const bool alt = ((modifiers - 1) & 2) != 0;
  if (alt) return;
  if (key >= kPrivateUseFirst && key <= kPrivateUseLast) {
    for (const auto& k : kKeypadKeys) {
      if (k.number != key) continue;
      if (k.extended) {
        Extended(out, k.code);
      } else if (k.code == kEnter) {
        out.push_back(ctrl ? kCtrlEnter : kEnter);
      } else {
        out.push_back(k.code);
      }
    }
    return;
  }
  if (key == kEnter) {
    out.push_back(ctrl ? kCtrlEnter : kEnter);
  } else if (key == kDelete || key == kBackspace) {
    out.push_back(kBackspace);
  } else if (ctrl && ((key >= 'a' && key <= 'z') || (key >= '@' && key <= '_'))) {
    out.push_back(key & 0x1F);
  } else if (key > 0 && key < 128) {
    out.push_back(key);
  } else if (key >= 128) {
    TypedCharacter(out, static_cast<char32_t>(key));
  }
}

// The key release of the keyboard protocol's event types (CSI k;m:3 u):
// only presses and repeats are keys.
constexpr int kKeyRelease = 3;

// Decodes a complete CSI sequence: params between "ESC [" and the final byte.
void CsiKey(std::vector<int>& out, std::string_view params, char final) {
  // The terminal's answers to the start-up queries.
  if (!params.empty() && params[0] == '?') {
    if (final == 'u') out.push_back(kKeyboardFlagsReport);
    if (final == 'c') out.push_back(kDeviceAttributesReport);
    if (final == 'S') {
      const std::vector<int> p = Numbers(Parameters(params.substr(1)));
      if (p.size() == 4 && p[0] == 2 && p[1] == 0 && p[2] > 0 && p[3] > 0) {
        out.push_back(kSixelGeometryReport);
        out.push_back(p[2]);
        out.push_back(p[3]);
      }
    }
    return;
  }
  const Fields fields = Parameters(params);
  if (fields.empty()) return;
  if (fields.size() >= 2 && fields[1].size() >= 2 && fields[1][1] == kKeyRelease) return;
  std::vector<int> p = Numbers(fields);
  if (final == '~') {
    if (p.size() == 3 && p[0] == kEscape) {  // CSI 27;m;k~
      ModifiedKey(out, p[1], p[2]);
      return;
    }
    int scan = TildeScan(p[0]);
    if (scan < 0) return;
    if (p.size() >= 2 && ((p[1] - 1) & 4) != 0) {
      if (scan == kHome) scan = kCtrlHome;
      if (scan == kEnd) scan = kCtrlEnd;
    }
    Extended(out, scan);
  } else if (final == '^') {  // rxvt's Ctrl forms
    if (p[0] == 7 || p[0] == 1) Extended(out, kCtrlHome);
    if (p[0] == 8 || p[0] == 4) Extended(out, kCtrlEnd);
  } else if (final == 'u') {
    ModifiedKey(out, p.size() >= 2 ? p[1] : 1, p[0]);
  } else {
    int scan = LetterScan(final);
    if (scan < 0) return;
    if (p.size() >= 2 && ((p[1] - 1) & 4) != 0) {
      if (scan == kHome) scan = kCtrlHome;
      if (scan == kEnd) scan = kCtrlEnd;
    }
    Extended(out, scan);
  }
}

bool SequenceStart(std::string_view bytes) {
  return bytes.size() >= 2 && bytes[0] == kEsc && (bytes[1] == '[' || bytes[1] == 'O');
}

// The length of the UTF-8 character at the front of bytes, 0 when it is not
// complete yet.
size_t CharacterLength(std::string_view bytes) {
  if (static_cast<unsigned char>(bytes[0]) < 0x80) return 1;
  char32_t u = 0;
  return cp437::DecodeUtf8(bytes, u);
}

// Tries to decode one escape sequence at the front of bytes (bytes[0] is
// ESC). Returns the bytes used, or 0 when the sequence is not complete yet.
size_t EscapeSequence(std::string_view bytes, std::vector<int>& out) {
  if (bytes.size() < 2) return 0;
  const char second = bytes[1];
  if (second == kEsc) {  // ESC ESC: the first is the Escape key
    out.push_back(key::kEscape);
    return 1;
  }
  if (second == 'O') {  // SS3: one letter follows
    if (bytes.size() < 3) return 0;
    int scan = LetterScan(bytes[2]);
    if (scan >= 0) Extended(out, scan);
    return 3;
  }
  if (second != '[') {  // ESC and a key in one: an Alt-key, ignored
    const size_t n = CharacterLength(bytes.substr(1));
    return n == 0 ? 0 : 1 + n;
  }
  if (bytes.size() < 3) return 0;
  if (bytes[2] == '[') {  // the Linux console's F1-F5: CSI [ letter
    if (bytes.size() < 4) return 0;
    for (const auto& k : kLinuxFunctionKeys) {
      if (k.final == bytes[3]) Extended(out, k.scan);
    }
    return 4;
  }
  // CSI: parameter bytes 0x30-0x3F, intermediate bytes 0x20-0x2F, a final
  // byte 0x40-0x7E. Anything else ends the sequence as unknown.
  size_t i = 2;
  while (i < bytes.size()) {
    const auto c = static_cast<unsigned char>(bytes[i]);
    if (c >= 0x40 && c <= 0x7E) {
      CsiKey(out, bytes.substr(2, i - 2), static_cast<char>(c));
      return i + 1;
    }
    if (c < 0x20 || c > 0x3F) return i;  // broken sequence: dropped
    if (i + 1 >= kMaxSequence) return i + 1;  // runs on and on: dropped
    ++i;
  }
  return 0;
}

}  // namespace

int RestWaitMs(std::string_view unused) {
  return SequenceStart(unused) ? kSequenceWaitMs : kLoneEscapeWaitMs;
}

size_t DecodeKeys(std::string_view bytes, bool final, std::vector<int>& out) {
  size_t used = 0;
  while (used < bytes.size()) {
    std::string_view rest = bytes.substr(used);
    const auto b = static_cast<unsigned char>(rest[0]);
    if (b == kEsc) {
      size_t n = EscapeSequence(rest, out);
      if (n == 0) {
        if (!final) break;
        // The wait is over: a lone ESC is the Escape key; a sequence or an
        // Alt-key cut short is dropped whole.
        if (rest.size() == 1) out.push_back(key::kEscape);
        n = rest.size();
      }
      used += n;
    } else if (b == kDelByte || b == kBsByte) {
      out.push_back(key::kBackspace);
      ++used;
    } else if (b < 0x80) {
      out.push_back(b);
      ++used;
    } else {
      char32_t u = 0;
      size_t n = cp437::DecodeUtf8(rest, u);
      if (n == 0) {
        if (!final) break;
        n = rest.size();  // a character cut short
        u = 0xFFFD;
      }
      TypedCharacter(out, u);
      used += n;
    }
  }
  return used;
}

std::vector<int> DecodeKeys(std::string_view bytes) {
  std::vector<int> out;
  DecodeKeys(bytes, true, out);
  return out;
}

}  // namespace con::keys
