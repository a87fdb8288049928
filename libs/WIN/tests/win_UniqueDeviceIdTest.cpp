/*
 * Checks the equality and ordering that let a device id serve as a map key, where either part may
 * be unknown.
 */
#include "WIN/win_UniqueDeviceId.h"

#include <gtest/gtest.h>

#include <map>

namespace
{
win::UniqueDeviceId_t Id(glo::Optional_t<std::uint32_t> unit, glo::Optional_t<std::wstring> text)
{
    win::UniqueDeviceId_t id;
    id.mUnitId = unit;
    id.mIdentifier = text;
    return id;
}

TEST(UniqueDeviceId, KeysMapsPartByPartWithUnknownPartsFirst)
{
    const win::UniqueDeviceId_t none;
    const auto unit = Id(7U, {});
    const auto card = Id({}, std::wstring(L"/media/CARD/"));
    EXPECT_TRUE(none == win::UniqueDeviceId_t());
    EXPECT_FALSE(unit == Id(8U, {}));
    // The unit decides first: card has none and sorts before unit 7. With equal units the
    // identifier decides, again with the unknown one first.
    EXPECT_TRUE(none < card && card < unit && unit < Id(7U, std::wstring(L"a")));
    EXPECT_FALSE(unit < unit);
    std::map<win::UniqueDeviceId_t, int> spaces = {{unit, 1}, {card, 2}};
    EXPECT_EQ(spaces.at(Id(7U, {})), 1);
    EXPECT_EQ(spaces.at(Id({}, std::wstring(L"/media/CARD/"))), 2);
}
} // namespace
