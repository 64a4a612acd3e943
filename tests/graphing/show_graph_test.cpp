// ShowGraph for the result graphs on the headless console: the pause before
// the graphics screen, the key that ends the view, the text screen after it.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "graphing/graphics.h"
#include "graphing/layer.h"
#include "graphing/show_graph.h"
#include "platform/console.h"
#include "platform/graph.h"
#include "platform/headless.h"
#include "platform/key_codes.h"
#include "support/temp_dir.h"

namespace graphing {
namespace {

namespace hl = con::headless;

class ShowGraphTest : public testing::Test {
 protected:
  void SetUp() override {
    ResetDrawingLayer();
    graph.printer = false;
    for (int i = 0; i < 8; ++i) samples[i] = 0.25 * i;
  }
  void TearDown() override { graph.printer = false; }
  // Starts the console with keys, a line of text on row 5, and a record of
  // every pause with whether graphics were on during it.
  void StartWith(hl::Script keys) {
    hl::Start(std::move(keys));
    con::GotoXY(1, 5);
    con::Write("RESULT TABLE");
    hl::OnDelay([this](int64_t, int ms) { pauses.push_back({ms, gfx::GraphActive()}); });
  }
  std::array<double, kSampleCount> samples{};
  std::vector<std::pair<int, bool>> pauses;
};

TEST_F(ShowGraphTest, OneKeyEndsTheViewAndTheTextScreenComesBack) {
  for (int kind : {kDftGraph, kInverseDftGraph, kAutocorrelationGraph}) {
    SCOPED_TRACE(kind);
    pauses.clear();
    StartWith(hl::Keys({con::key::kEnter}));
    ShowGraph(kind, 8, 2.1, samples, {});
    EXPECT_EQ(hl::KeysLeft(), 0u);
    EXPECT_FALSE(gfx::GraphActive());
    EXPECT_FALSE(layer.screenOn);
    EXPECT_EQ(hl::Text(1, 5, 12), "RESULT TABLE");
    // One second passes before the graphics screen opens.
    ASSERT_EQ(pauses.size(), 1u);
    EXPECT_EQ(pauses[0].first, 1000);
    EXPECT_FALSE(pauses[0].second);
    EXPECT_GE(con::Clock(), 1000);
  }
}

TEST_F(ShowGraphTest, AnExtendedKeyIsTakenWhole) {
  StartWith(hl::Ext(con::key::kDown) + hl::Keys({'x'}));
  ShowGraph(kDftGraph, 8, 2.1, samples, {});
  EXPECT_EQ(hl::KeysLeft(), 1u);  // the scan code did not stay behind; 'x' did
  EXPECT_EQ(con::ReadKey(), 'x');
}

TEST_F(ShowGraphTest, APrintRequestWithoutAPrinterShowsTheGraphOnly) {
  // The printer files are there, but the kit refuses the configured printer
  // (EPSONMX at high resolution): no page opens, and the view says why.
  testsupport::TempDir dir(false);
  dir.Put("DEFFONT.GLF", testsupport::ReadFile(std::string(ESTIMO_SOURCE_DIR) + "/share/DEFFONT.GLF"));
  dir.Put("PRINTER.CFG", "EPSONMX\nHIGH RESOLUTION\nPORTRAIT\n");
  SetPrinterFilesDirectory(dir.Host());
  graph.printer = true;
  StartWith(hl::Keys({con::key::kEscape}));
  ShowGraph(kAutocorrelationGraph, 12, 1.0, samples, {});
  SetPrinterFilesDirectory("");
  EXPECT_EQ(hl::KeysLeft(), 0u);
  EXPECT_FALSE(layer.printerOn);
  EXPECT_TRUE(graph.printer);  // the result screens' flag is theirs to change
  EXPECT_EQ(hl::Text(1, 5, 12), "RESULT TABLE");
  bool said = false;
  for (const gfx::TextItem& t : gfx::TextItems())
    said = said || t.text == "Page not printed: EPSONMX does not print at HIGH RESOLUTION";
  EXPECT_TRUE(said);
}

TEST_F(ShowGraphTest, UnknownKindsDrawNothing) {
  for (int kind : {-1, 4, 7}) {
    StartWith({});
    ShowGraph(kind, 0, 0.0, samples, {});
    EXPECT_TRUE(pauses.empty());
    EXPECT_FALSE(gfx::GraphActive());
  }
}

}  // namespace
}  // namespace graphing
