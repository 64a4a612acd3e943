// The paged result list: one entry per line, a two-line prompt once the page
// is full, and a list that runs round until Escape.
#include "common/results.h"
#include "platform/console.h"
#include "platform/key_codes.h"

namespace common {

namespace {

// Reads keys until one of the two wanted ones; both codes of an extended key
// are passed over, so that its scan code never counts as a character.
int ReadOneOf(int a, int b) {
  for (;;) {
    int key = con::ReadKey();
    if (key == con::key::kExtended) {
      con::ReadKey();
      continue;
    }
    if (key == a || key == b) return key;
  }
}

}  // namespace

void ShowResultList(const std::vector<std::string>& entries, int pageSize, int endRow) {
  long count = 0;
  bool paged = false;
  bool stop = false;
  while (!stop) {
    for (size_t k = 0; k < entries.size() && !stop; ++k) {
      ++count;
      if (count > pageSize) {
        paged = true;
        con::WriteLn("[SPACE BAR] to scroll");
        con::Write("[ESC] to exit");
        con::GotoXY(1, con::WhereY() - 1);
        if (ReadOneOf(' ', con::key::kEscape) == con::key::kEscape) stop = true;
      }
      // The entry overwrites the prompt line; the window scrolls at its bottom.
      con::WriteLn(entries[k]);
    }
    if (!stop && !paged) {
      con::GotoXY(1, endRow);
      con::Write("[ESC] to exit");
      ReadOneOf(con::key::kEscape, con::key::kEscape);
      stop = true;
    }
    // Paged and scrolled past the end: the list starts again, count running on.
  }
}

}  // namespace common
