/*
 * Takes the category names through defaults, changes, listener calls and reloading in one test.
 * The steps share the object returned by WaypointCategoryNames() and the settings key behind it,
 * so each builds on the one before and their order matters.
 */
#include "ODB/waypoints/odb_WaypointCategoryNames.h"

#include "ODB/waypoints/odb_Waypoint.h"
#include "WIN/win_RegKey.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace odb
{
namespace
{
class CountingListener_t : public WptCatNamesListener_t
{
public:
    void CategoryNamesChanged() override { ++mCalls; }
    int mCalls = 0;
};

// Stored values are numbered from 1 while the names are indexed from 0: index 3 is stored as
// "Category4".
std::wstring StoredName(int category)
{
    return win::ConstRegValue_t<std::wstring>(
               win::RegKey_t(win::SettingsKey(), L"WaypointCategoryNames"),
               L"Category" + std::to_wstring(category))
        .Get();
}
} // namespace

TEST(WaypointCategoryNames, DefaultsChangesListenersAndTheLengthReset)
{
    // Stored names left by an earlier run would hide the defaults, so they go before the names are
    // first fetched here.
    win::SettingsKey().DeleteSubKey(L"WaypointCategoryNames");
    WaypointCategoryNames_t& names = WaypointCategoryNames();
    const std::vector<std::wstring> defaults = WaypointCategoryNames_t::DefaultValues();
    ASSERT_EQ(16u, defaults.size());
    EXPECT_EQ(L"Category 1", defaults[0]);
    EXPECT_EQ(L"Category 16", defaults[15]);
    EXPECT_EQ(defaults, names.CategoryNames());
    EXPECT_EQ(L"Category 16", StoredName(16));
    EXPECT_THROW(WaypointCategoryNames_t::DefaultValue(16), std::out_of_range);
    EXPECT_THROW(WaypointCategoryNames_t::DefaultValue(-1), std::out_of_range);

    CountingListener_t first;
    CountingListener_t second;
    names.AddListener(&first);
    // Adding a listener twice must not double its calls: two changes below give a count of 2.
    names.AddListener(&first);
    names.AddListener(&second);
    names.SetCategoryName(0, L"Friends");
    names.SetCategoryName(3, L"Shops");
    EXPECT_EQ(2, first.mCalls);
    EXPECT_EQ(2, second.mCalls);
    names.RemoveListener(&second);
    EXPECT_EQ(L"Friends", names.CategoryNames()[0]);
    EXPECT_EQ(L"Friends", StoredName(1));

    Waypoint_t point;
    // 0x0009 has bits 0 and 3 set, which select the names at indexes 0 and 3.
    point.Categories(0x0009);
    EXPECT_EQ(std::vector<std::wstring>({L"Friends", L"Shops"}), point.CategoryNames());

    // 16 characters stay; 17 are reset when the names are loaded again.
    names.SetCategoryName(1, std::wstring(16, L'x'));
    names.SetCategoryName(2, std::wstring(17, L'y'));
    EXPECT_EQ(std::wstring(17, L'y'), names.CategoryNames()[2]);
    // A second object loads from the settings; its reset of the long name is also written back.
    const WaypointCategoryNames_t reloaded;
    EXPECT_EQ(std::wstring(16, L'x'), reloaded.CategoryNames()[1]);
    EXPECT_EQ(L"Category 3", reloaded.CategoryNames()[2]);
    EXPECT_EQ(L"Category 3", StoredName(3));

    // The listener is a local, so it must be unregistered before it goes. The restoring loop then
    // leaves its count at 4.
    names.RemoveListener(&first);
    for (int index = 0; index < gcCategoryCount; ++index)
        names.SetCategoryName(index, defaults[static_cast<std::size_t>(index)]);
    EXPECT_EQ(4, first.mCalls);
}
} // namespace odb
