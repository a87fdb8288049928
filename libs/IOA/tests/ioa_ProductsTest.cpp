/*
 * Pins the wide-string part number built from a product id: five zero-padded digits between two
 * fixed groups.
 */
#include "IOA/ioa_Products.h"

#include <gtest/gtest.h>

namespace ioa
{
namespace
{
TEST(Products, PartNumbersHoldTheProductIdInFiveDigits)
{
    EXPECT_EQ(OrveltPartNumberString(0), L"000-00000-00");
    EXPECT_EQ(OrveltPartNumberString(501), L"000-00501-00");
    EXPECT_EQ(OrveltPartNumberString(65535), L"000-65535-00");
}
} // namespace
} // namespace ioa
