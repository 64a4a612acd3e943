// Wide column data files in the layout of COVRUN's histories, made by the
// tests themselves: header lines that begin with a word, then data lines of
// the step in 6 columns and each value in the 17-column table form after a
// blank (" -1.23456789E-0001"), so that every field stands apart. A P
// history of n states holds 1 + n columns (two lines per step, P- then P+);
// a smoother history 1 + 2n (P+ and Ps). The values are random, of both
// signs and many magnitudes; the expected values are the tokens as written,
// converted by the C library.
#pragma once

#include <cmath>
#include <cstdlib>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/numtext.h"

namespace testsupport {

struct WideHistory {
  std::string text;                         // the file's bytes
  int headerLines = 2;
  int columns = 0;                          // step and values
  std::vector<std::vector<double>> values;  // [line][column - 1], as written
  size_t longestLine = 0;
};

// lines data lines of 1 + valueColumns columns.
inline WideHistory MakeWideHistory(int valueColumns, int lines, unsigned seed, const std::string& title) {
  WideHistory h;
  h.columns = 1 + valueColumns;
  std::mt19937 gen(seed);
  std::uniform_real_distribution<double> mantissa(-9.9, 9.9);
  std::uniform_int_distribution<int> exponent(-12, 12);
  std::ostringstream out;
  out << title << "\r\n" << "step";
  for (int c = 1; c <= valueColumns; ++c) out << " V(" << c << ")";
  out << "\r\n";
  for (int i = 0; i < lines; ++i) {
    std::string line = num::IntText(i / 2, 6);
    std::vector<double> row{static_cast<double>(i / 2)};
    for (int c = 1; c <= valueColumns; ++c) {
      const std::string field = num::ScientificOfWidth(mantissa(gen) * std::pow(10.0, exponent(gen)), 17);
      line += " " + field;
      row.push_back(std::strtod(field.c_str(), nullptr));
    }
    if (line.size() > h.longestLine) h.longestLine = line.size();
    out << line << "\r\n";
    h.values.push_back(row);
  }
  h.text = out.str();
  return h;
}

}  // namespace testsupport
