/*
 * Keeps one shared scene, stored by ShowInLook for the view's picture callback and redrawn by
 * PrintInLook as vectors at the page's size, until LeaveLook drops it.
 */
#include "graphing/modern_view.h"

#include <memory>

#include "graphing/modern_look.h"
#include "platform/graph.h"
#include "platform/graph_present.h"
#include "platform/printkit.h"

namespace graphing {

namespace {

std::shared_ptr<const PlotScene> shown;  // the scene of the view, in the modern look

}  // namespace

void ShowInLook(PlotScene scene) {
  if (graph.look != GraphLook::kModern || !gfx::GraphActive()) return;
  shown = std::make_shared<const PlotScene>(std::move(scene));
  std::shared_ptr<const PlotScene> drawn = shown;
  // The callback owns a reference of its own, so it can still render after shown is reset or
  // replaced; the status line is read afresh at each call.
  gfx::present::SetPictureSource([drawn](int width, int height) {
    return RenderModernRgba(*drawn, width, height, gfx::StatusLineText());
  });
}

bool PrintInLook() {
  if (!shown || !prn::PageIsOpen()) return false;
  const int type = prn::PagePrinterType();
  if (type != prn::kTypePdf && type != prn::kTypeSvg) return false;
  const prn::PageImage& img = prn::Page();
  // Both resolutions divide below, so zero must stop here; 2550 dots at 300 dpi give 612 points.
  if (img.dpiX <= 0 || img.dpiY <= 0) return false;
  // The page's size in points, 72 to the inch.
  const double width = 72.0 * img.width / img.dpiX, height = 72.0 * img.height / img.dpiY;
  prn::PagePrintJob(RenderModern(*shown, type == prn::kTypePdf ? PictureFormat::kPdf : PictureFormat::kSvg,
                                 width, height));
  return true;
}

void LeaveLook() { shown.reset(); }

bool ShownInModernLook() { return shown != nullptr; }

}  // namespace graphing
