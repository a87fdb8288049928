/*
 * Defines the tables that CodedField_t searches in both directions for three kinds of colour
 * field, and checks the code each constructor is given.
 */
#include "IOG/iog_Colors.h"

#include "GLO/glo_Assert.h"

namespace iog
{
namespace
{
template <class Field> void RequireRow(typename Field::Code_t code)
{
    if (!Field::HasRow(code))
        throw glo::OutOfRange_t(__FILE__, __LINE__, std::wstring());
}
} // namespace

// Dark gray, red, green, blue.
const Color107_t::Pair_t Color107_t::mcArray[4] = {{0, 9}, {1, 10}, {2, 11}, {3, 13}};
// Colour 0 has no row here, so it is sent as the default code 0, dark gray.
const Color107_t::Table_t Color107_t::mcTable = MakeTable<Table_t>(mcArray);

// Codes 0 to 15 become colours 1 to 16.
const std::array<Color108_t::Pair_t, 17> Color108_t::mcArray = ColorRows<16>(255);
const Color108_t::Table_t Color108_t::mcTable = MakeTable<Table_t>(mcArray);

// One row more: code 16 is colour 17.
const std::array<Color110_t::Pair_t, 18> Color110_t::mcArray = ColorRows<17>(255);
const Color110_t::Table_t Color110_t::mcTable = MakeTable<Table_t>(mcArray);

Color107_t::Color107_t(const Color_t& code) : CodedField_t(code)
{
    glo::Assert(HasRow(code), __FILE__, __LINE__);
}

Color108_t::Color108_t(const Color_t& code) : CodedField_t(code)
{
    RequireRow<Color108_t>(code);
}

Color110_t::Color110_t(const Color_t& code) : CodedField_t(code)
{
    RequireRow<Color110_t>(code);
}
} // namespace iog
