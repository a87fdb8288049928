#pragma once
// The map display tests' world: settings and data keys of their own (emptied before and after
// each test), a profile manager on them, small category tables, display settings installed as
// map::DisplaySettings(), and a listener that counts what it hears.

#include "MAP/map_DisplaySettings.h"

#include "MPL/parameters/mpl_Category.h"
#include "MPL/parameters/mpl_ItemComposite.h"
#include "MPL/parameters/mpl_ItemLeaf.h"
#include "MPL/parameters/mpl_SearchParameters.h"
#include "PRO/pro_Profile.h"
#include "PRO/pro_ProfileManager.h"
#include "WIN/tests/win_TestTree.h"
#include "WIN/win_RegKey.h"
#include "WIN/win_RegValue.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace map::test
{
using Leaf_t = mpl::ItemLeaf_t;

inline Leaf_t DisplayLeaf(mpl::Items_t id, const wchar_t* label, const mpl::Category_t& entry,
                          mpl::ItemClass_t itemClass, bool sorted = false)
{
    return Leaf_t(id, win::ResourceId_t(label, L"MPL"), entry, true, sorted,
                  mpl::ItemComponent_t::Display, itemClass);
}

// Three display categories: points "Attractions" (220: 0x2c subtype 1), lines "Rivers" (224:
// 0x47, every subtype), and points "Marine" (226) with "Depth" (326: 0x103 subtype 1),
// "Navigation Aid" (328: 0x101, every subtype) and "Tide Station" (331: 0x1d subtype 0).
// "Marine" is sorted, so it comes third.
class ThreeCategoryTable_t : public mpl::MdbSearchParameters_t
{
public:
    ThreeCategoryTable_t()
    {
        MutableRoot().Add(mAttractions);
        MutableRoot().Add(mRivers);
        MutableRoot().Add(mMarine);
    }

private:
    Leaf_t mAttractions = DisplayLeaf(mpl::ItemAttractions, L"Attractions",
                                      mpl::Category_t(0x2c, 1), mpl::ItemClass_t::Point);
    Leaf_t mRivers =
        DisplayLeaf(mpl::ItemGeographicPlaces, L"Rivers",
                    mpl::Category_t(0x47, mpl::Category_t::gcAllSubtypes), mpl::ItemClass_t::Line);
    mpl::ItemComposite_t::Leaves_t mMarineLeaves = {
        DisplayLeaf(mpl::ItemDepth, L"Depth", mpl::Category_t(0x103, 1), mpl::ItemClass_t::Point),
        DisplayLeaf(mpl::ItemNavigationAid, L"Navigation Aid",
                    mpl::Category_t(0x101, mpl::Category_t::gcAllSubtypes),
                    mpl::ItemClass_t::Point),
        DisplayLeaf(mpl::ItemTideStation, L"Tide Station", mpl::Category_t(0x1d, 0),
                    mpl::ItemClass_t::Point)};
    mpl::ItemComposite_t mMarine{mpl::ItemMarine,
                                 win::ResourceId_t(L"Marine", L"MPL"),
                                 mMarineLeaves.begin(),
                                 mMarineLeaves.end(),
                                 true,
                                 true,
                                 mpl::ItemComponent_t::Display,
                                 mpl::ItemClass_t::Point};
};

// One area, one line and one point category, each of every type from 0 to 0x1ff.
class EveryTypeTable_t : public mpl::MdbSearchParameters_t
{
public:
    EveryTypeTable_t()
    {
        for (std::uint32_t type = 0; type <= 0x1ff; ++type)
            mEntries.emplace_back(static_cast<std::uint16_t>(type), mpl::Category_t::gcAllSubtypes);
        const mpl::Category_t* first = mEntries.data();
        const mpl::Category_t* last = first + mEntries.size();
        mLeaves.emplace_back(mpl::ItemLand, win::ResourceId_t(L"Land", L"MPL"), first, last, true,
                             false, mpl::ItemComponent_t::Display, mpl::ItemClass_t::Area);
        mLeaves.emplace_back(mpl::ItemOtherLines, win::ResourceId_t(L"Other Lines", L"MPL"), first,
                             last, true, false, mpl::ItemComponent_t::Display,
                             mpl::ItemClass_t::Line);
        mLeaves.emplace_back(mpl::ItemOtherPoints, win::ResourceId_t(L"Other", L"MPL"), first, last,
                             true, false, mpl::ItemComponent_t::Display, mpl::ItemClass_t::Point);
        for (const Leaf_t& leaf : mLeaves)
            MutableRoot().Add(leaf);
    }

private:
    std::vector<mpl::Category_t> mEntries;
    std::vector<Leaf_t> mLeaves;
};

// Counts each notification; may throw from DisplaySettingsUpdated.
class ListenerSpy_t : public DisplaySettingsListener_t
{
public:
    void DetailLevelUpdated() override { ++mDetail; }
    void DisplaySettingsUpdated() override;
    void OverlaySettingsUpdated() override { ++mOverlay; }
    int Total() const { return mDetail + mSettings + mOverlay; }

    int mDetail = 0;
    int mSettings = 0;
    int mOverlay = 0;
    bool mThrows = false;
};

// The keys, a profile manager on them and the process-wide settings replaced for the test.
class DisplayTest : public ::testing::Test
{
protected:
    DisplayTest();
    ~DisplayTest() override;

    // New display settings on the test's key and that table, installed as
    // map::DisplaySettings().
    DisplaySettings_t& Settings(const mpl::MdbSearchParameters_t& categories);
    DisplaySettings_t& Settings() { return Settings(mCategories); }

    // Where the feature values of a type and group lie without a profile.
    win::RegKey_t FeatureKey(int type, int group) const;
    // The stored byte of a value; -1 when missing.
    int StoredByte(const win::RegKey_t& key, const std::wstring& name) const;
    std::vector<std::uint8_t> StoredBytes(const std::wstring& name) const;
    void StoreBytes(const win::RegKey_t& key, const std::wstring& name,
                    const std::vector<std::uint8_t>& bytes) const;
    void StoreFeature(int type, int group, int item, bool shown) const;
    void ClearKeys() const;

    const win::RegKey_t mKey;
    const win::RegKey_t mDataKey;
    std::unique_ptr<pro::ProfileManager_t> mProfiles;
    pro::ProfileManager_t* mProfilesBefore = nullptr;
    ThreeCategoryTable_t mCategories;
    std::unique_ptr<DisplaySettings_t> mSettings;
    DisplaySettings_t* mSettingsBefore = nullptr;
};
} // namespace map::test
