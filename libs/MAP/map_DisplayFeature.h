#pragma once
// One entry of the feature visibility tree shown in the display settings: a category of map
// features (with its subcategories) or a subcategory, its label, its symbol image and whether
// it is shown. Copies are deep.

#include "MPL/parameters/mpl_Items.h"

#include <cstdint>
#include <string>
#include <vector>

namespace map
{
class DisplayFeature_t
{
public:
    enum DisplayFeatureType_t : std::int32_t
    {
        Area = 0,
        Line = 1,
        Point = 2
    };

    DisplayFeature_t(DisplayFeatureType_t type, mpl::Items_t item, const std::wstring& name,
                     int imageIndex, bool value);
    DisplayFeature_t(DisplayFeatureType_t type, mpl::Items_t item,
                     const std::vector<DisplayFeature_t>& subTypes, const std::wstring& name,
                     int imageIndex, bool value);

    DisplayFeatureType_t DisplayFeatureType() const { return mType; }
    mpl::Items_t ItemType() const { return mItem; }
    // The subcategories of a category, in the order built; empty for a subcategory.
    const std::vector<DisplayFeature_t>& SubTypes() const { return mSubTypes; }
    const std::wstring& Name() const { return mName; }
    // A point's default symbol image; 76 for lines and areas.
    int ImageIndex() const { return mImageIndex; }
    // True when shown.
    bool Value() const { return mValue; }
    // In memory only: DisplayFeatureSettings_t::Update stores it.
    void Value(bool value) { mValue = value; }
    void AddSubType(const DisplayFeature_t& subType) { mSubTypes.push_back(subType); }

private:
    DisplayFeatureType_t mType;
    mpl::Items_t mItem;
    std::vector<DisplayFeature_t> mSubTypes;
    std::wstring mName;
    int mImageIndex;
    bool mValue;
};
} // namespace map
