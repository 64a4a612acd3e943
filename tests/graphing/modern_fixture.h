// The modern look's tests share: a one-file setup, a command's output, the
// darkness-weighted middle of a line in a picture, and InChild
// (pango_child.h), where every test that draws with pango draws.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "frame_fixture.h"
#include "pango_child.h"

namespace graphing::testing_modern {

using namespace testing_frame;
using testing_pango::InChild;

// A setup of one file: curve A at y over x = 0, 1, ... with a legend name.
inline GraphSetup OneCurve(const std::vector<double>& x, const std::vector<double>& y, std::string name = "") {
  GraphSetup s;
  OpenFile(s, 1, 2);
  s.files[1].timeMarkColumn = 1;
  Column(s, 1, 1, x);
  Column(s, 1, 2, y);
  s.files[1].plotColumn[1] = 2;
  s.files[1].plotLabel[1] = name;
  return s;
}

// What a command writes on its standard output.
inline std::string Output(const std::string& command) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return out;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) out.append(buf, n);
  pclose(pipe);
  return out;
}

// The rows of the frame (or the picture's columns) where a line crosses:
// the darkness-weighted middle of the run of dark pixels along one column
// (or row) between lo and hi.
inline double DarkMiddle(const std::vector<uint8_t>& rgba, int width, bool alongColumn, int at, int lo, int hi) {
  double sum = 0, weight = 0;
  for (int k = lo; k <= hi; ++k) {
    const int x = alongColumn ? at : k, y = alongColumn ? k : at;
    const uint8_t* px = &rgba[(static_cast<size_t>(y) * width + x) * 4];
    const double w = 765.0 - px[0] - px[1] - px[2];
    sum += w * (k + 0.5);
    weight += w;
  }
  return weight > 0 ? sum / weight : -1;
}

}  // namespace graphing::testing_modern
