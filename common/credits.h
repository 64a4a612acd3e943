// The credit lines that ESTIMO's and ANALYX's title screens share, with their
// places (column, row): who wrote the programs and the course text they come
// with. Each program writes its own subtitle and version line above them.
#pragma once

#include <array>
#include <string_view>

namespace common {

struct CreditLine {
  int column, row;
  std::string_view text;
};

constexpr std::array<CreditLine, 4> kCreditLines{{
    {26, 19, "Written by the Course Software Group"},
    {34, 22, "Included with"},
    {26, 23, "Random Processes and State"},
    {27, 24, "Estimation: A Course Text"},
}};

}  // namespace common
