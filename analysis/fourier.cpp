#include "analysis/fourier.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <memory>
#include <thread>
#include <vector>

#include "analysis/choice.h"
#include "analysis/output_file.h"
#include "analysis/program.h"
#include "analysis/reader.h"
#include "analysis/state.h"
#include "analysis/transform_math.h"
#include "common/screen.h"
#include "common/threads.h"
#include "platform/console.h"
#include "platform/numtext.h"

namespace analysis {

namespace {

constexpr long double kTwoPi = 6.283185307179586L;
constexpr int kTableWidth = 17;
// The graph's Y range runs 5 % above the largest magnitude, so that the
// highest peak stands below the frame's top edge instead of on it.
constexpr long double kPeakMargin = 1.05L;

}  // namespace

int CounterColumn(int k) {
  int digits = 1;
  for (int v = std::max(k, 1); v >= 10; v /= 10) ++digits;
  return 40 - digits;
}

void TransformPoint(bool inverse, int q) {
  const long double c = inverse ? kTwoPi : -kTwoPi;
  const int n = ax.n;
  // The cosines and sines first, each independent of the others, then the
  // running sums (6-byte reals), whose chain is the only one left.
  std::array<double, kSampleCapacity> u, v;
  for (int j = 0; j < n; ++j) {
    const double angle = Round48(static_cast<long double>(q) * (c * j) / n);
    CosSin48(angle, u[j], v[j]);
  }
  double sumRe = 0.0, sumIm = 0.0;
  for (int j = 0; j < n; ++j) {
    const long double x = ax.x[j].v, y = ax.y[j].v;
    const double termRe = Round48(x * u[j] - y * v[j]);
    const double termIm = Round48(y * u[j] + x * v[j]);
    sumRe = Round48(static_cast<long double>(sumRe) + termRe);
    sumIm = Round48(static_cast<long double>(sumIm) + termIm);
  }
  if (!inverse) {
    sumRe = Round48(static_cast<long double>(sumRe) / n);
    sumIm = Round48(static_cast<long double>(sumIm) / n);
  }
  ax.fRe[q].v = sumRe;
  ax.fIm[q].v = sumIm;
}

std::string TransformTableLine(int q, long double re, long double im, long double magnitude) {
  return num::IntText(q, 5) + " " + num::ScientificOfWidth(re, kTableWidth) + " " +
         num::ScientificOfWidth(im, kTableWidth) + " " + num::ScientificOfWidth(magnitude, kTableWidth) +
         " " + num::ScientificOfWidth(magnitude * magnitude, kTableWidth);
}

void ComputeTransform(bool inverse) {
  con::ClrScr();
  con::WriteLn();
  con::TextColor(common::kLightRed);
  con::Write(std::string(33, ' ') + "** EXECUTING **");
  con::TextColor(common::kWhite);
  ax.k = ax.n;
  // The points q = 0 ... K, one more than the table lists: q = K is the
  // period's repeat of q = 0 (e^{-2 pi i K j / N} = 1), computed and kept in
  // F[K] as the program always has (the progress counter runs to K), but
  // neither written nor searched for the peak.
  const int points = ax.k + 1;
  con::WriteLn();
  const int row = con::WhereY();
  con::GotoXY(40, row);
  con::Write("/" + std::to_string(ax.k));
  const int counter = CounterColumn(ax.k);

  // The program has one thread, which reads the keys and draws; these workers
  // only compute. The points are independent (N = 1024 needs about 2.1
  // million cosines and sines in all), so workers take them in order from a
  // shared counter while this thread shows the progress of each in turn, and
  // the counter runs as many times faster as there are cores. Each point is
  // the same arithmetic on the same samples whichever thread computes it, so
  // the results, and the table's bytes, are those of one thread.
  auto done = std::make_unique<std::atomic<bool>[]>(static_cast<size_t>(points));
  std::atomic<int> next{0};
  auto work = [&] {
    for (;;) {
      const int q = next.fetch_add(1);
      if (q >= points) return;
      TransformPoint(inverse, q);
      done[q].store(true, std::memory_order_release);
      done[q].notify_one();
    }
  };
  const int workers = common::ThreadCount(points);
  std::vector<std::jthread> pool;
  if (workers > 1) {
    for (int i = 0; i < workers; ++i) pool.emplace_back(work);
  }
  for (int q = 0; q < points; ++q) {
    con::GotoXY(counter, row);
    con::Write(std::to_string(q));
    con::Flush();
    if (pool.empty()) {
      TransformPoint(inverse, q);
    } else {
      done[q].wait(false, std::memory_order_acquire);
    }
  }
  pool.clear();  // joins the workers

  // The table is written whole and put in place before the results show.
  BeginOutput();
  OutputLine(inverse ? "INVERSE DISCRETE FOURIER TRANSFORM OUTPUT - TIME-DOMAIN SAMPLES"
                     : "DISCRETE FOURIER TRANSFORM OUTPUT - SPECTRAL-DOMAIN SAMPLES");
  OutputLine(" INDEX       REAL            IMAGINARY         MAGNITUDE           POWER");
  ax.peak = 0.0L;
  for (int q = 0; q < ax.k; ++q) {
    const long double re = ax.fRe[q].v, im = ax.fIm[q].v;
    ax.magnitude[q] = std::sqrt(re * re + im * im);
    OutputLine(TransformTableLine(q, re, im, ax.magnitude[q].v));
    if (ax.magnitude[q] > ax.peak) ax.peak = ax.magnitude[q].v;
  }
  FinishOutput();
}

void FourierFunction(bool inverse) {
  con::TextBackground(common::kBlack);
  con::TextColor(common::kWhite);
  con::ClrScr();
  ax.squareRoot = false;
  ax.outputName.clear();
  if (!ReadDataSetup(ax.inputFileName, inverse ? kInverseFourier : kFourier)) {
    EndFunction();
    return;
  }
  if (ax.columns <= 0) {
    con::WriteLn("** NO DATA **");
    common::PauseOrKey(3);
    EndFunction();
    return;
  }
  if (!ReadSamples(inverse ? kInverseFourier : kFourier)) {
    EndFunction();
    return;
  }
  // Without a column of imaginary parts the samples are real.
  const bool noImaginaryColumn = ax.secondColumn == 0;
  if (noImaginaryColumn) std::fill(ax.y.begin(), ax.y.begin() + ax.n, num::Real48{});
  ComputeTransform(inverse);
  ax.peak = static_cast<long double>(ax.peak.v) * kPeakMargin;
  ResultChoiceLoop(inverse ? " to view Inverse Discrete Fourier Transform" : " to view Discrete Fourier Transform",
                   nullptr);
  EndFunction();
}

}  // namespace analysis
