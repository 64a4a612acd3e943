#include "graphing/graph_export.h"

#include "graphing/ranges.h"
#include "platform/dosfs.h"
#include "platform/graph.h"
#include "platform/graph_png.h"
#include "platform/printkit.h"

namespace graphing {

namespace {

constexpr const char* kDataFileRefusal = "it is a data file of this graph";

bool IsDataFile(const std::string& path, const std::vector<std::string>& dataFiles) {
  for (const std::string& name : dataFiles)
    if (dos::SameHostFile(name, path)) return true;
  return false;
}

// The classic look: the frame of the open graphics screen, as a PNG.
bool WriteClassic(PictureFormat format, const std::string& path, std::string& reason) {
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
  return true;
}

bool WriteScenePicture(const PlotScene& scene, PictureFormat format, const std::string& path,
                       const std::vector<std::string>& dataFiles, std::string& reason) {
  if (IsDataFile(path, dataFiles)) {
    reason = kDataFileRefusal;
    return false;
  }
  const bool page = format != PictureFormat::kPng;
  const std::string bytes = RenderModern(scene, format, page ? kExportPageWidth : kExportWidth,
                                         page ? kExportPageHeight : kExportHeight);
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
    if (IsDataFile(path, dataFiles)) {
      reason = kDataFileRefusal;
      return false;
    }
    return WriteClassic(format, path, reason);
  }
  ComputeAxisRanges(setup);
  return WriteScenePicture(BuildDataScene(setup), format, path, dataFiles, reason);
}

bool WriteResultPicture(int kind, int count, double yTop, const Samples& samples, GraphLook look,
                        PictureFormat format, const std::string& path,
                        const std::vector<std::string>& dataFiles, std::string& reason) {
  if (look == GraphLook::kClassic) {
    if (IsDataFile(path, dataFiles)) {
      reason = kDataFileRefusal;
      return false;
    }
    return WriteClassic(format, path, reason);
  }
  return WriteScenePicture(BuildResultScene(kind, count, yTop, samples), format, path, dataFiles, reason);
}

}  // namespace graphing
