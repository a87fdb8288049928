/*
 * Turns stored on/off values into a tree of map features and into three filters of hidden types,
 * for areas, lines and points. In a rebuild the category table supplies labels, and BuildFeature
 * reads each label's value, recurses into its subcategories and adds the types of what is hidden
 * to the filter of its kind. Storing goes through FeatureKey to the registry and leaves tree and
 * filters as they were until the next BuildDisplayFeatures. The hash is worked out from the tree
 * on demand and kept until a rebuild marks it stale.
 */
#include "MAP/map_DisplayFeatureSettings.h"

#include "MAP/map_DisplaySettings.h"
#include "MAP/map_PresetFilters.h"
#include "MAP/map_SymbolTables.h"

#include "GLO/glo_Assert.h"
#include "MPL/parameters/mpl_ItemLabel.h"
#include "MPL/parameters/mpl_SearchParameters.h"
#include "PRO/pro_Profile.h"
#include "PRO/pro_ProfileManager.h"
#include "WIN/win_RegValue.h"

#include <algorithm>
#include <bit>
#include <cstdint>

namespace map
{
namespace
{
constexpr const wchar_t* gcDisplayFeatureKeyName = L"DisplayFeature";
// The "All Subcategories" entries of the categories have the ids below this one.
constexpr mpl::Items_t gcEndOfAllSubcategories = static_cast<mpl::Items_t>(274);
constexpr int gcLineOrAreaImage = 76;

using FeatureLabels_t = std::vector<mpl::ItemLabel_t>;

void SortFeatureLabels(FeatureLabels_t& labels)
{
    std::stable_sort(labels.begin(), labels.end(), mpl::ItemLabel_t::CompareLabelName_t());
}

// A stored on/off byte other than 0 and 1 reads as the default.
void RepairFeatureFlag(win::RegValue_t<bool>& value)
{
    // The raw byte is read because a bool cannot show that 7 was stored. Only an answer of 1 from
    // GetBinaryValue is judged; after any other answer the value is left alone.
    std::uint8_t byte = 0;
    if (value.Key().GetBinaryValue(value.Name(), &byte, 1) == 1 && byte > 1)
        value.SetToDefault();
}

// Picks the filter for a label's exclusions and reports the matching feature type. The two
// numberings run in opposite directions, class 0 being Point (2) and class 2 being Area (0), so a
// plain cast would swap points and areas. Any other class gives null, and BuildFeatures then skips
// the label.
mpl::Filter_t* ExclusionsOfClass(mpl::ItemClass_t itemClass, mpl::Filter_t& area,
                                 mpl::Filter_t& line, mpl::Filter_t& point,
                                 DisplayFeature_t::DisplayFeatureType_t& type)
{
    switch (static_cast<int>(itemClass))
    {
    case 0:
        type = DisplayFeature_t::Point;
        return &point;
    case 1:
        type = DisplayFeature_t::Line;
        return &line;
    case 2:
        type = DisplayFeature_t::Area;
        return &area;
    default:
        return nullptr;
    }
}
} // namespace

DisplayFeatureSettings_t::DisplayFeatureSettings_t(const win::RegKey_t& settingsKey,
                                                   const mpl::MdbSearchParameters_t& categories)
    : mSettingsKey(settingsKey), mCategories(categories)
{
    BuildDisplayFeatures();
}

void DisplayFeatureSettings_t::BuildDisplayFeatures()
{
    const win::SmartCriticalSection_t lock(mLock);
    // The old entries go first because BuildFeatures only appends; without the clearing, a feature
    // that is shown again would stay in its filter.
    mFeatures.clear();
    mFilters.mArea.clear();
    mFilters.mLine.clear();
    mFilters.mPoint.clear();
    mHashStale = true;
    BuildFeatures(mFeatures, mFilters, pro::ProfileManager().CurrentProfileId());
    AddServiceExclusions(mFilters.mPoint);
}

void DisplayFeatureSettings_t::BuildFeatures(Features_t& features, Filters_t& filters,
                                             int profile) const
{
    FeatureLabels_t first;
    FeatureLabels_t second;
    mCategories.GetDisplayFilterLabels(first, second);
    glo::Assert(!first.empty() || !second.empty(), __FILE__, __LINE__);
    SortFeatureLabels(second);
    for (const FeatureLabels_t* labels : {&first, &second})
        for (const mpl::ItemLabel_t& label : *labels)
        {
            DisplayFeature_t::DisplayFeatureType_t type = DisplayFeature_t::Point;
            mpl::Filter_t* exclusions = ExclusionsOfClass(label.itemClass, filters.mArea,
                                                          filters.mLine, filters.mPoint, type);
            if (exclusions != nullptr)
                features.push_back(BuildFeature(type, {}, label, *exclusions, profile));
        }
}

void DisplayFeatureSettings_t::AddServiceExclusions(mpl::Filter_t& points) const
{
    // Opens the setting itself instead of asking DisplaySettings_t, whose constructor builds this
    // object before it repairs its own values. The range is therefore checked here too: a stored 5
    // is reset to shown and excludes nothing.
    win::RegValue_t<DisplaySettings_t::Display_t> services(mSettingsKey, L"DisplayServices",
                                                           DisplaySettings_t::DisplayServicesShown);
    const int stored = services.Get();
    if (stored < 0 || stored > 2)
        services.SetToDefault();
    else if (stored == DisplaySettings_t::DisplayServicesHidden)
        points += ServiceFilter();
}

mpl::Filter_t DisplayFeatureSettings_t::TypeFilter(const glo::Optional_t<mpl::Items_t>& category,
                                                   mpl::Items_t item) const
{
    if (category.IsKnown())
        return mCategories.GenerateDisplayFilter(category.Value(), item);
    FeatureLabels_t first;
    FeatureLabels_t second;
    mCategories.GetSubtypeDisplayFilterLabels(item, first, second);
    // A category's types are those of its "All Subcategories" entry, the first of the first
    // list, else of the second; without one, those of the category itself. The first list is
    // looked at last so that its entry wins.
    mpl::Items_t representative = item;
    // With an entry 270 in the second list and an entry 12 in the first, representative goes from
    // item to 270 and then to 12.
    for (const FeatureLabels_t* labels : {&second, &first})
    {
        const auto allEntry = std::find_if(labels->begin(), labels->end(),
                                           [](const mpl::ItemLabel_t& label)
                                           { return label.id < gcEndOfAllSubcategories; });
        if (allEntry != labels->end())
            representative = allEntry->id;
    }
    return mCategories.GenerateDisplayFilter(item, representative);
}

// Builds one entry and, on the way, adds the types of hidden features to exclusions. With an
// unknown category it handles a category and calls itself for each subcategory, passing its own id
// as the parent. A known category returns early, so the recursion ends at that second level.
DisplayFeature_t DisplayFeatureSettings_t::BuildFeature(
    DisplayFeature_t::DisplayFeatureType_t type, const glo::Optional_t<mpl::Items_t>& category,
    const mpl::ItemLabel_t& label, mpl::Filter_t& exclusions, int profile) const
{
    const bool value = GetDisplay(type, category, label.id, profile);
    mpl::Filter_t types = TypeFilter(category, label.id);
    glo::Assert(!types.empty(), __FILE__, __LINE__);

    int image = gcLineOrAreaImage;
    if (type == DisplayFeature_t::Point)
    {
        const mpl::FilterElement_t& firstType = *types.begin();
        // The symbol is looked up with one type and one bit number, so the lowest set bit of the
        // first element's mask stands for the whole feature: a mask of 12 (binary 1100) gives 2.
        const auto lowestBit = static_cast<std::uint8_t>(std::countr_zero(firstType.Mask()));
        image = LookupDefaultSymbolImage(firstType.Type(), lowestBit);
    }

    if (category.IsKnown())
    {
        if (!value)
        {
            types.make_exclusive();
            exclusions += types;
        }
        return DisplayFeature_t(type, label.id, label.name, image, value);
    }

    FeatureLabels_t first;
    FeatureLabels_t second;
    mCategories.GetSubtypeDisplayFilterLabels(label.id, first, second);
    SortFeatureLabels(second);
    std::vector<DisplayFeature_t> subTypes;
    for (const FeatureLabels_t* labels : {&first, &second})
        for (const mpl::ItemLabel_t& subLabel : *labels)
            subTypes.push_back(BuildFeature(type, label.id, subLabel, exclusions, profile));
    // Subcategories have already added their types above, each by its own value. If the category
    // and one of its two subcategories are off, only that subcategory's types are excluded.
    if (!value && subTypes.empty())
    {
        types.make_exclusive();
        exclusions += types;
    }
    return DisplayFeature_t(type, label.id, subTypes, label.name, image, value);
}

mpl::Filter_t DisplayFeatureSettings_t::AreaExclusiveFilter() const
{
    const win::SmartCriticalSection_t lock(mLock);
    return mFilters.mArea;
}

mpl::Filter_t DisplayFeatureSettings_t::LineExclusiveFilter() const
{
    const win::SmartCriticalSection_t lock(mLock);
    return mFilters.mLine;
}

mpl::Filter_t DisplayFeatureSettings_t::PointExclusiveFilter() const
{
    const win::SmartCriticalSection_t lock(mLock);
    return mFilters.mPoint;
}

DisplayFeatureSettings_t::Features_t DisplayFeatureSettings_t::DisplayFeatureList() const
{
    const win::SmartCriticalSection_t lock(mLock);
    return mFeatures;
}

win::RegKey_t DisplayFeatureSettings_t::FeatureKey(DisplayFeature_t::DisplayFeatureType_t type,
                                                   const glo::Optional_t<mpl::Items_t>& category,
                                                   mpl::Items_t item, int profile) const
{
    pro::ProfileManager_t& profiles = pro::ProfileManager();
    // ProfileExists is asked first because Profile throws for an unknown id; the settings key then
    // takes the profile's place.
    const win::RegKey_t base = profiles.ProfileExists(profile)
                                   ? profiles.Profile(profile).SubKey(gcDisplayFeatureKeyName)
                                   : win::RegKey_t(mSettingsKey, gcDisplayFeatureKeyName);
    // A category and its subcategories share one key. For a point category 5 with a subcategory
    // 300, both values lie under DisplayFeature\2\5, named 5 and 300.
    const int group = category.IsKnown() ? category.Value() : item;
    return win::RegKey_t(base,
                         std::to_wstring(static_cast<int>(type)) + L"\\" + std::to_wstring(group));
}

bool DisplayFeatureSettings_t::GetDisplay(DisplayFeature_t::DisplayFeatureType_t type,
                                          const glo::Optional_t<mpl::Items_t>& category,
                                          mpl::Items_t item) const
{
    return GetDisplay(type, category, item, pro::ProfileManager().CurrentProfileId());
}

bool DisplayFeatureSettings_t::GetDisplay(DisplayFeature_t::DisplayFeatureType_t type,
                                          const glo::Optional_t<mpl::Items_t>& category,
                                          mpl::Items_t item, int profile) const
{
    win::RegValue_t<bool> value(FeatureKey(type, category, item, profile),
                                std::to_wstring(static_cast<int>(item)), true);
    RepairFeatureFlag(value);
    return value.Get();
}

void DisplayFeatureSettings_t::SetDisplay(DisplayFeature_t::DisplayFeatureType_t type,
                                          const glo::Optional_t<mpl::Items_t>& category,
                                          mpl::Items_t item, bool value, int profile)
{
    win::RegValue_t<bool> stored(FeatureKey(type, category, item, profile),
                                 std::to_wstring(static_cast<int>(item)), value);
    stored.Set(value);
    // Flushed at once because the next rebuild opens the same value through a new RegValue_t
    // object.
    stored.Flush();
}

void DisplayFeatureSettings_t::Update(const DisplayFeature_t& feature,
                                      const glo::Optional_t<mpl::Items_t>& category,
                                      const int& profile)
{
    SetDisplay(feature.DisplayFeatureType(), category, feature.ItemType(), feature.Value(),
               profile);
    // The entry's own id becomes the parent of its subcategories, which puts them under the key
    // BuildFeature reads them from.
    for (const DisplayFeature_t& subType : feature.SubTypes())
        Update(subType, feature.ItemType(), profile);
}

glo::AutoPtr<DisplayFeatureSettings_t::Features_t>
DisplayFeatureSettings_t::DisplayFeaturesForProfile(int profile) const
{
    glo::AutoPtr<Features_t> features(new Features_t);
    // BuildFeatures needs a place for the exclusions, so they go into a scratch set that is
    // dropped. The built state is not touched, which is why no lock is taken.
    Filters_t scratch;
    BuildFeatures(*features, scratch, profile);
    return features;
}

void DisplayFeatureSettings_t::ResetDisplayFeaturesForProfile(int profile)
{
    pro::ProfileManager().Profile(profile).DeleteSubKey(gcDisplayFeatureKeyName);
}

std::wstring DisplayFeatureSettings_t::DisplayFeaturesHash() const
{
    const win::SmartCriticalSection_t lock(mLock);
    if (!mHashStale)
        return mHash;
    std::vector<bool> flags;
    for (const DisplayFeature_t& feature : mFeatures)
    {
        for (const DisplayFeature_t& subType : feature.SubTypes())
            flags.push_back(subType.Value());
        flags.push_back(feature.Value());
    }
    static constexpr wchar_t gcHashDigits[] = L"0123456789abcdef";
    std::wstring hash;
    for (std::size_t group = 0; group * 4 < flags.size() || (group == 0 && flags.empty()); ++group)
    {
        unsigned digit = 0;
        for (std::size_t bit = 0; bit < 4; ++bit)
        {
            const std::size_t index = group * 4 + bit;
            // For the three flags shown, hidden, shown, bits 0 and 2 are set, the missing fourth
            // flag sets bit 3, and 1 + 4 + 8 = 13 gives the digit d.
            if (index >= flags.size() || flags[index])
                digit |= 1u << bit;
        }
        hash += gcHashDigits[digit];
    }
    mHash = hash;
    mHashStale = false;
    return mHash;
}
} // namespace map
