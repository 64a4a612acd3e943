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
#include "platform/graph_layout.h"
#include "platform/graph_present.h"
#include "platform/graph_state.h"

namespace gfx::present {

using detail::graph;

namespace {

// The symbols of symbol mode: half blocks and quadrants, which every
// terminal font of today has, so each cell shows two colours over 2 x 2
// parts; the Linux console's font knows only the half blocks of code page
// 437, so there a cell is split in two, top and bottom.
constexpr auto kSymbolTags = static_cast<ChafaSymbolTags>(
    CHAFA_SYMBOL_TAG_SPACE | CHAFA_SYMBOL_TAG_SOLID | CHAFA_SYMBOL_TAG_HALF |
    CHAFA_SYMBOL_TAG_QUAD);
constexpr auto kLinuxConsoleTags = static_cast<ChafaSymbolTags>(
    CHAFA_SYMBOL_TAG_SPACE | CHAFA_SYMBOL_TAG_SOLID | CHAFA_SYMBOL_TAG_VHALF);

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

// The picture reduced to the parts of the cells in symbol mode: each part
// takes the colour drawn most often in its area, the background only where
// nothing is drawn, so that a line one pixel wide still fills the parts it
// crosses instead of fading out in an average.
std::vector<uint8_t> Reduce(const std::vector<uint8_t>& picture, int width, int height) {
  std::vector<uint8_t> out(static_cast<size_t>(width) * height);
  for (int sy = 0; sy < height; ++sy) {
    const int y0 = sy * kHeight / height, y1 = std::max(y0 + 1, (sy + 1) * kHeight / height);
    for (int sx = 0; sx < width; ++sx) {
      const int x0 = sx * kWidth / width, x1 = std::max(x0 + 1, (sx + 1) * kWidth / width);
      int count[16] = {};
      for (int y = y0; y < y1; ++y) {
        const uint8_t* row = picture.data() + static_cast<size_t>(y) * kWidth;
        for (int x = x0; x < x1; ++x) ++count[row[x] & 0x0F];
      }
      int best = 0, most = 0;
      for (int c = 1; c < 16; ++c) {
        if (c != graph.bk && count[c] > most) {
          best = c;
          most = count[c];
        }
      }
      out[static_cast<size_t>(sy) * width + sx] = static_cast<uint8_t>(best);
    }
  }
  return out;
}

// A picture of the view's own (picture source), when given, goes to a pixel
// mode as it is: RGBA bytes of sourceWidth x sourceHeight.
struct SourcePicture {
  const std::vector<uint8_t>* rgba = nullptr;
  int width = 0, height = 0;
};

ChafaCanvas* MakeCanvas(Mode mode, const Placement& p, int cellWidth, int cellHeight,
                        const std::vector<uint8_t>& frame, SourcePicture source = {}) {
  ChafaCanvasConfig* config = chafa_canvas_config_new();
  chafa_canvas_config_set_geometry(config, p.columns, p.rows);
  if (mode == Mode::kSymbols) {
    chafa_canvas_config_set_cell_geometry(config, 8, 8);
  } else {
    chafa_canvas_config_set_cell_geometry(config, std::max(cellWidth, 1),
                                          std::max(cellHeight, 1));
  }
  chafa_canvas_config_set_pixel_mode(config, PixelMode(mode));
  ChafaSymbolMap* symbols = nullptr;
  std::vector<uint8_t> rgba;
  int width = kWidth, height = kHeight;
  if (mode == Mode::kSymbols) {
    // Chafa picks the symbol and its two colours in true colour; they are
    // mapped back to the palette (graph_present.h), which the reduced
    // picture is made of.
    chafa_canvas_config_set_canvas_mode(config, CHAFA_CANVAS_MODE_TRUECOLOR);
    const bool linux = IsLinuxConsole();
    symbols = chafa_symbol_map_new();
    chafa_symbol_map_add_by_tags(symbols, linux ? kLinuxConsoleTags : kSymbolTags);
    chafa_canvas_config_set_symbol_map(config, symbols);
    chafa_canvas_config_set_preprocessing_enabled(config, FALSE);
    // Chafa looks at each cell as 8 x 8 pixels: it gets the parts as blocks
    // of exactly that grid, so that no scaling blends their colours.
    const int across = linux ? 1 : 2, down = 2;
    const std::vector<uint8_t> parts = Reduce(frame, p.columns * across, p.rows * down);
    width = p.columns * 8;
    height = p.rows * 8;
    std::vector<uint8_t> blocks(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
      const size_t partRow = static_cast<size_t>(y / (8 / down)) * (p.columns * across);
      for (int x = 0; x < width; ++x) {
        blocks[static_cast<size_t>(y) * width + x] = parts[partRow + x / (8 / across)];
      }
    }
    rgba = Rgba(blocks);
  } else if (source.rgba != nullptr) {
    chafa_canvas_config_set_canvas_mode(config, CHAFA_CANVAS_MODE_TRUECOLOR);
    rgba = *source.rgba;
    width = source.width;
    height = source.height;
  } else {
    chafa_canvas_config_set_canvas_mode(config, CHAFA_CANVAS_MODE_TRUECOLOR);
    rgba = Rgba(frame);
  }
  chafa_canvas_config_set_dither_mode(config, CHAFA_DITHER_MODE_NONE);
  ChafaCanvas* canvas = chafa_canvas_new(config);
  chafa_canvas_draw_all_pixels(canvas, CHAFA_PIXEL_RGBA8_UNASSOCIATED, rgba.data(), width, height,
                               width * 4);
  if (symbols != nullptr) chafa_symbol_map_unref(symbols);
  chafa_canvas_config_unref(config);
  return canvas;
}

std::string CursorTo(int row, int column) {  // 0-based
  return "\x1b[" + std::to_string(row + 1) + ";" + std::to_string(column + 1) + "H";
}

// SGR for ANSI colour numbers 0-15 (8-15 the bright ones).
std::string Colours(int fg, int bg) {
  const int f = fg < 8 ? 30 + fg : 90 + fg - 8;
  const int b = bg < 8 ? 40 + bg : 100 + bg - 8;
  return "\x1b[0;" + std::to_string(f) + ";" + std::to_string(b) + "m";
}

// The ANSI colour number of the palette entry nearest to an RGB colour.
int NearestAnsi(gint rgb) {
  if (rgb < 0) return kDosToAnsi[graph.bk & 7] + (graph.bk & 8);
  int best = 0;
  long bestDistance = -1;
  for (int i = 0; i < 16; ++i) {
    const long dr = ((rgb >> 16) & 0xFF) - static_cast<long>((kPalette[i] >> 16) & 0xFF);
    const long dg = ((rgb >> 8) & 0xFF) - static_cast<long>((kPalette[i] >> 8) & 0xFF);
    const long db = (rgb & 0xFF) - static_cast<long>(kPalette[i] & 0xFF);
    const long d = dr * dr + dg * dg + db * db;
    if (bestDistance < 0 || d < bestDistance) {
      best = i;
      bestDistance = d;
    }
  }
  return kDosToAnsi[best & 7] + (best & 8);
}

struct SymbolCell {
  char32_t ch = U' ';
  int fg = 7, bg = 0;  // ANSI colour numbers 0-15
};

// The picture in symbols across the placement, and the texts as characters
// laid out over it (graph_layout.h), in the whole width of the terminal.
std::string RenderSymbols(const Placement& p, int terminalColumns, int cellWidth, int cellHeight) {
  terminalColumns = std::max(terminalColumns, p.left + p.columns);
  ChafaCanvas* canvas = MakeCanvas(Mode::kSymbols, p, cellWidth, cellHeight, graph.picture);
  const size_t width = static_cast<size_t>(terminalColumns);
  std::vector<SymbolCell> cells(width * static_cast<size_t>(p.rows));
  std::vector<bool> shown(cells.size(), false);  // margin cells stay unwritten unless a text is there
  std::vector<bool> busy(cells.size(), false);   // the picture shows more than its background
  const int bg = kDosToAnsi[graph.bk & 7] + (graph.bk & 8);
  for (int r = 0; r < p.rows; ++r) {
    for (int c = 0; c < p.columns; ++c) {
      const size_t at = static_cast<size_t>(r) * width + static_cast<size_t>(p.left + c);
      SymbolCell& cell = cells[at];
      gint fg = 0, bgRgb = 0;
      chafa_canvas_get_raw_colors_at(canvas, c, r, &fg, &bgRgb);
      cell.ch = chafa_canvas_get_char_at(canvas, c, r);
      cell.fg = NearestAnsi(fg);
      cell.bg = NearestAnsi(bgRgb);
      shown[at] = true;
      busy[at] = (cell.ch != U' ' && cell.ch != 0 && cell.fg != bg) || cell.bg != bg;
    }
  }
  chafa_canvas_unref(canvas);
  const auto picture = [&](int column, int row) {
    return column >= 0 && column < terminalColumns && row >= 0 && row < p.rows &&
           busy[static_cast<size_t>(row) * width + static_cast<size_t>(column)];
  };
  for (const CellText& t : LayOutTexts(graph.items, p, terminalColumns, picture)) {
    const int fg = kDosToAnsi[t.colour & 7] + (t.colour & 8);
    for (size_t k = 0; k < t.text.size(); ++k) {
      const int row = t.vertical ? t.row + static_cast<int>(k) : t.row;
      const int column = t.vertical ? t.column : t.column + static_cast<int>(k);
      if (column < 0 || row < 0 || column >= terminalColumns || row >= p.rows) continue;
      const size_t at = static_cast<size_t>(row) * width + static_cast<size_t>(column);
      cells[at].ch = cp437::ToUnicode(static_cast<uint8_t>(t.text[k]));
      cells[at].fg = fg;
      cells[at].bg = bg;
      shown[at] = true;
    }
  }

  std::string out;
  out.reserve(cells.size() * 8);
  for (int r = 0; r < p.rows; ++r) {
    int fg = -1, cbg = -1;
    bool placedCursor = false;
    for (int c = 0; c < terminalColumns; ++c) {
      const size_t at = static_cast<size_t>(r) * width + static_cast<size_t>(c);
      if (!shown[at]) {
        placedCursor = false;
        continue;
      }
      if (!placedCursor) {
        out += CursorTo(p.top + r, c);
        placedCursor = true;
      }
      const SymbolCell& cell = cells[at];
      if (cell.fg != fg || cell.bg != cbg) {
        out += Colours(cell.fg, cell.bg);
        fg = cell.fg;
        cbg = cell.bg;
      }
      cp437::AppendUtf8(out, cell.ch == 0 ? U' ' : cell.ch);
    }
  }
  out += "\x1b[0m";
  return out;
}

std::string RenderPixels(Mode mode, const Placement& p, int cellWidth, int cellHeight) {
  // A picture source draws at the placement's own pixels, so that nothing
  // is scaled; a terminal that tells no cell size gets the source's size.
  SourcePicture source;
  std::vector<uint8_t> picture;
  if (graph.source) {
    source.width = cellWidth > 0 ? p.columns * cellWidth : kSourceWidth;
    source.height = cellHeight > 0 ? p.rows * cellHeight : kSourceHeight;
    picture = graph.source(source.width, source.height);
    if (picture.size() == static_cast<size_t>(source.width) * source.height * 4) source.rgba = &picture;
  }
  ChafaCanvas* canvas = MakeCanvas(mode, p, cellWidth, cellHeight, graph.frame, source);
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

std::string RenderView(Mode mode, int columns, int rows, int cellWidth, int cellHeight, PixelLimit limit) {
  const Placement p = PlaceView(mode, columns, rows, cellWidth, cellHeight, limit);
  std::string out = "\x1b[?25l\x1b[0m\x1b[2J";
  if (mode == Mode::kSymbols) {
    out += RenderSymbols(p, columns, cellWidth, cellHeight);
  } else {
    out += RenderPixels(mode, p, cellWidth, cellHeight);
  }
  return out;
}

}  // namespace gfx::present
