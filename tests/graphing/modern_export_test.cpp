// The modern look written to files for a batch form: a PDF of vector paths
// with its texts as text (read back with poppler's tools), an SVG that
// parses and names its title (Python's XML parser), a PNG of the export's
// size, and no data file of the graph replaced.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphing/graph_export.h"
#include "graphing/graphics.h"
#include "modern_fixture.h"
#include "support/temp_dir.h"

namespace graphing {
namespace {

using namespace testing_modern;

// Writes the setup's picture in the modern look from a child: "ok" or why not.
std::string WriteInChild(GraphSetup& s, PictureFormat format, const std::string& path) {
  return InChild([&] {
    std::string reason;
    return WriteGraphPicture(s, GraphLook::kModern, format, path, {}, reason) ? std::string("ok") : reason;
  });
}

GraphSetup TitledGraph() {
  std::vector<double> x, y;
  for (int i = 0; i <= 40; ++i) {
    x.push_back(i * 0.25);
    y.push_back(std::sin(i * 0.25));
  }
  GraphSetup s = OneCurve(x, y, "sine");
  s.titleLine1 = "Error inside its band";
  s.titleLine2 = "run 7";
  s.xAxisLabel = "time (s)";
  s.yAxisLabel = "error (m)";
  return s;
}

// The PDF: a page drawn as vectors (no image at all) whose texts are texts.
TEST(ModernExport, PdfHoldsPathsAndItsTextsAsText) {
  testsupport::TempDir dir;
  GraphSetup s = TitledGraph();
  const std::string path = dir.Host() + "/graph.pdf";
  ASSERT_EQ(WriteInChild(s, PictureFormat::kPdf, path), "ok");
  const std::string text = Output("pdftotext -layout '" + path + "' - 2>&1");
  for (const char* t : {"Error inside its band", "run 7", "time (s)", "sine"}) EXPECT_NE(text.find(t), std::string::npos) << t << "\n" << text;
  // pdfimages lists its two header lines and no image.
  const std::string images = Output("pdfimages -list '" + path + "' 2>&1");
  int lines = 0;
  for (char c : images) lines += c == '\n';
  EXPECT_EQ(lines, 2) << images;
  // The curve's 41 points are path operators of the page: its drawing
  // through poppler's SVG output is made of paths.
  const std::string svg = Output("pdftocairo -svg '" + path + "' - 2>/dev/null");
  EXPECT_NE(svg.find("<path"), std::string::npos);
  EXPECT_EQ(svg.find("<image"), std::string::npos);
  const std::string info = Output("pdfinfo '" + path + "' 2>&1");
  EXPECT_NE(info.find("Error inside its band run 7"), std::string::npos) << info;
  EXPECT_NE(info.find("648 x 486 pts"), std::string::npos) << info;
}

// The SVG parses as XML, is an svg document and names its title.
TEST(ModernExport, SvgParsesAndHoldsTheTitle) {
  testsupport::TempDir dir;
  GraphSetup s = TitledGraph();
  const std::string path = dir.Host() + "/graph.svg";
  ASSERT_EQ(WriteInChild(s, PictureFormat::kSvg, path), "ok");
  const std::string out = Output(
      "python3 -c \"import sys, xml.etree.ElementTree as E; r = E.parse(sys.argv[1]).getroot(); "
      "ns = '{http://www.w3.org/2000/svg}'; print(r.tag == ns + 'svg', r.find(ns + 'title').text, "
      "len(r.findall('.//' + ns + 'path')) > 10)\" '" + path + "' 2>&1");
  EXPECT_EQ(out, "True Error inside its band run 7 True\n");
}

// A PNG of the export's size; a data file of the graph is never replaced.
TEST(ModernExport, PngOfItsSizeAndNoDataFileReplaced) {
  testsupport::TempDir dir;
  GraphSetup s = TitledGraph();
  const std::string path = dir.Host() + "/graph.png";
  ASSERT_EQ(WriteInChild(s, PictureFormat::kPng, path), "ok");
  const std::string png = testsupport::ReadFile(path);
  ASSERT_GT(png.size(), 24u);
  auto be32 = [&](size_t at) {
    return (uint32_t(uint8_t(png[at])) << 24) | (uint32_t(uint8_t(png[at + 1])) << 16) |
           (uint32_t(uint8_t(png[at + 2])) << 8) | uint8_t(png[at + 3]);
  };
  EXPECT_EQ(be32(16), uint32_t(kExportWidth));
  EXPECT_EQ(be32(20), uint32_t(kExportHeight));

  dir.Put("DATA.DAT", "1 2\n");
  std::string reason;
  EXPECT_FALSE(WriteGraphPicture(s, GraphLook::kModern, PictureFormat::kPdf, dir.Host() + "/DATA.DAT",
                                 {dir.Host() + "/DATA.DAT"}, reason));
  EXPECT_EQ(reason, "it is a data file of this graph");
  EXPECT_EQ(testsupport::ReadFile(dir.Host() + "/DATA.DAT"), "1 2\n");
  // The classic look is the graphics screen's frame: without one, no file.
  EXPECT_FALSE(WriteGraphPicture(s, GraphLook::kClassic, PictureFormat::kPdf, path + ".pdf", {}, reason));
  PictureFormat f;
  EXPECT_TRUE(ParsePictureFormat("SVG", f));
  EXPECT_EQ(f, PictureFormat::kSvg);
  EXPECT_FALSE(ParsePictureFormat("jpeg", f));
}

// The printed page's rule holds for a picture: PRINTER.CFG and DEFFONT.GLF
// of the printer files directory are refused in both looks.
TEST(ModernExport, ThePrinterFilesAreNeverReplaced) {
  testsupport::TempDir dir;
  GraphSetup s = TitledGraph();
  SetPrinterFilesDirectory(dir.Host());
  for (const char* name : {"PRINTER.CFG", "DEFFONT.GLF"}) {
    dir.Put(name, "kept\n");
    for (GraphLook look : {GraphLook::kModern, GraphLook::kClassic}) {
      SCOPED_TRACE(name);
      std::string reason;
      EXPECT_FALSE(WriteGraphPicture(s, look, PictureFormat::kPng, dir.Host() + "/./" + name, {}, reason));
      EXPECT_EQ(reason, std::string("it is ") + name);
      EXPECT_EQ(dir.Get(name), "kept\n");
    }
  }
  SetPrinterFilesDirectory("");
}

}  // namespace
}  // namespace graphing
