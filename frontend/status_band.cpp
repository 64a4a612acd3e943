// The status band: checking-data band and its clearing.
#include "frontend/status_band.h"

#include "common/screen.h"
#include "frontend/windows.h"
#include "platform/console.h"

namespace frontend {

void ShowCheckingData() {
  common::SelectWindow(kMainWindows, kStatusBand);
  con::TextBackground(common::kRed);
  con::TextColor(common::kWhite);
  // ClrScr fills only the current window with the current background, so the band and its colours
  // must be set first.
  con::ClrScr();
  common::SelectWindow(kMainWindows, kStatusWindow);
  con::Write("     CHECKING DATA... ");
}

void ClearStatusArea() {
  common::SelectWindow(kMainWindows, kStatusBand);
  con::TextBackground(common::kBlack);
  con::TextColor(common::kWhite);
  con::ClrScr();
  // Set only after the clearing, so the band stays black and blue applies to what is drawn next.
  con::TextBackground(common::kBlue);
  common::SelectWindow(kMainWindows, kWholeScreen);
}

}  // namespace frontend
