// The terminal image of the frame, made with libchafa: the choice of mode
// from the environment and, for each mode, the bytes that show the view
// (graph_present.h).
//
// Pixel modes (sixel, kitty, iTerm2) send the whole frame as an image, texts
// and all, scaled to the placement. Symbol mode asks chafa for the symbols
// and colours of each cell of the picture without its texts, and writes the
// cells itself, so that the texts of TextItems() go in as characters.
#include <chafa.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "platform/graph_present.h"
#include "platform/graph_state.h"

namespace gfx::present {

using detail::graph;

namespace {

// The symbols of symbol mode. Block elements with quadrants and sextants
// give each cell two colours over 2 x 3 sub-cells, which keeps thin lines
// and the frame continuous; the Linux console's font knows only the half
// blocks of code page 437, so it gets those.
constexpr auto kSymbolTags = static_cast<ChafaSymbolTags>(
    CHAFA_SYMBOL_TAG_SPACE | CHAFA_SYMBOL_TAG_SOLID | CHAFA_SYMBOL_TAG_BLOCK |
    CHAFA_SYMBOL_TAG_QUAD | CHAFA_SYMBOL_TAG_SEXTANT);
constexpr auto kLinuxConsoleTags = static_cast<ChafaSymbolTags>(
    CHAFA_SYMBOL_TAG_SPACE | CHAFA_SYMBOL_TAG_SOLID | CHAFA_SYMBOL_TAG_HALF);

// DOS colour numbers to the ANSI colour numbers of the terminal (the low
// three bits swap red and blue).
constexpr int kDosToAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

bool IsLinuxConsole() {
  const char* term = std::getenv("TERM");
  return term != nullptr && std::strcmp(term, "linux") == 0;
}

// The frame as RGBA pixels, the background colour standing for 0.
std::vector<uint8_t> Rgba(const std::vector<uint8_t>& frame) {
  std::vector<uint8_t> rgba(frame.size() * 4);
  for (size_t i = 0; i < frame.size(); ++i) {
    const uint8_t v = frame[i] == 0 ? static_cast<uint8_t>(graph.bk) : (frame[i] & 0x0F);
    const uint32_t rgb = kPalette[v];
    rgba[4 * i] = static_cast<uint8_t>(rgb >> 16);
    rgba[4 * i + 1] = static_cast<uint8_t>(rgb >> 8);
    rgba[4 * i + 2] = static_cast<uint8_t>(rgb);
    rgba[4 * i + 3] = 0xFF;
  }
  return rgba;
}

ChafaPixelMode PixelMode(Mode mode) {
  switch (mode) {
    case Mode::kSixel: return CHAFA_PIXEL_MODE_SIXELS;
    case Mode::kKitty: return CHAFA_PIXEL_MODE_KITTY;
    case Mode::kIterm: return CHAFA_PIXEL_MODE_ITERM2;
    case Mode::kSymbols: break;
  }
  return CHAFA_PIXEL_MODE_SYMBOLS;
}

// The terminal's sequences as chafa knows them from the environment, with
// the rest of chafa's sequences added so that a forced mode can be sent.
ChafaTermInfo* TermInfo() {
  ChafaTermDb* db = chafa_term_db_get_default();
  gchar** envp = g_get_environ();
  ChafaTermInfo* info = chafa_term_db_detect(db, envp);
  g_strfreev(envp);
  ChafaTermInfo* fallback = chafa_term_db_get_fallback_info(db);
  chafa_term_info_supplement(info, fallback);
  chafa_term_info_unref(fallback);
  return info;
}

ChafaCanvas* MakeCanvas(Mode mode, const Placement& p, int cellWidth, int cellHeight,
                        const std::vector<uint8_t>& frame) {
  ChafaCanvasConfig* config = chafa_canvas_config_new();
  chafa_canvas_config_set_geometry(config, p.columns, p.rows);
  chafa_canvas_config_set_cell_geometry(config, std::max(cellWidth, 1), std::max(cellHeight, 1));
  chafa_canvas_config_set_pixel_mode(config, PixelMode(mode));
  ChafaSymbolMap* symbols = nullptr;
  if (mode == Mode::kSymbols) {
    chafa_canvas_config_set_canvas_mode(config, CHAFA_CANVAS_MODE_INDEXED_16_8);
    symbols = chafa_symbol_map_new();
    chafa_symbol_map_add_by_tags(symbols, IsLinuxConsole() ? kLinuxConsoleTags : kSymbolTags);
    chafa_canvas_config_set_symbol_map(config, symbols);
    chafa_canvas_config_set_preprocessing_enabled(config, FALSE);
  } else {
    chafa_canvas_config_set_canvas_mode(config, CHAFA_CANVAS_MODE_TRUECOLOR);
  }
  chafa_canvas_config_set_dither_mode(config, CHAFA_DITHER_MODE_NONE);
  ChafaCanvas* canvas = chafa_canvas_new(config);
  const std::vector<uint8_t> rgba = Rgba(frame);
  chafa_canvas_draw_all_pixels(canvas, CHAFA_PIXEL_RGBA8_UNASSOCIATED, rgba.data(), kWidth,
                               kHeight, kWidth * 4);
  if (symbols != nullptr) chafa_symbol_map_unref(symbols);
  chafa_canvas_config_unref(config);
  return canvas;
}

std::string CursorTo(int row, int column) {  // 0-based
  return "\x1b[" + std::to_string(row + 1) + ";" + std::to_string(column + 1) + "H";
}

// SGR for ANSI colour numbers: foreground 0-15, background 0-7.
std::string Colours(int fg, int bg) {
  const int f = fg < 8 ? 30 + fg : 90 + fg - 8;
  return "\x1b[0;" + std::to_string(f) + ";" + std::to_string(40 + (bg & 7)) + "m";
}

struct SymbolCell {
  char32_t ch = U' ';
  int fg = 7, bg = 0;  // ANSI colour numbers
};

// Sets a text as characters into the cell grid (graph_present.h tells how).
void SetText(std::vector<SymbolCell>& cells, const Placement& p, const TextItem& t) {
  const int n = static_cast<int>(t.text.size());
  if (n == 0) return;
  auto column = [&](int x) { return static_cast<int>(static_cast<long>(x) * p.columns / kWidth); };
  auto row = [&](int y) { return static_cast<int>(static_cast<long>(y) * p.rows / kHeight); };
  const int fg = kDosToAnsi[t.colour & 7] + (t.colour & 8);
  const int bg = kDosToAnsi[graph.bk & 7];
  auto put = [&](int c, int r, uint8_t ch) {
    if (c < 0 || r < 0 || c >= p.columns || r >= p.rows) return;
    SymbolCell& cell = cells[static_cast<size_t>(r) * p.columns + c];
    cell.ch = cp437::ToUnicode(ch);
    cell.fg = fg;
    cell.bg = bg;
  };
  if (t.direction == kVertDir) {
    const int c = column((t.left + t.right) / 2);
    int r0 = row((t.top + t.bottom) / 2) - n / 2;
    r0 = std::clamp(r0, 0, std::max(0, p.rows - n));
    for (int k = 0; k < n; ++k) put(c, r0 + k, static_cast<uint8_t>(t.text[k]));
    return;
  }
  const int r = row((t.top + t.bottom) / 2);
  int c0 = column(t.left);
  if (t.horiz == kCenterText) c0 = column((t.left + t.right) / 2) - n / 2;
  if (t.horiz == kRightText) c0 = column(t.right) - n + 1;
  c0 = std::clamp(c0, 0, std::max(0, p.columns - n));
  for (int k = 0; k < n; ++k) put(c0 + k, r, static_cast<uint8_t>(t.text[k]));
}

std::string RenderSymbols(const Placement& p, int cellWidth, int cellHeight) {
  ChafaCanvas* canvas = MakeCanvas(Mode::kSymbols, p, cellWidth, cellHeight, graph.picture);
  std::vector<SymbolCell> cells(static_cast<size_t>(p.columns) * p.rows);
  for (int r = 0; r < p.rows; ++r) {
    for (int c = 0; c < p.columns; ++c) {
      SymbolCell& cell = cells[static_cast<size_t>(r) * p.columns + c];
      gint fg = 0, bg = 0;
      chafa_canvas_get_raw_colors_at(canvas, c, r, &fg, &bg);
      cell.ch = chafa_canvas_get_char_at(canvas, c, r);
      cell.fg = fg >= 0 && fg < 16 ? fg : 7;
      cell.bg = bg >= 0 && bg < 16 ? (bg & 7) : 0;
    }
  }
  chafa_canvas_unref(canvas);
  for (const TextItem& t : graph.items) SetText(cells, p, t);

  std::string out;
  out.reserve(cells.size() * 8);
  for (int r = 0; r < p.rows; ++r) {
    out += CursorTo(p.top + r, p.left);
    int fg = -1, bg = -1;
    for (int c = 0; c < p.columns; ++c) {
      const SymbolCell& cell = cells[static_cast<size_t>(r) * p.columns + c];
      if (cell.fg != fg || cell.bg != bg) {
        out += Colours(cell.fg, cell.bg);
        fg = cell.fg;
        bg = cell.bg;
      }
      cp437::AppendUtf8(out, cell.ch == 0 ? U' ' : cell.ch);
    }
  }
  out += "\x1b[0m";
  return out;
}

std::string RenderPixels(Mode mode, const Placement& p, int cellWidth, int cellHeight) {
  ChafaCanvas* canvas = MakeCanvas(mode, p, cellWidth, cellHeight, graph.frame);
  ChafaTermInfo* info = TermInfo();
  GString* printed = chafa_canvas_print(canvas, info);
  std::string out = CursorTo(p.top, p.left);
  out.append(printed->str, printed->len);
  g_string_free(printed, TRUE);
  chafa_term_info_unref(info);
  chafa_canvas_unref(canvas);
  return out;
}

}  // namespace

bool ParseMode(const std::string& name, Mode& mode) {
  if (name == "sixel") mode = Mode::kSixel;
  else if (name == "kitty") mode = Mode::kKitty;
  else if (name == "iterm") mode = Mode::kIterm;
  else if (name == "symbols") mode = Mode::kSymbols;
  else return false;
  return true;
}

Mode ChooseMode() {
  Mode mode = Mode::kSymbols;
  if (const char* forced = std::getenv("ESTIMO_GRAPHICS"); forced && ParseMode(forced, mode)) {
    return mode;
  }
  ChafaTermDb* db = chafa_term_db_get_default();
  gchar** envp = g_get_environ();
  ChafaTermInfo* info = chafa_term_db_detect(db, envp);
  g_strfreev(envp);
  if (chafa_term_info_have_seq(info, CHAFA_TERM_SEQ_BEGIN_KITTY_IMMEDIATE_IMAGE_V1)) {
    mode = Mode::kKitty;
  } else if (chafa_term_info_have_seq(info, CHAFA_TERM_SEQ_BEGIN_ITERM2_IMAGE)) {
    mode = Mode::kIterm;
  } else if (chafa_term_info_have_seq(info, CHAFA_TERM_SEQ_BEGIN_SIXELS)) {
    mode = Mode::kSixel;
  }
  chafa_term_info_unref(info);
  return mode;
}

std::string RenderView(Mode mode, int columns, int rows, int cellWidth, int cellHeight) {
  const Placement p = PlaceView(mode, columns, rows, cellWidth, cellHeight);
  std::string out = "\x1b[?25l\x1b[0m\x1b[2J";
  if (mode == Mode::kSymbols) {
    out += RenderSymbols(p, cellWidth, cellHeight);
  } else {
    out += RenderPixels(mode, p, cellWidth, cellHeight);
  }
  return out;
}

}  // namespace gfx::present
