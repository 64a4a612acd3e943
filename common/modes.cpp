// The mode table lookups, the parameter labels by (mode, position) and the
// per-mode slot sets.
#include "common/modes.h"

#include <initializer_list>

namespace common {

// kLabelOf refers to these labels by place, the number at the end of each row, so a label inserted
// in the middle would shift the text of every later one. In the first label the hex escape ends at
// the bracket; a hex digit right after it would be read as part of the character code.
const std::array<std::string_view, kLabelCount> kLabels{
    " State Transition Matrix  [\xE8]",     // 0
    " Process Noise Covariance [Q]",       // 1
    " Measurement Connection [H]",         // 2
    " Measurement Noise Covariance [R]",   // 3
    " Error Covariance [P] {#,*}",         // 4
    " Smoothed Error Cov. [P] {#,*}",      // 5
    " Initial State Estimate [x0`]",       // 6
    " Initial State Bias [x0] {*}",        // 7
    " Initial Error Covariance [P0]",      // 8
    " Initial Covariance [P0] {*}",        // 9
    " Suboptimal Gains [K]",               // 10
    " Measurement Vector(s) [z]",          // 11
    " Measurement Generated [z] {#}",      // 12
    " State Estimate [x`] {#,*}",          // 13
    " State Process Generated [x]{#,*}",   // 14
    " Smoothed State Est. [x`] {#,*}",     // 15
    " State Coefficient Matrix [F]",       // 16
    " Noise Coefficient Matrix [G]",       // 17
};

namespace {

// Label index of each menu position 1..8 (index 0 unused), per mode; -1
// where the mode has no such position.
constexpr std::array<std::array<int, kSlotCount + 1>, kModeTypeCount> kLabelOf{{
    {-1, 0, 1, 2, 3, 4, 8, -1, -1},     // COVARIANCE
    {-1, 0, 1, 2, 3, 4, 8, 10, -1},     // SUBOPTIMAL
    {-1, 0, 1, 2, 3, 5, 8, -1, -1},     // COV_SMOOTH
    {-1, 0, 1, 2, 3, 4, 8, -1, -1},     // COV_SCHMIDT
    {-1, 0, 1, 2, 3, 6, 8, 11, 13},     // MONTECARLO
    {-1, 0, 1, 2, 3, 7, 9, 12, 14},     // RDMPROCGEN
    {-1, 0, 1, 2, 3, 6, 8, 11, 15},     // MONTE_SMOOTH
    {-1, 0, 1, 2, 3, 6, 8, 11, 13},     // MONTE_SCHMIDT
    {-1, 0, 1, 2, 3, -1, -1, -1, -1},   // STEADYSTATE
    {-1, 16, 17, -1, -1, -1, -1, -1, -1},  // STMQCOMPUTE
}};

// Slot s becomes bit s, so {1, 2, 3, 4, 8} gives 2 + 4 + 8 + 16 + 256 = 286. Bit 0 stays clear
// because slots count from 1.
constexpr SlotSet Slots(std::initializer_list<int> slots) {
  SlotSet set;
  for (int s : slots) set.bits = static_cast<uint16_t>(set.bits | (1U << s));
  return set;
}

// The rows below fill these fields by position, so reordering them would silently change every
// mode's sets. The first four sets must not overlap; the last one repeats slots already in them.
struct ModeSlots {
  SlotSet requiredInputs, optionalInputs, requiredOutputs, optionalOutputs, headerWithoutEntryMode;
};

// Rows stand in mode order and hold slots, not menu positions. PositionSlot links the two:
// position 5 is slot ((5 - 3) mod 4) + 5 = 7, and positions 6, 7 and 8 are slots 8, 5 and 6. So
// the 7 among COVARIANCE's optional outputs is its fifth menu line, the error covariance.
constexpr std::array<ModeSlots, kModeTypeCount> kModeSlots{{
    {Slots({1, 2, 3, 4, 8}), {}, {}, Slots({7}), Slots({8})},                 // COVARIANCE
    {Slots({1, 2, 3, 4, 5, 8}), {}, {}, Slots({7}), Slots({8})},              // SUBOPTIMAL
    {Slots({1, 2, 3, 4, 8}), {}, {}, Slots({7}), Slots({8})},                 // COV_SMOOTH
    {Slots({1, 2, 3, 4, 8}), {}, {}, Slots({7}), Slots({8})},                 // COV_SCHMIDT
    {Slots({1, 2, 3, 4, 5, 7, 8}), {}, {}, Slots({6}), Slots({7, 8})},        // MONTECARLO
    {Slots({1, 2, 3, 4}), Slots({7, 8}), Slots({5}), Slots({6}), Slots({7, 8})},  // RDMPROCGEN
    {Slots({1, 2, 3, 4, 5, 7, 8}), {}, {}, Slots({6}), Slots({7, 8})},        // MONTE_SMOOTH
    {Slots({1, 2, 3, 4, 5, 7, 8}), {}, {}, Slots({6}), Slots({7, 8})},        // MONTE_SCHMIDT
    {Slots({1, 2, 3, 4}), {}, {}, {}, {}},                                    // STEADYSTATE
    {Slots({1, 2}), {}, {}, {}, {}},                                          // STMQCOMPUTE
}};

}  // namespace

// The range check comes before the indexing in each of these lookups, because kNoMode is -1 and
// would read ahead of the table.
std::string_view ModeTypeName(int mode) { return IsModeType(mode) ? kModeTable[mode].paddedName : ""; }
int ParameterCount(int mode) { return IsModeType(mode) ? kModeTable[mode].parameterCount : 0; }
int PrefixLimit(int mode) { return IsModeType(mode) ? kModeTable[mode].prefixLimit : 0; }
std::string_view ParametersTitle(int mode) { return IsModeType(mode) ? kModeTable[mode].title : ""; }
int TitleColumn(int mode) { return IsModeType(mode) ? kModeTable[mode].titleColumn : 0; }

std::string_view ProcessorName(int mode) {
  // Tested first, since mode 10 fails IsModeType and would otherwise get the empty name.
  if (mode == kAnalysisUtility) return "ANALYX";
  return IsModeType(mode) ? kModeTable[mode].processor : "";
}

// The unpadded names are searched, so trailing blanks need not be present. Table order decides,
// not place in the text: "MONTECARLO COVARIANCE" gives kCovariance.
int FindModeType(std::string_view text) {
  for (int mode = 0; mode < kModeTypeCount; ++mode)
    if (text.find(kModeTable[mode].name) != std::string_view::npos) return mode;
  return kNoMode;
}

std::string_view ParameterLabel(int mode, int position) {
  // ParameterCount is at most 8, which also keeps position inside a row of kLabelOf. For example,
  // RDMPROCGEN at position 7 finds index 12, the generated measurement.
  if (!IsModeType(mode) || position < 1 || position > ParameterCount(mode)) return "";
  const int index = kLabelOf[mode][position];
  // Keeps a -1 cell from indexing kLabels, should a mode's parameter count ever exceed its
  // labelled positions.
  return index < 0 ? std::string_view{} : kLabels[index];
}

SlotSet RequiredInputs(int mode) { return IsModeType(mode) ? kModeSlots[mode].requiredInputs : SlotSet{}; }
SlotSet OptionalInputs(int mode) { return IsModeType(mode) ? kModeSlots[mode].optionalInputs : SlotSet{}; }
SlotSet RequiredOutputs(int mode) { return IsModeType(mode) ? kModeSlots[mode].requiredOutputs : SlotSet{}; }
SlotSet Inputs(int mode) { return SlotSet{static_cast<uint16_t>(RequiredInputs(mode).bits | OptionalInputs(mode).bits)}; }
SlotSet OptionalOutputs(int mode) { return IsModeType(mode) ? kModeSlots[mode].optionalOutputs : SlotSet{}; }
SlotSet UsedSlots(int mode) {
  // For RDMPROCGEN this joins 30, 384, 32 and 64 into 510, all eight slots. The header set is left
  // out because it adds no slot of its own.
  return {static_cast<uint16_t>(RequiredInputs(mode).bits | OptionalInputs(mode).bits | RequiredOutputs(mode).bits |
                                OptionalOutputs(mode).bits)};
}
SlotSet HeaderWithoutEntryMode(int mode) {
  return IsModeType(mode) ? kModeSlots[mode].headerWithoutEntryMode : SlotSet{};
}
// The same for every mode, although a slot's content differs: slot 5 holds measurements in
// MONTECARLO but the gains in SUBOPTIMAL.
SlotSet VectorSlots() { return Slots({5, 7}); }

}  // namespace common
