// Data files as numpy's savetxt writes them by default: each value in the
// "%.18e" form (24 or 25 characters), values apart by one blank, one row a
// line; a 4 x 4 matrix thus has lines of about 100 characters, a 20 x 20 one
// of about 500. The values are the test's own, and the reference a reader's
// result is compared with is what strtod makes of the text as written.
#pragma once

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace testsupport {

using Rows = std::vector<std::vector<double>>;

// One value as savetxt writes it.
inline std::string SavetxtValue(double v) {
  char text[40];
  std::snprintf(text, sizeof text, "%.18e", v);
  return text;
}

// The rows, each a line ended by "\n"; lower keeps only the lower triangle
// (j <= i), as the suite's symmetric files hold it.
inline std::string SavetxtLines(const Rows& rows, bool lower = false) {
  std::string text;
  for (size_t i = 0; i < rows.size(); ++i) {
    const size_t count = lower ? i + 1 : rows[i].size();
    for (size_t j = 0; j < count; ++j) text += (j > 0 ? " " : "") + SavetxtValue(rows[i][j]);
    text += "\n";
  }
  return text;
}

// The same values, one a line in the short form "%.17g" (which a double
// reads back to itself): the model written with short lines.
inline std::string ShortLines(const Rows& rows, bool lower = false) {
  std::string text;
  char value[40];
  for (size_t i = 0; i < rows.size(); ++i)
    for (size_t j = 0; j < (lower ? i + 1 : rows[i].size()); ++j) {
      std::snprintf(value, sizeof value, "%.17g\n", rows[i][j]);
      text += value;
    }
  return text;
}

// What the text of a value as savetxt writes it reads back as.
inline double AsWritten(double v) { return std::strtod(SavetxtValue(v).c_str(), nullptr); }

// A full matrix of distinct values of many digits and both signs, scaled.
inline Rows DigitMatrix(int rows, int cols, double scale, unsigned seed) {
  Rows m(static_cast<size_t>(rows), std::vector<double>(static_cast<size_t>(cols)));
  unsigned s = seed;
  for (auto& row : m)
    for (double& v : row) {
      s = s * 1103515245u + 12345u;
      v = scale * (static_cast<double>((s >> 8) % 2000001) / 1000000.0 - 1.0) / 3.0;
    }
  return m;
}

}  // namespace testsupport
