/*
 * Writes a graph to a picture file by one of two routes. The classic look saves the frame already
 * on the graphics screen, while the modern look builds a scene from the data and renders it in
 * memory. Either route checks the path before rendering or writing, and a failure comes back as
 * false with a reason.
 */
#include "graphing/graph_export.h"

#include "graphing/graphics.h"
#include "graphing/print_guard.h"
#include "graphing/ranges.h"
#include "platform/dosfs.h"
#include "platform/graph.h"
#include "platform/graph_png.h"
#include "platform/printkit.h"

namespace graphing {

namespace {

// The printed page's rule (print_guard.h): no data file of the graph,
// PRINTER.CFG, DEFFONT.GLF or program of the suite is replaced.
bool Refused(const std::string& path, const std::vector<std::string>& dataFiles, std::string& reason) {
  // An empty reason means the path is allowed, so any text the caller left in it is replaced.
  reason = PageRefusal({prn::Destination::Kind::File, path}, GraphFiles{dataFiles, ""}, PrinterFilesDirectory());
  return !reason.empty();
}

// The classic look: the frame of the open graphics screen, as a PNG.
bool WriteClassic(PictureFormat format, const std::string& path, std::string& reason) {
  // The format is tested before the screen, so a PDF request gets the format reason even when no
  // graphics screen is open.
  if (format != PictureFormat::kPng) {
    reason = "the classic look is written as PNG only";
    return false;
  }
  if (!gfx::GraphActive()) {
    reason = "the classic look needs the graphics screen";
    return false;
  }
  return gfx::png::WritePng(path, gfx::Frame(), gfx::GetBkColor(), &reason);
}

}  // namespace

bool ParsePictureFormat(const std::string& name, PictureFormat& format) {
  std::string lower = name;
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  if (lower == "png") format = PictureFormat::kPng;
  else if (lower == "pdf") format = PictureFormat::kPdf;
  else if (lower == "svg") format = PictureFormat::kSvg;
  else return false;
  // Reached only on a match; an unknown name leaves format as it was.
  return true;
}

bool WriteScenePicture(const PlotScene& scene, PictureFormat format, const std::string& path,
                       const std::vector<std::string>& dataFiles, std::string& reason) {
  if (Refused(path, dataFiles, reason)) return false;
  const bool page = format != PictureFormat::kPng;
  const std::string bytes = RenderModern(scene, format, page ? kExportPageWidth : kExportWidth,
                                         page ? kExportPageHeight : kExportHeight);
  // Stopping here keeps SendJob from replacing the target with an empty file.
  if (bytes.empty()) {
    reason = "the picture could not be drawn";
    return false;
  }
  // A file destination: written beside the target and renamed over it.
  return prn::SendJob({prn::Destination::Kind::File, path}, bytes, reason);
}

bool WriteGraphPicture(GraphSetup& setup, GraphLook look, PictureFormat format, const std::string& path,
                       const std::vector<std::string>& dataFiles, std::string& reason) {
  if (look == GraphLook::kClassic) {
    // WriteClassic does not check the path itself; the modern branch gets the check inside
    // WriteScenePicture.
    if (Refused(path, dataFiles, reason)) return false;
    return WriteClassic(format, path, reason);
  }
  // The ranges must be in setup before the scene is built from it.
  ComputeAxisRanges(setup);
  return WriteScenePicture(BuildDataScene(setup), format, path, dataFiles, reason);
}

bool WriteResultPicture(int kind, int count, double yTop, const Samples& samples, GraphLook look,
                        PictureFormat format, const std::string& path,
                        const std::vector<std::string>& dataFiles, std::string& reason) {
  // This branch ignores kind, count, yTop and samples: the file shows whatever the screen holds at
  // the call.
  if (look == GraphLook::kClassic) {
    if (Refused(path, dataFiles, reason)) return false;
    return WriteClassic(format, path, reason);
  }
  return WriteScenePicture(BuildResultScene(kind, count, yTop, samples), format, path, dataFiles, reason);
}

}  // namespace graphing
