/*
 * Tests which map features are shown, how hidden ones turn into filters and how the choice is
 * stored. Values are read from the registry when the settings are first made or when
 * BuildDisplayFeatures runs, and that step produces the feature list, the three filters and the
 * hash together. A test therefore stores its values first and asks for the features afterwards, or
 * rebuilds. Values can also belong to a profile, which is read and written apart from the current
 * one.
 */
#include "map_TestDisplay.h"

#include "MAP/map_DisplayFeatureSettings.h"
#include "MAP/map_PresetFilters.h"
#include "MAP/map_SymbolTables.h"

#include "GLO/glo_Exception.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{
using map::DisplayFeature_t;
using map::DisplayFeatureSettings_t;

// Held as plain numbers because the type is one level of the registry key under which a feature is
// stored.
constexpr int gcFeaturePointType = DisplayFeature_t::Point;
constexpr int gcFeatureLineType = DisplayFeature_t::Line;

class DisplayFeatures : public map::test::DisplayTest
{
protected:
    DisplayFeatureSettings_t& Features() { return Settings().FeatureSettings(); }

    // The on/off values in the order of the hash: subcategories, then their category.
    static std::vector<bool> Flags(const DisplayFeatureSettings_t::Features_t& features)
    {
        // For the three categories used here this gives six flags, in the order 220, 224, 326,
        // 328, 331, 226.
        std::vector<bool> flags;
        for (const DisplayFeature_t& feature : features)
        {
            for (const DisplayFeature_t& subType : feature.SubTypes())
                flags.push_back(subType.Value());
            flags.push_back(feature.Value());
        }
        return flags;
    }
};

TEST_F(DisplayFeatures, NothingStoredShowsEverythingAndStoresItShown)
{
    const DisplayFeatureSettings_t& features = Features();
    // These filters list what is hidden, so empty means that everything is shown. Even an empty
    // one is marked exclusive.
    EXPECT_TRUE(features.AreaExclusiveFilter().empty());
    EXPECT_TRUE(features.LineExclusiveFilter().empty());
    EXPECT_TRUE(features.PointExclusiveFilter().empty());
    EXPECT_TRUE(features.AreaExclusiveFilter().exclusive());

    const DisplayFeatureSettings_t::Features_t list = features.DisplayFeatureList();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].ItemType(), mpl::ItemAttractions);
    EXPECT_EQ(list[1].ItemType(), mpl::ItemGeographicPlaces);
    EXPECT_EQ(list[1].DisplayFeatureType(), DisplayFeature_t::Line);
    EXPECT_EQ(list[2].ItemType(), mpl::ItemMarine);
    EXPECT_EQ(list[2].Name(), L"Marine");
    ASSERT_EQ(list[2].SubTypes().size(), 3u);
    EXPECT_EQ(Flags(list), std::vector<bool>(6, true));

    // Each entry is type, category and item. A category stores its own value under its own number,
    // as in 226 and 226, beside its subcategories 326, 328 and 331.
    const std::tuple<int, int, int> stored[] = {
        {gcFeaturePointType, 220, 220}, {gcFeatureLineType, 224, 224},
        {gcFeaturePointType, 226, 226}, {gcFeaturePointType, 226, 326},
        {gcFeaturePointType, 226, 328}, {gcFeaturePointType, 226, 331}};
    for (const auto& [type, group, item] : stored)
        EXPECT_EQ(StoredByte(FeatureKey(type, group), std::to_wstring(item)), 1) << item;
}

TEST_F(DisplayFeatures, ImagesComeFromTheFirstTypeOfPointsAndAre76ForLines)
{
    const DisplayFeatureSettings_t::Features_t list = Features().DisplayFeatureList();
    // 0x2c subtype 1: the lowest set bit is 1.
    EXPECT_EQ(list[0].ImageIndex(), map::LookupDefaultSymbolImage(0x2c, 1));
    EXPECT_EQ(list[1].ImageIndex(), 76);
    // Without an "All Subcategories" entry a category takes the types of its first
    // subcategory, 0x103 subtype 1.
    EXPECT_EQ(list[2].ImageIndex(), map::LookupDefaultSymbolImage(0x103, 1));
    // Every subtype: the lowest set bit is 0.
    EXPECT_EQ(list[2].SubTypes()[1].ImageIndex(), map::LookupDefaultSymbolImage(0x101, 0));
}

TEST_F(DisplayFeatures, AHiddenSubcategoryPutsExactlyItsTypesIntoItsFilter)
{
    // Must come before Features(), which reads the store when it makes the settings.
    StoreFeature(gcFeaturePointType, 226, 328, false);
    const DisplayFeatureSettings_t& features = Features();
    // The expected types come from the category table itself, so the test holds if the types of
    // 328 change.
    mpl::Filter_t expected = mCategories.GenerateDisplayFilter(226, 328);
    expected.make_exclusive();
    EXPECT_TRUE(features.PointExclusiveFilter().Equals(expected));
    EXPECT_TRUE(features.AreaExclusiveFilter().empty());
    EXPECT_TRUE(features.LineExclusiveFilter().empty());
}

TEST_F(DisplayFeatures, AHiddenCategoryExcludesItsTypesOnlyWithoutSubcategories)
{
    // Marine has subcategories and these are all still shown, so hiding the category alone hides
    // no type.
    StoreFeature(gcFeaturePointType, 226, 226, false);
    EXPECT_TRUE(Features().PointExclusiveFilter().empty());

    StoreFeature(gcFeatureLineType, 224, 224, false);
    // The settings exist already and do not see the new stored value until they are rebuilt.
    Features().BuildDisplayFeatures();
    const mpl::Filter_t lines = Features().LineExclusiveFilter();
    // has() answers whether a type is let through: 0x47 belongs to the hidden category and is not,
    // 0x46 is untouched.
    EXPECT_FALSE(lines.has(0x47, 0));
    EXPECT_TRUE(lines.has(0x46, 0));
}

TEST_F(DisplayFeatures, HiddenServicesLeaveOutTheServiceTypes)
{
    // The 32-bit number 2, lowest byte first.
    StoreBytes(mKey, L"DisplayServices", {2, 0, 0, 0});
    mpl::Filter_t services = map::ServiceFilter();
    EXPECT_TRUE(Features().PointExclusiveFilter().Equals(services));
}

TEST_F(DisplayFeatures, TheHashPacksFourValuesPerDigit)
{
    StoreFeature(gcFeaturePointType, 226, 328, false);
    DisplayFeatureSettings_t& features = Features();
    // Shown, shown, then 326, 328 (hidden), 331 and 226: 0111 and 11 padded.
    EXPECT_EQ(features.DisplayFeaturesHash(), L"7f");

    // The empty parent addresses the category itself. The new value is stored, but the hash
    // belongs to the last build and stays as it was.
    features.SetDisplay(DisplayFeature_t::Point, {}, mpl::ItemMarine, false, 0);
    EXPECT_EQ(features.DisplayFeaturesHash(), L"7f") << "follows a rebuild only";
    features.BuildDisplayFeatures();
    // 331 shown, 226 hidden, two padding bits: 1011.
    EXPECT_EQ(features.DisplayFeaturesHash(), L"7d");
}

TEST_F(DisplayFeatures, AStoredByteOtherThanZeroOrOneReadsShown)
{
    StoreBytes(FeatureKey(gcFeaturePointType, 226), L"328", {2});
    EXPECT_TRUE(
        Features().GetDisplay(DisplayFeature_t::Point, mpl::ItemMarine, mpl::ItemNavigationAid));
    // The odd byte is not only read as shown, it is also replaced by 1 in the store.
    EXPECT_EQ(StoredByte(FeatureKey(gcFeaturePointType, 226), L"328"), 1);
}

TEST_F(DisplayFeatures, ValuesArePerProfileAndAProfileCanBeReset)
{
    // Profile 2 is made current while the change below goes to profile 3, so a mix-up of the two
    // would show.
    mProfiles->CurrentProfile(2);
    DisplayFeatureSettings_t& features = Features();
    DisplayFeature_t marine = features.DisplayFeatureList()[2];
    marine.Value(false);
    // The subcategories are made anew as hidden ones, because the tree given to Update carries a
    // value for each of them as well as for the category.
    std::vector<DisplayFeature_t> hidden;
    for (const DisplayFeature_t& subType : marine.SubTypes())
        hidden.emplace_back(subType.DisplayFeatureType(), subType.ItemType(), subType.Name(),
                            subType.ImageIndex(), false);
    const DisplayFeature_t allHidden(marine.DisplayFeatureType(), marine.ItemType(), hidden,
                                     marine.Name(), marine.ImageIndex(), false);
    features.Update(allHidden, {}, 3);

    // Without a profile number the current profile answers, here 2, which was not touched.
    EXPECT_TRUE(features.GetDisplay(DisplayFeature_t::Point, mpl::ItemMarine, mpl::ItemDepth));
    EXPECT_FALSE(features.GetDisplay(DisplayFeature_t::Point, mpl::ItemMarine, mpl::ItemDepth, 3));
    const glo::AutoPtr<DisplayFeatureSettings_t::Features_t> third =
        features.DisplayFeaturesForProfile(3);
    // Attractions and places stay shown; the four false values are the three marine subcategories
    // and marine itself.
    EXPECT_EQ(Flags(*third), (std::vector<bool>{true, true, false, false, false, false}));
    EXPECT_TRUE(features.PointExclusiveFilter().empty()) << "another profile's tree only";

    features.ResetDisplayFeaturesForProfile(3);
    EXPECT_EQ(Flags(*features.DisplayFeaturesForProfile(3)), std::vector<bool>(6, true));

    // Profile 0 means no profile, so the value goes below the settings key. The failed reset that
    // follows throws for the unknown number and leaves this value in place.
    features.SetDisplay(DisplayFeature_t::Point, mpl::ItemMarine, mpl::ItemDepth, false, 0);
    EXPECT_THROW(features.ResetDisplayFeaturesForProfile(424242), glo::OutOfRange_t);
    EXPECT_EQ(StoredByte(FeatureKey(gcFeaturePointType, 226), L"326"), 0)
        << "without a profile the values lie below the settings key";
}

// Readers copy the filters, features and hash while another thread rebuilds them.
TEST_F(DisplayFeatures, ReadersRunCleanBesideRebuilds)
{
    StoreFeature(gcFeaturePointType, 226, 328, false);
    // The settings are made here, before a reader starts, so the threads only meet rebuilds and
    // not the first construction.
    DisplayFeatureSettings_t& features = Features();
    std::atomic<bool> done{false};
    std::atomic<int> wrongReads{0};
    std::vector<std::thread> readers;
    for (int reader = 0; reader < 3; ++reader)
        readers.emplace_back(
            [&]
            {
                while (!done)
                {
                    // Each rebuild reads the same store and must give the same answers: 0x101
                    // hidden, three categories, hash 7f and no hidden lines. Any other answer
                    // means that a reader saw a half-built state.
                    if (features.PointExclusiveFilter().has(0x101, 0) ||
                        features.DisplayFeatureList().size() != 3 ||
                        features.DisplayFeaturesHash() != L"7f" ||
                        !features.LineExclusiveFilter().empty())
                        ++wrongReads;
                }
            });
    for (int rebuild = 0; rebuild < 200; ++rebuild)
        features.BuildDisplayFeatures();
    // Must be set before the joins, since the readers loop until they see it. The count is read
    // after the joins, when no reader can still add to it.
    done = true;
    for (std::thread& reader : readers)
        reader.join();
    EXPECT_EQ(wrongReads, 0);
}
} // namespace
