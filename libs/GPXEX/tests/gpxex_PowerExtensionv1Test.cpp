#include "GPXEX/gpxex_PowerExtensionv1.h"

#include "gpxex_TestDom.h"

#include <gtest/gtest.h>

namespace
{
using namespace gpxex::test;

// Nothing in the program parses the power binding; its parse functions still read the
// number of the root's text.
TEST(PowerExtensionv1, TheRootTextIsTheNumber)
{
    EXPECT_EQ(*pwrx1::PowerInWatts(*Element("PowerInWatts", gcPwr, " 150\n")), 150);
    EXPECT_EQ(*pwrx1::PowerInWatts(*Element("PowerInWatts", gcPwr, "65535")), 65535);
    EXPECT_THROW(pwrx1::PowerInWatts(*Element("PowerInWatts", gcPwr, "1<x/>")),
                 xsd::cxx::tree::expected_text_content<wchar_t>);
    EXPECT_THROW(pwrx1::PowerInWatts(*Element("PowerInWatts", gcForeign, "1")),
                 xsd::cxx::tree::unexpected_element<wchar_t>);
}
} // namespace
