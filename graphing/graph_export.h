// A graph written to a file in a look, without the graphics screen: the
// routine for a batch form (`--look modern|classic` with `--png`, `--pdf`
// or `--svg FILE`).
//
// WriteGraphPicture computes the setup's ranges (ComputeAxisRanges) and
// writes its data graph, WriteResultPicture the result graph of a
// transform or an autocorrelation (its axes from graph.resultAxes, as
// DrawResultGraph takes them), to path: in the modern look as a PNG of
// kExportWidth x kExportHeight pixels, or a PDF or SVG page of
// kExportPageWidth x kExportPageHeight points drawn as vectors with its
// texts as texts. The classic look is the 640 x 480 frame of the graphics
// screen: it is written as a PNG only, and only while the graphics screen
// is open with the graph drawn on it (its print goes through PRINTER.CFG).
//
// The file is written beside its target and renamed over it once whole; a
// path that the printed page's rule refuses (print_guard.h PageRefusal: one
// of dataFiles, the files the graph is drawn from, PRINTER.CFG or
// DEFFONT.GLF of the printer files directory, a program of the suite) is
// refused and nothing is written. False with the reason ("access denied",
// "it is a data file of this graph", "it is PRINTER.CFG", ...) when no file
// was written.
// On the program's one thread.
#pragma once

#include <string>
#include <vector>

#include "graphing/modern_look.h"
#include "graphing/plot.h"
#include "graphing/state.h"

namespace graphing {

constexpr int kExportWidth = 1280, kExportHeight = 960;
constexpr double kExportPageWidth = 648.0, kExportPageHeight = 486.0;  // 9 x 6.75 inches

// "png", "pdf" or "svg" (any case); false for any other text.
bool ParsePictureFormat(const std::string& name, PictureFormat& format);

bool WriteGraphPicture(GraphSetup& setup, GraphLook look, PictureFormat format, const std::string& path,
                       const std::vector<std::string>& dataFiles, std::string& reason);
bool WriteResultPicture(int kind, int count, double yTop, const Samples& samples, GraphLook look,
                        PictureFormat format, const std::string& path,
                        const std::vector<std::string>& dataFiles, std::string& reason);

// Writes a scene in the modern look (as WriteGraphPicture does).
bool WriteScenePicture(const PlotScene& scene, PictureFormat format, const std::string& path,
                       const std::vector<std::string>& dataFiles, std::string& reason);

}  // namespace graphing
