// A graph printed in each look to the PDF and SVG families of PRINTER.CFG:
// the modern look's page is drawn as vectors with its texts as texts, the
// classic look's page stays the dot image of the printer page; and the view
// shows the modern picture only while the graph is open.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "modern_fixture.h"
#include "graphing/modern_view.h"
#include "graphing/plot_scene.h"
#include "platform/graph_present.h"

namespace graphing {
namespace {

using namespace testing_modern;

class LookPrint : public PrinterFolder {
 protected:
  LookPrint() : PrinterFolder("") {}
  void TearDown() override {
    PrinterFolder::TearDown();
    graph.look = GraphLook::kClassic;
  }
  // Prints a titled curve in a look to page.<ext> of a family, in a child
  // (pango_child.h), and gives the page's path.
  std::string Print(GraphLook look, const std::string& family, const std::string& ext) {
    const std::string said = InChild([&] { return PrintHere(look, family, ext); });
    EXPECT_EQ(said, std::string("print source:") + (look == GraphLook::kModern ? "1" : "0") +
                        " Page printed to file " + dir.Host() + "/page." + ext + " closed source:0 scene:0");
    return dir.Host() + "/page." + ext;
  }
  // The print itself, and what it showed on the way.
  std::string PrintHere(GraphLook look, const std::string& family, const std::string& ext) {
    graph.look = look;
    dir.Put("PRINTER.CFG", family + "\nHIGH RESOLUTION\nPORTRAIT\nFILE page." + ext + "\n");
    GraphSetup s;
    OpenFile(s, 1, 1);
    Column(s, 1, 1, {1, 4, 2, 8, 5, 7});
    s.files[1].plotColumn[1] = 1;
    s.files[1].plotLabel[1] = "gain";
    s.titleLine1 = "Steady gain";
    bool print = true;
    OpenGraphics(print);
    std::string said = print ? "print" : "no print";
    ComputeAxisRanges(s);
    DrawDataGraph(s);
    ShowInLook(BuildDataScene(s));
    said += std::string(" source:") + (gfx::present::HasPictureSource() ? "1" : "0");
    PrintAndClosePage();
    said += " " + gfx::StatusLineText();
    CloseGraphics();
    said += std::string(" closed source:") + (gfx::present::HasPictureSource() ? "1" : "0");
    said += std::string(" scene:") + (ShownInModernLook() ? "1" : "0");
    return said;
  }
  static int ImageCount(const std::string& pdf) {
    const std::string list = Output("pdfimages -list '" + pdf + "' 2>&1");
    int lines = 0;
    for (char c : list) lines += c == '\n';
    return lines - 2;  // its two header lines
  }
};

TEST_F(LookPrint, PdfFamilyModernIsVectorsClassicIsTheDotImage) {
  const std::string modern = Print(GraphLook::kModern, "PDF", "pdf");
  EXPECT_EQ(ImageCount(modern), 0);
  EXPECT_NE(Output("pdftotext '" + modern + "' - 2>&1").find("Steady gain"), std::string::npos);
  // The page's size: 7 x 6 inches in portrait.
  EXPECT_NE(Output("pdfinfo '" + modern + "' 2>&1").find("504 x 432 pts"), std::string::npos);

  const std::string classic = Print(GraphLook::kClassic, "PDF", "pdf");
  EXPECT_EQ(ImageCount(classic), 1);
  EXPECT_EQ(Output("pdftotext '" + classic + "' - 2>&1").find("Steady gain"), std::string::npos);
}

TEST_F(LookPrint, SvgFamilyModernIsVectorsClassicHoldsThePageImage) {
  const std::string modern = testsupport::ReadFile(Print(GraphLook::kModern, "SVG", "svg"));
  EXPECT_NE(modern.find("<title>Steady gain</title>"), std::string::npos);
  EXPECT_NE(modern.find("<path"), std::string::npos);
  EXPECT_EQ(modern.find("<image"), std::string::npos);
  EXPECT_NE(modern.find("width=\"504pt\""), std::string::npos);

  const std::string classic = testsupport::ReadFile(Print(GraphLook::kClassic, "svg", "svg"));
  EXPECT_NE(classic.find("<image"), std::string::npos);
  EXPECT_NE(classic.find("data:image/png;base64,iVBORw0KGgo"), std::string::npos);  // a PNG's signature
  EXPECT_NE(classic.find("width=\"7.000in\" height=\"6.000in\""), std::string::npos);
}

}  // namespace
}  // namespace graphing
