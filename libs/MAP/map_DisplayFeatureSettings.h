#pragma once
// Which categories of map features the user hides, per route profile, and the three exclusive
// type filters (areas, lines, points) that leave them out of drawing and nearest searches.
// The categories are those of the category table's display labels; each on/off value is a
// stored bool (default true, shown) named by the item number in decimal under
// "DisplayFeature\<feature type>\<group>" of the profile's key, or of the settings key when the
// profile manager does not know the profile. The group is the parent category of a
// subcategory, else the category itself. Reading a value that was never stored stores it as
// shown; a stored byte other than 0 and 1 is put back to shown.
//
// A hidden subcategory adds its types to the exclusive filter of its kind; a hidden category
// without subcategories adds its own; a hidden category with subcategories adds nothing by
// itself. A "DisplayServices" setting of 2 also leaves out the map service types
// (map::ServiceFilter) from points.
//
// The storing operations (SetDisplay, Update, ResetDisplayFeaturesForProfile) do not rebuild:
// the owner calls BuildDisplayFeatures afterwards (DisplaySettings_t does). A category table
// without display labels, or a category whose display filter is empty, halts (glo::Assert).
//
// Threads: BuildDisplayFeatures holds the lock for its whole length; the filter and feature
// accessors and DisplayFeaturesHash take the lock and return copies, so any thread may read
// while another rebuilds. The storing operations take no lock; profiles are read through
// pro::ProfileManager() and so on the thread that owns it.

#include "MAP/map_DisplayFeature.h"

#include "GLO/glo_AutoPtr.h"
#include "GLO/glo_Optional.h"
#include "MPL/filter/mpl_Filter.h"
#include "WIN/win_CriticalSection.h"
#include "WIN/win_RegKey.h"

#include <string>
#include <vector>

namespace mpl
{
class MdbSearchParameters_t;
struct ItemLabel_t;
} // namespace mpl

namespace map
{
class DisplayFeatureSettings_t
{
public:
    using Features_t = std::vector<DisplayFeature_t>;

    // Builds at once from the category table for the current profile. Both must outlive the
    // object; the application passes win::SettingsKey() and mpl::MdbSearchParameters().
    DisplayFeatureSettings_t(const win::RegKey_t& settingsKey,
                             const mpl::MdbSearchParameters_t& categories);
    DisplayFeatureSettings_t(const DisplayFeatureSettings_t&) = delete;
    DisplayFeatureSettings_t& operator=(const DisplayFeatureSettings_t&) = delete;

    // Rebuilds the features and the filters from the stored values of the current profile.
    void BuildDisplayFeatures();

    // Copies taken under the lock; each filter is exclusive.
    mpl::Filter_t AreaExclusiveFilter() const;
    mpl::Filter_t LineExclusiveFilter() const;
    mpl::Filter_t PointExclusiveFilter() const;
    Features_t DisplayFeatureList() const;

    // The stored value of a feature: category is the parent of a subcategory, unknown for a
    // category. Without a profile, the current one.
    bool GetDisplay(DisplayFeature_t::DisplayFeatureType_t type,
                    const glo::Optional_t<mpl::Items_t>& category, mpl::Items_t item) const;
    bool GetDisplay(DisplayFeature_t::DisplayFeatureType_t type,
                    const glo::Optional_t<mpl::Items_t>& category, mpl::Items_t item,
                    int profile) const;
    void SetDisplay(DisplayFeature_t::DisplayFeatureType_t type,
                    const glo::Optional_t<mpl::Items_t>& category, mpl::Items_t item, bool value,
                    int profile);
    // Stores the feature's value and those of its subcategories.
    void Update(const DisplayFeature_t& feature, const glo::Optional_t<mpl::Items_t>& category,
                const int& profile);

    // A new tree for any profile; this object's features and filters stay as they are.
    glo::AutoPtr<Features_t> DisplayFeaturesForProfile(int profile) const;
    // Forgets every stored value of the profile, which then shows everything. Throws the
    // profile manager's glo::OutOfRange_t for an unknown profile, deleting nothing.
    void ResetDisplayFeaturesForProfile(int profile);

    // One lowercase hexadecimal digit per four on/off values (each category's subcategories,
    // then the category; the first value in bit 0, a set bit for shown, the last digit
    // padded with set bits); "f" without features. Changes whenever a value changes.
    std::wstring DisplayFeaturesHash() const;

private:
    struct Filters_t
    {
        mpl::Filter_t mArea{mpl::Filter_t::Exclusive};
        mpl::Filter_t mLine{mpl::Filter_t::Exclusive};
        mpl::Filter_t mPoint{mpl::Filter_t::Exclusive};
    };

    // The features of the table's display labels for the profile, their exclusions added to
    // the filters.
    void BuildFeatures(Features_t& features, Filters_t& filters, int profile) const;
    DisplayFeature_t BuildFeature(DisplayFeature_t::DisplayFeatureType_t type,
                                  const glo::Optional_t<mpl::Items_t>& category,
                                  const mpl::ItemLabel_t& label, mpl::Filter_t& exclusions,
                                  int profile) const;
    mpl::Filter_t TypeFilter(const glo::Optional_t<mpl::Items_t>& category,
                             mpl::Items_t item) const;
    void AddServiceExclusions(mpl::Filter_t& points) const;
    win::RegKey_t FeatureKey(DisplayFeature_t::DisplayFeatureType_t type,
                             const glo::Optional_t<mpl::Items_t>& category, mpl::Items_t item,
                             int profile) const;

    win::RegKey_t mSettingsKey;
    const mpl::MdbSearchParameters_t& mCategories;
    Features_t mFeatures;
    Filters_t mFilters;
    // Guards the features, the filters and the hash.
    mutable win::CriticalSection_t mLock;
    mutable std::wstring mHash;
    mutable bool mHashStale = true;
};
} // namespace map
