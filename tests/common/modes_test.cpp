// The mode table: name lookup, the position/slot map, labels and slot sets
// checked against the tables of the mode types and against each other.
#include "common/modes.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace common {
namespace {

TEST(FindModeType, WholeNamesInTableOrderCaseSensitive) {
  // The name may stand anywhere in the line, with a digit, blanks or other characters around it.
  // It must be complete and in capitals: COV_SMOOT, one letter short, finds nothing.
  struct Case {
    const char* line;
    int mode;
  } cases[] = {
      {"2 COV_SMOOTH   ", kCovSmooth},
      {"1 COVARIANCE   ", kCovariance},
      {"3 MONTE_SCHMIDT", kMonteSchmidt},
      {"2 MONTE_SMOOTH", kMonteSmooth},
      {"4 MONTECARLO", kMonteCarlo},
      {"STMQCOMPUTE", kStmqCompute},
      {"xxSTEADYSTATExx", kSteadyState},
      {"2 STEADYSTATE COVARIANCE", kCovariance},  // first in table order wins
      {"2 RDMPROCGEN SUBOPTIMAL", kSuboptimal},
      {"2 cov_smooth", kNoMode},
      {"2 Covariance", kNoMode},
      {"COV_SMOOT", kNoMode},
      {"", kNoMode},
  };
  for (const Case& c : cases) EXPECT_EQ(FindModeType(c.line), c.mode) << c.line;
}

TEST(PositionSlot, MapAndItsOwnInverse) {
  // Element 0 only fills the place, since positions start at 1. Positions 5 and 6 trade places
  // with 7 and 8: position 5 is slot 7, and 7 maps back to 5. So the one function converts in both
  // directions.
  const int expected[] = {0, 1, 2, 3, 4, 7, 8, 5, 6};
  for (int p = 1; p <= 8; ++p) {
    EXPECT_EQ(PositionSlot(p), expected[p]) << p;
    EXPECT_EQ(PositionSlot(PositionSlot(p)), p) << p;
  }
}

TEST(ModeTable, NamesCountsAndKeys) {
  for (int mode = 0; mode < kModeTypeCount; ++mode) {
    EXPECT_EQ(ModeTypeName(mode).size(), 13u) << mode;
    // The round trip also shows that no name earlier in the table is found inside a later one,
    // which would win the search.
    EXPECT_EQ(FindModeType(ModeTypeName(mode)), mode);
  }
  // The analysis utility lies outside the range of the loop above: it has no type name and no
  // parameters, yet it does have a processor name.
  EXPECT_EQ(ModeTypeName(kAnalysisUtility), "");
  EXPECT_EQ(ParameterCount(kAnalysisUtility), 0);
  EXPECT_EQ(ParameterCount(kNoMode), 0);
  // One count for each mode type in table order; a new type needs its entry here, or the loop
  // would read past the array.
  const int counts[] = {6, 7, 6, 6, 8, 8, 8, 8, 4, 2};
  for (int mode = 0; mode < kModeTypeCount; ++mode) EXPECT_EQ(ParameterCount(mode), counts[mode]);
  // The digit keys do not follow the table order.
  EXPECT_EQ(kModeTable[kCovSmooth].menuKey, "2");
  EXPECT_EQ(kModeTable[kSuboptimal].menuKey, "3");
  EXPECT_EQ(kModeTable[kMonteSmooth].menuKey, "6");
  EXPECT_EQ(kModeTable[kRdmProcGen].menuKey, "7");
  EXPECT_EQ(ProcessorName(kSteadyState), "STEADYX");
  EXPECT_EQ(ProcessorName(kStmqCompute), "PHIQGEN");
  EXPECT_EQ(ProcessorName(kMonteSchmidt), "COVRUN");
  EXPECT_EQ(ProcessorName(kAnalysisUtility), "ANALYX");
}

TEST(Labels, EighteenDistinctShortTexts) {
  // The set merges equal texts, so a repeated label would not add to its size.
  std::set<std::string_view> distinct(kLabels.begin(), kLabels.end());
  EXPECT_EQ(distinct.size(), 18u);
  for (auto label : kLabels) {
    // The longest label allowed is reached by position 8 of kRdmProcGen, checked below, which
    // fills all 33 characters.
    EXPECT_LE(label.size(), 33u) << label;
    EXPECT_EQ(label[0], ' ') << label;
  }
  // The byte E8 is the Greek Phi of code page 437. The bracket after it is no hex digit, so the
  // escape ends there.
  EXPECT_EQ(ParameterLabel(kCovariance, 1), " State Transition Matrix  [\xE8]");
  EXPECT_EQ(ParameterLabel(kStmqCompute, 2), " Noise Coefficient Matrix [G]");
  EXPECT_EQ(ParameterLabel(kRdmProcGen, 8), " State Process Generated [x]{#,*}");
  EXPECT_EQ(ParameterLabel(kCovSmooth, 5), " Smoothed Error Cov. [P] {#,*}");
  // A position past the last parameter of the type gives an empty label.
  EXPECT_EQ(ParameterLabel(kCovariance, 7), "");
  EXPECT_EQ(ParameterLabel(kSteadyState, 5), "");
}

// The marks of the labels ({#} output, {*} optional) and the prefix limit
// agree with the slot sets; every used slot is in exactly one role.
TEST(SlotSets, AgreeWithLabelsAndPositions) {
  for (int mode = 0; mode < kModeTypeCount; ++mode) {
    for (int p = 1; p <= ParameterCount(mode); ++p) {
      // Labels go by position but the sets by slot, so the label of position 5 is checked against
      // slot 7.
      const int s = PositionSlot(p);
      const std::string label(ParameterLabel(mode, p));
      const bool output = label.find('#') != std::string::npos;
      const bool optional = label.find('*') != std::string::npos;
      // Each Has counts as 0 or 1, so a sum of 1 rules out both a slot without a role and a slot
      // with two.
      const int roles = RequiredInputs(mode).Has(s) + OptionalInputs(mode).Has(s) +
                        RequiredOutputs(mode).Has(s) + OptionalOutputs(mode).Has(s);
      EXPECT_EQ(roles, 1) << mode << " " << p;
      EXPECT_EQ(RequiredOutputs(mode).Has(s) || OptionalOutputs(mode).Has(s), output) << label;
      EXPECT_EQ(OptionalInputs(mode).Has(s) || OptionalOutputs(mode).Has(s), optional) << label;
    }
    // One element more than there are slots lets the slot number be the index; element 0 stays
    // unused.
    bool used[kSlotCount + 1] = {};
    // The used slots need not be consecutive: six parameters mark slots 1, 2, 3, 4, 7 and 8 and
    // leave 5 and 6 free.
    for (int p = 1; p <= ParameterCount(mode); ++p) used[PositionSlot(p)] = true;
    for (int s = 1; s <= 8; ++s) {
      EXPECT_EQ(UsedSlots(mode).Has(s), used[s]) << mode << " " << s;
      // The roles of used slots were checked above; what remains is that a free slot appears in
      // none of the four sets.
      if (used[s]) continue;
      EXPECT_FALSE(RequiredInputs(mode).Has(s) || OptionalInputs(mode).Has(s) ||
                   RequiredOutputs(mode).Has(s) || OptionalOutputs(mode).Has(s))
          << mode << " " << s;
    }
  }
  // The inputs are the required and the optional ones; the Monte Carlo
  // types are the three whose names say so, and they alone read a z file.
  for (int mode = 0; mode < kModeTypeCount; ++mode) {
    for (int s = 1; s <= 8; ++s)
      EXPECT_EQ(Inputs(mode).Has(s), RequiredInputs(mode).Has(s) || OptionalInputs(mode).Has(s)) << mode << " " << s;
    const std::string_view name = kModeTable[static_cast<size_t>(mode)].name;
    // Searching backwards from index 0 can match only at the start, so this is a test for the
    // prefix.
    EXPECT_EQ(IsMonteCarloType(mode), name.rfind("MONTE", 0) == 0) << name;
  }
  // Numbers just outside the table on either side are accepted and give empty sets or false.
  EXPECT_TRUE(Inputs(-1).Empty() && Inputs(kModeTypeCount).Empty());
  EXPECT_FALSE(IsMonteCarloType(-1) || IsMonteCarloType(kModeTypeCount));
  EXPECT_TRUE(VectorSlots().Has(5) && VectorSlots().Has(7));
  EXPECT_FALSE(VectorSlots().Has(6));
  EXPECT_TRUE(HeaderWithoutEntryMode(kCovariance).Has(8));
  EXPECT_FALSE(HeaderWithoutEntryMode(kCovariance).Has(7));
  EXPECT_TRUE(HeaderWithoutEntryMode(kMonteCarlo).Has(7));
  EXPECT_TRUE(HeaderWithoutEntryMode(kSteadyState).Empty());
  EXPECT_TRUE(RequiredOutputs(kRdmProcGen).Has(5));
  EXPECT_TRUE(RequiredInputs(kAnalysisUtility).Empty());
  EXPECT_TRUE(UsedSlots(kAnalysisUtility).Empty());
}

}  // namespace
}  // namespace common
