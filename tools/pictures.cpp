// The pictures of docs/ (tools/pictures runs this): the suite's own programs,
// their own code linked in, driven by the keys a student presses on the
// headless console, in a folder that holds the shipped examples. Each
// picture is one run of one program, from its start to the moment the
// picture shows; its text screen is then drawn as a PNG (screen_png.h), its
// graph taken as the graph PNG the program writes where ESTIMO_GRAPH_PNG
// points, or its printed page as the page the PNG printer writes (this
// program's folder holds a PRINTER.CFG of its own for that). A picture whose
// screen does not show the text it is meant to show is a failure: the
// pictures cannot drift from the screens silently.
//
//   pictures OUTDIR     run in a folder filled with the example files
//
// Keys are typed one every ten seconds on the console's clock (which costs no
// real time), so that every message that waits for a key or for its time has
// run out before the next key, as when a person types. Runs that only make
// the files later pictures need (the generated measurements, the filter's
// estimates) end with the program's QUIT.
//
// A picture may need a piece of a program that is not there yet (its
// feature): a probe run says whether it is, and without it the picture is
// skipped with a line that says so, while the others are made.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/program.h"
#include "covrun/program.h"
#include "frontend/front_end.h"
#include "platform/console.h"
#include "platform/graph.h"
#include "platform/headless.h"
#include "platform/key_codes.h"
#include "platform/process.h"
#include "platform/screen_png.h"
#include "steady/program.h"
#include "stmq/program.h"

namespace {

namespace fs = std::filesystem;
namespace hl = con::headless;
namespace key = con::key;

constexpr int64_t kKeyGap = 10000;  // ms on the console's clock between keys

// Keys written as text, with names in angle brackets for the keys that are
// not characters: <Enter> <CtrlEnter> <Esc> <Space> <Up> <Down> <Left>
// <Right> <F1> <F2> <F3>. Each key gets its own arrival time.
hl::Script Keys(std::string_view text) {
  struct Named {
    std::string_view name;
    int code;
    bool extended;
  };
  static constexpr Named kNamed[] = {
      {"Enter", key::kEnter, false}, {"CtrlEnter", key::kCtrlEnter, false}, {"Esc", key::kEscape, false},
      {"Space", ' ', false},         {"Up", key::kUp, true},                {"Down", key::kDown, true},
      {"Left", key::kLeft, true},    {"Right", key::kRight, true},          {"F1", key::kF1, true},
      {"F2", key::kF2, true},        {"F3", key::kF3, true},
  };
  hl::Script script;
  int64_t at = 0;
  auto add = [&](int code) {
    at += kKeyGap;
    script.push_back({code, at});
  };
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '<') {
      const size_t end = text.find('>', i);
      const std::string_view name = text.substr(i + 1, end - i - 1);
      bool found = false;
      for (const Named& n : kNamed) {
        if (n.name != name) continue;
        if (n.extended) add(key::kExtended);
        add(n.code);
        found = true;
      }
      if (!found) {
        std::fprintf(stderr, "pictures: no key named <%.*s>\n", static_cast<int>(name.size()), name.data());
        std::exit(2);
      }
      i = end;
    } else {
      add(static_cast<unsigned char>(text[i]));
    }
  }
  return script;
}

enum class Program { kEstimo, kSteadyx, kPhiqgen, kCovrun, kAnalyx };
enum class Shot { kScreen, kGraph, kPage, kNone };

struct Picture {
  const char* file;  // the PNG's name in the output folder ("" for a run that makes files only)
  Program program;
  const char* argument;  // the command-line argument ("" none)
  const char* keys;
  Shot shot;
  const char* shows;  // text on the screen (or among the graph's texts) when the picture is taken
  const char* feature = "";  // a piece of a program the picture needs ("" none)
  const char* makes = "";    // files the run must write (removed before it), blank-separated
  const char* then = "";     // keys typed after keys (a shared beginning)
};

// The graph setup of the covariance analysis's history (the saw-tooth).
constexpr const char* kSawtoothSetup =
    "TRKCOV.OUT<Enter>4<Enter><Enter><Enter><Enter>"
    "T1<Enter>A2<Enter>position<Enter>"
    "LPosition variance P- and P+<Enter>after 1 s<Enter>step k<Enter>m2<Enter>";

// The error history of the Monte Carlo types, which their menus offer as E.
constexpr const char* kErrorHistory = "COVRUN's error history (E in the Monte Carlo menu)";

// The tutorial's road (docs/tutorial.md), in its order: later runs read what
// earlier ones wrote.
const Picture kPictures[] = {
    // ESTIMO: the functions menu with a parameter file named; the parameters
    // menu of the STM/Q run; a data file in the editor.
    {"estimo-functions.png", Program::kEstimo, "", "<Space>TRK.PRM<Enter>", Shot::kScreen, "STMQCOMPUTE"},
    {"estimo-stmq.png", Program::kEstimo, "", "<Space>TRK.PRM<Enter><Enter>", Shot::kScreen,
     "STM/Q COMPUTATIONS"},
    {"editor-g.png", Program::kEstimo, "", "<Space>TRK.PRM<Enter><Enter><Right><Enter>", Shot::kScreen,
     "[2:1] CONSTANT"},
    // PHIQGEN: the time increment, the two results, and the files stored.
    {"phiqgen-q.png", Program::kPhiqgen, "TRK.PRM", "1<Enter>S<Esc>P", Shot::kScreen, "Process Noise Covariance"},
    {"phiqgen-menu.png", Program::kPhiqgen, "TRK.PRM", "1<Enter>S<Esc>P<Esc>", Shot::kScreen, "SAVE"},
    {"", Program::kPhiqgen, "TRK.PRM", "1<Enter>S<Esc>P<Esc>ATRKPHI.DAT<Enter>BTRKQ.DAT<Enter>Q", Shot::kNone, "",
     "", "TRKPHI.DAT TRKQ.DAT"},
    // STEADYX: the steady state of the filter, the gain stored.
    {"steadyx-covariance.png", Program::kSteadyx, "TRKSS.PRM", "E", Shot::kScreen, "Steady-State Error Covariance"},
    {"steadyx-gain.png", Program::kSteadyx, "TRKSS.PRM", "E<Esc>K", Shot::kScreen, "Steady-State Kalman Gain"},
    {"", Program::kSteadyx, "TRKSS.PRM", "K<Esc>BTRKK.DAT<Enter>Q", Shot::kNone, "", "", "TRKK.DAT"},
    // COVRUN's covariance analysis, and its history in ANALYX.
    {"covrun-updated.png", Program::kCovrun, "TRKCOV.PRM", "30<Enter>U", Shot::kScreen,
     "Updated Error Covariance P+ (last step)"},
    {"", Program::kCovrun, "TRKCOV.PRM", "30<Enter>Q", Shot::kNone, "", "", "TRKCOV.OUT"},
    {"analyx-setup.png", Program::kAnalyx, "EXEC", kSawtoothSetup, Shot::kScreen, "Time Mark (column 1)"},
    {.file = "graph-sawtooth.png", .program = Program::kAnalyx, .argument = "EXEC", .keys = kSawtoothSetup,
     .shot = Shot::kGraph, .shows = "Position variance P- and P+", .then = "<Enter>"},
    // The same history on a logarithmic Y axis (V), with the grid (G).
    {.file = "graph-log-covariance.png", .program = Program::kAnalyx, .argument = "EXEC", .keys = kSawtoothSetup,
     .shot = Shot::kGraph, .shows = "Position variance P- and P+", .then = "VG<Enter>"},
    // The truth and its measurements, then the filter on them.
    {"covrun-seed.png", Program::kCovrun, "TRKGEN.PRM", "100<Enter>1", Shot::kScreen, "RANDOM SEED"},
    {"", Program::kCovrun, "TRKGEN.PRM", "100<Enter>1<Enter>Q", Shot::kNone, "", "", "TRKZ.DAT TRKX.DAT"},
    {"estimo-parameters.png", Program::kEstimo, "", "<Space>TRKMC.PRM<Enter><Enter>", Shot::kScreen,
     "MONTE CARLO PROCESSING (FILTERING)"},
    {"", Program::kCovrun, "TRKMC.PRM", "Q", Shot::kNone, "", "", "TRKXH.DAT"},
    {"graph-speed.png", Program::kAnalyx, "EXEC",
     "TRKX.DAT<Enter>4<Enter><Enter><Enter><Enter>"
     "T1<Enter>A3<Enter>true speed<Enter>"
     "LThe speed and its estimate<Enter>from the positions measured<Enter>step k<Enter>m/s<Enter>"
     "<Down>YTRKXH.DAT<Enter><Enter><Enter><Enter><Enter>T1<Enter>A3<Enter>estimate<Enter><Enter>",
     Shot::kGraph, "The speed and its estimate"},
    // The estimation error inside its band.
    {"covrun-error.png", Program::kCovrun, "TRKMC.PRM", "ETRKX.DAT<Enter>TRKERR.DAT<Enter>", Shot::kScreen,
     "Error inside its band", kErrorHistory},
    {"graph-error-band.png", Program::kAnalyx, "EXEC",
     "TRKERR.DAT<Enter>4<Enter><Enter><Enter><Enter>"
     "T1<Enter>A2<Enter>error<Enter>B4<Enter>+sigma<Enter>C6<Enter>-sigma<Enter>"
     "LPosition error and its band<Enter>x - x^<Enter>step k<Enter>m<Enter><Enter>",
     Shot::kGraph, "Position error and its band", kErrorHistory},
    // The same graph in the modern look (M in the setup screen).
    {"graph-modern.png", Program::kAnalyx, "EXEC",
     "TRKERR.DAT<Enter>4<Enter><Enter><Enter><Enter>"
     "T1<Enter>A2<Enter>error<Enter>B4<Enter>+sigma<Enter>C6<Enter>-sigma<Enter>"
     "LPosition error and its band<Enter>x - x^<Enter>step k<Enter>m<Enter>M<Enter>",
     Shot::kGraph, "Position error and its band", kErrorHistory},
    // A spectrum with the transform.
    {"analyx-transform.png", Program::kAnalyx, "EXEC", "SINE3.DAT<Enter>1<Enter><Enter><Enter>2<Enter><Enter><Enter>SINE3.DFT<Enter>",
     Shot::kScreen, "CHOOSE ONE"},
    {"graph-spectrum.png", Program::kAnalyx, "EXEC",
     "SINE3.DAT<Enter>1<Enter><Enter><Enter>2<Enter><Enter><Enter>SINE3.DFT<Enter><Enter>", Shot::kGraph,
     "120"},  // the spectrum against the index, 0 to N - 1
    // The table of the transform against frequency (D 0.1: SINE3.DAT's interval).
    {"graph-spectrum-frequency.png", Program::kAnalyx, "EXEC",
     "SINE3.DFT<Enter>4<Enter><Enter><Enter><Enter>A4<Enter>magnitude<Enter>D0.1<Enter>"
     "LSpectrum of SINE3.DAT<Enter>against frequency (Hz)<Enter><Enter><Enter><Enter>",
     Shot::kGraph, "Frequency"},
    // The spectrum on paper: Ctrl-Enter at the transform's CHOOSE ONE.
    {"printed-page.png", Program::kAnalyx, "EXEC",
     "SINE3.DAT<Enter>1<Enter><Enter><Enter>2<Enter><Enter><Enter>SINE3.DFT<Enter><CtrlEnter>", Shot::kPage,
     "120"},
};

// The probe of a feature: a run whose screen shows the text when the
// feature is there.
struct Probe {
  const char* feature;
  Program program;
  const char* argument;
  const char* keys;
  const char* shows;
};
const Probe kProbes[] = {
    {kErrorHistory, Program::kCovrun, "TRKMC.PRM", "E", "TRUE STATE FILE"},
};

// Thrown from the delay hook once the picture is on the screen.
struct Taken {};

// What a run came to: whether its screen showed the text, and whether the
// program ended by itself (its QUIT) with exit code 0.
struct Outcome {
  bool shown = false;
  bool quit = false;
};

// One run: the program started with its argument on the headless console,
// the keys given. After the last key was read, a text screen is judged
// whenever the program waits (a delay, or a key after the end of the keys),
// a graph when the program waits for the key that ends its view (the text
// must be one of the graph's texts). Leaves the screen (and graph) as they
// were then.
Outcome Run(Program program, const std::string& argument, const std::string& keys, const std::string& shows,
            bool graph, std::string& screen) {
  std::string name = program == Program::kEstimo ? "estimo" : "program";
  std::vector<char*> argv = {name.data()};
  std::string arg = argument;
  if (!arg.empty()) argv.push_back(arg.data());
  argv.push_back(nullptr);
  proc::Init(static_cast<int>(argv.size()) - 1, argv.data());
  hl::Start(Keys(keys));
  Outcome outcome;
  bool& shown = outcome.shown;
  auto looks = [&] {
    screen = hl::Dump();
    if (hl::KeysLeft() != 0) return false;
    if (graph) {
      if (!gfx::GraphActive()) return false;
      for (const auto& item : gfx::TextItems())
        if (item.text.find(shows) != std::string::npos) return true;
      return false;
    }
    return shows.empty() || screen.find(shows) != std::string::npos;
  };
  hl::OnDelay([&](int64_t, int) {
    if (!graph && !shows.empty() && looks()) {
      shown = true;
      throw Taken{};
    }
  });
  try {
    switch (program) {
      case Program::kEstimo: frontend::RunFrontEnd(); break;
      case Program::kSteadyx: steady::RunSteadyX(); break;
      case Program::kPhiqgen: stmq::RunPhiqgen();
      case Program::kCovrun: covrun::RunCovrun(); break;
      case Program::kAnalyx: analysis::RunAnalyx();
    }
    shown = looks();
  } catch (const Taken&) {
  } catch (const hl::ScriptEnded&) {
    shown = looks();
  } catch (const con::ProgramEnd& end) {
    shown = looks();
    outcome.quit = end.code == 0;
  }
  hl::OnDelay({});
  return outcome;
}

// The newest file of a folder whose name begins with prefix, or "".
std::string Newest(const fs::path& dir, const std::string& prefix) {
  std::string best;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(dir, ec)) {
    const std::string n = e.path().filename().string();
    if (n.rfind(prefix, 0) == 0 && n > best) best = n;
  }
  return best.empty() ? "" : (dir / best).string();
}

// Puts a file the programs wrote into the output folder: copied beside its
// target under a temporary name, renamed over it once whole (the folders may
// lie on different file systems), the original removed. False when it fails.
bool Place(const fs::path& from, const fs::path& to) {
  const fs::path temporary = to.parent_path() / ("." + to.filename().string() + ".tmp");
  std::error_code ec;
  fs::copy_file(from, temporary, fs::copy_options::overwrite_existing, ec);
  if (!ec) fs::rename(temporary, to, ec);
  if (ec) {
    fs::remove(temporary, ec);
    return false;
  }
  fs::remove(from, ec);
  return true;
}

// The graph's texts, quoted, for a failure message.
std::string GraphTexts() {
  std::string texts;
  if (gfx::GraphActive())
    for (const auto& item : gfx::TextItems())
      if (!item.text.empty()) texts += " \"" + item.text + "\"";
  return texts.empty() ? " none" : texts;
}

// Folders of a run of the driver.
struct Folders {
  fs::path out;     // where the pictures go
  fs::path work;    // the examples' folder the programs run in
  fs::path graphs;  // where the programs write their graph PNGs
};

// Makes one picture (or runs one program for its files); "" when done,
// otherwise why not.
std::string Make(const Picture& p, const Folders& f) {
  for (const auto& e : fs::directory_iterator(f.graphs)) fs::remove(e.path());
  std::vector<std::string> makes;
  std::istringstream names(p.makes);
  for (std::string name; names >> name;) makes.push_back(name);
  for (const auto& name : makes) fs::remove(f.work / name);
  fs::remove(f.work / "PAGE.PNG");

  std::string screen;
  const bool graph = p.shot == Shot::kGraph || p.shot == Shot::kPage;
  const Outcome outcome = Run(p.program, p.argument, std::string(p.keys) + p.then, p.shows, graph, screen);
  std::string why;
  const fs::path target = f.out / p.file;
  if (p.shot == Shot::kNone && !(outcome.shown && outcome.quit)) {
    why = "the program did not come to its end (QUIT); the screen:\n" + screen;
  } else if (!outcome.shown) {
    why = std::string("the ") + (graph ? "graph" : "screen") + " did not show \"" + p.shows +
          "\"; the graph's texts:" + GraphTexts() + "; the text screen:\n" + screen;
  } else if (p.shot == Shot::kScreen) {
    if (!con::png::WriteScreenPng(target.string(), con::png::ScreenCells(), hl::CursorX(), hl::CursorY()))
      why = "the PNG cannot be written";
  } else if (p.shot == Shot::kGraph) {
    const std::string png = Newest(f.graphs, "graph-");
    if (png.empty()) why = "the graph was shown but no graph PNG was written";
    else if (!Place(png, target)) why = "the graph PNG cannot be put into " + f.out.string();
  } else if (p.shot == Shot::kPage) {
    if (!fs::exists(f.work / "PAGE.PNG")) why = "the graph was shown but no page was printed";
    else if (!Place(f.work / "PAGE.PNG", target)) why = "the page cannot be put into " + f.out.string();
  }
  for (const auto& name : makes)
    if (why.empty() && !fs::exists(f.work / name)) why = "the run did not write " + name;
  if (gfx::GraphActive()) gfx::CloseGraph();
  return why;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: pictures OUTDIR (run in a folder that holds the example files)\n");
    return 2;
  }
  Folders f;
  f.out = fs::absolute(argv[1]);
  f.work = fs::current_path();
  f.graphs = f.work / "GRAPHS.TMP";
  fs::create_directories(f.out);
  fs::create_directories(f.graphs);
  ::setenv("ESTIMO_GRAPH_PNG", f.graphs.c_str(), 1);

  // Whether each feature is there, probed when a picture first needs it
  // (the probe may read files that earlier pictures' runs wrote).
  std::vector<std::pair<std::string, bool>> probed;
  auto lacks = [&](const std::string& feature) {
    for (const auto& [name, there] : probed)
      if (name == feature) return !there;
    bool there = false;
    for (const Probe& p : kProbes) {
      std::string screen;
      if (p.feature == feature) there = Run(p.program, p.argument, p.keys, p.shows, false, screen).shown;
    }
    probed.emplace_back(feature, there);
    return !there;
  };

  int failures = 0;
  for (const Picture& p : kPictures) {
    const std::string label = *p.file ? p.file : std::string("(the run of ") + p.argument + ")";
    if (*p.feature && lacks(p.feature)) {
      std::printf("skipped %s: %s is not there yet\n", label.c_str(), p.feature);
      continue;
    }
    const std::string why = Make(p, f);
    if (!why.empty()) {
      ++failures;
      std::printf("FAILED %s: %s\n", label.c_str(), why.c_str());
    } else if (*p.file) {
      std::printf("wrote %s\n", p.file);
    }
    std::fflush(stdout);
  }
  fs::remove_all(f.graphs);
  return failures == 0 ? 0 : 1;
}
