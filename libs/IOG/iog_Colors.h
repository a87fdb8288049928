#pragma once
// The colour codes of the D107 and D108 waypoints and of the D310 and D312 track headers.

#include "IOG/iog_CodedField.h"
#include "ODB/routes/odb_Route.h"

#include <array>

namespace iog
{
// D107: codes 0 to 3.
class Color107_t : public CodedField_t<Color107_t, std::uint8_t, odb::Color_t>
{
public:
    using Color_t = Code_t;
    static constexpr Code_t gcDefaultCode = 0;
    static constexpr odb::Color_t gcNoRowValue = 0;
    static const Pair_t mcArray[4];
    static const Table_t mcTable;

    // A code without a row halts (glo::Assert).
    explicit Color107_t(const Color_t& code = 0);
};

// D108 and D310: codes 0 to 15 and 255 (no colour set).
class Color108_t : public CodedField_t<Color108_t, std::uint8_t, odb::Color_t>
{
public:
    using Color_t = Code_t;
    static constexpr Code_t gcDefaultCode = 255;
    static constexpr odb::Color_t gcNoRowValue = 0;
    static const std::array<Pair_t, 17> mcArray;
    static const Table_t mcTable;

    // A code without a row throws glo::OutOfRange_t with an empty reason.
    explicit Color108_t(const Color_t& code = 255);
};

// D312: codes 0 to 16 (16 transparent) and 255 (no colour set).
class Color110_t : public CodedField_t<Color110_t, std::uint8_t, odb::Color_t>
{
public:
    using Color_t = Code_t;
    static constexpr Code_t gcDefaultCode = 255;
    static constexpr odb::Color_t gcNoRowValue = 0;
    static const std::array<Pair_t, 18> mcArray;
    static const Table_t mcTable;

    // A code without a row throws glo::OutOfRange_t with an empty reason.
    explicit Color110_t(const Color_t& code = 0);
};

// The rows code c -> colour c + 1 for c = 0 to Shifted - 1, then, when N is one more, the row
// of the code for no colour set (colour 0).
template <std::size_t Shifted, std::size_t N = Shifted + 1>
constexpr std::array<std::pair<std::uint32_t, odb::Color_t>, N> ColorRows(std::uint32_t unset)
{
    static_assert(N == Shifted || N == Shifted + 1);
    std::array<std::pair<std::uint32_t, odb::Color_t>, N> rows{};
    for (std::uint32_t c = 0; c < Shifted; ++c)
        rows[c] = {c, static_cast<odb::Color_t>(c + 1)};
    if constexpr (N > Shifted)
        rows[Shifted] = {unset, 0};
    return rows;
}
} // namespace iog
