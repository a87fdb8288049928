/*
 * Builds the fixed type and subtype lists that decide which map features pass. A short-lived
 * builder gathers the elements of one preset and hands them to a filter that is either inclusive
 * (what is listed passes) or exclusive (what is listed is held back). Each filter is a
 * function-local static, so the language builds it once and makes other threads wait during a
 * first call. Type numbers repeat between kinds: 0x14 stands in both an area and a point preset,
 * so a filter makes sense only for its own kind of feature.
 */
#include "MAP/map_PresetFilters.h"

#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <vector>

namespace map
{
namespace
{
// Collects the elements of one preset in the order they are listed.
class PresetElements_t
{
public:
    // Every type from first to last, each with all its subtypes.
    PresetElements_t& Types(std::uint16_t first, std::uint16_t last)
    {
        // The counter is wider than the type number, so a last of 0xffff still ends the loop; a
        // 16-bit counter would wrap to 0 and run on. A first above last adds nothing.
        for (std::uint32_t type = first; type <= last; ++type)
            mElements.push_back(
                mpl::FilterElement_t(static_cast<std::uint16_t>(type), nullptr, 0).All());
        // Returning the builder lets calls be chained on a temporary. The chain has to end in
        // Filter() within the same statement, because the temporary and its list are gone after
        // it.
        return *this;
    }
    PresetElements_t& Type(std::uint16_t type) { return Types(type, type); }
    PresetElements_t& Subtypes(std::uint16_t type, std::initializer_list<std::uint8_t> subtypes)
    {
        // One element holds all the listed subtypes of the type, unlike Types(), which adds one
        // element for each type number.
        mElements.emplace_back(type, subtypes.begin(), subtypes.size());
        return *this;
    }
    // The subtypes from first to last.
    PresetElements_t& SubtypeRange(std::uint16_t type, std::uint8_t first, std::uint8_t last)
    {
        // The element takes a pointer and a count, so the range is first written out:
        // SubtypeRange(0x93, 7, 10) hands over 7, 8, 9 and 10. The counter is an unsigned int so
        // that a last of 255 ends the loop too.
        std::vector<std::uint8_t> subtypes;
        for (unsigned subtype = first; subtype <= last; ++subtype)
            subtypes.push_back(static_cast<std::uint8_t>(subtype));
        mElements.emplace_back(type, subtypes.data(), subtypes.size());
        return *this;
    }
    // Every subtype of the type but one.
    PresetElements_t& AllSubtypesBut(std::uint16_t type, std::uint8_t subtype)
    {
        // The order matters: the element is first widened to every subtype and then loses the one.
        // Erasing before All() would have no lasting effect, as All() would bring the subtype
        // back.
        mpl::FilterElement_t element(type, subtype);
        element.All().erase(mpl::FilterElement_t::Bit(subtype));
        mElements.push_back(element);
        return *this;
    }

    // The mode applies to the whole list, so one preset can't mix passed and held-back elements;
    // AllSubtypesBut() covers the case of a single exception within a type.
    mpl::Filter_t Filter(mpl::Filter_t::Clusive_t mode) const
    {
        return mpl::Filter_t(mElements.data(), mElements.size(), mode);
    }

private:
    std::vector<mpl::FilterElement_t> mElements;
};

// Shared by the excluding and the including tide filter, so a change to the subtypes reaches both
// and they stay exact opposites.
const mpl::FilterElement_t& TideStationsFilterElement()
{
    static const mpl::FilterElement_t element = []
    {
        const std::uint8_t subtypes[] = {0, 1, 2, 3, 6};
        return mpl::FilterElement_t(0x1d, subtypes, std::size(subtypes));
    }();
    return element;
}

// Has no subtype in common with the tide element; together the two cover subtypes 0 to 8 of type
// 0x1d. A subtype moved from one list to the other must leave the first, or both including filters
// would pass it.
const mpl::FilterElement_t& CurrentStationsFilterElement()
{
    static const mpl::FilterElement_t element = []
    {
        const std::uint8_t subtypes[] = {4, 5, 7, 8};
        return mpl::FilterElement_t(0x1d, subtypes, std::size(subtypes));
    }();
    return element;
}
} // namespace

const mpl::Filter_t& CityAreaFilter()
{
    static const mpl::Filter_t filter =
        PresetElements_t().Types(0x01, 0x03).Type(0x88).Filter(mpl::Filter_t::Inclusive);
    return filter;
}

// Only subtypes 0 to 7 are listed, so an area of type 0x83 with subtype 8 does not pass.
const mpl::Filter_t& IsoAreaFilter()
{
    static const mpl::Filter_t filter =
        PresetElements_t().SubtypeRange(0x83, 0, 7).Filter(mpl::Filter_t::Inclusive);
    return filter;
}

const mpl::Filter_t& LandAreaFilter()
{
    static const mpl::Filter_t filter =
        PresetElements_t().SubtypeRange(0x81, 0, 3).Filter(mpl::Filter_t::Inclusive);
    return filter;
}

const mpl::Filter_t& PublicLandSurveyFilter()
{
    static const mpl::Filter_t filter =
        PresetElements_t().SubtypeRange(0x93, 7, 10).Filter(mpl::Filter_t::Inclusive);
    return filter;
}

// Type 0x89 is divided among three area filters without overlap: subtypes 0 to 10 here, 11 in
// RunwayAreaFilter() and 12 to 14 in ParkAreaFilter(). The plain range stops at 0x0d because 0x0e
// belongs to the runway filter.
const mpl::Filter_t& ManMadeAreaFilter()
{
    static const mpl::Filter_t filter = PresetElements_t()
                                            .Types(0x04, 0x0d)
                                            .Type(0x13)
                                            .SubtypeRange(0x89, 0, 10)
                                            .Filter(mpl::Filter_t::Inclusive);
    return filter;
}

const mpl::Filter_t& MiscAreaFilter()
{
    static const mpl::Filter_t filter =
        PresetElements_t().Subtypes(0x86, {1, 10, 18}).Filter(mpl::Filter_t::Inclusive);
    return filter;
}

// Shares type 0x86 with MiscAreaFilter(), which takes subtypes 1, 10 and 18; no subtype is in
// both, and 20 is in neither.
const mpl::Filter_t& ImageryAreaFilter()
{
    static const mpl::Filter_t filter =
        PresetElements_t().Subtypes(0x86, {19, 21}).Filter(mpl::Filter_t::Inclusive);
    return filter;
}

const mpl::Filter_t& ParkAreaFilter()
{
    static const mpl::Filter_t filter = PresetElements_t()
                                            .Types(0x14, 0x1a)
                                            .Types(0x1e, 0x20)
                                            .Type(0x8a)
                                            .Subtypes(0x89, {12, 13, 14})
                                            .Filter(mpl::Filter_t::Inclusive);
    return filter;
}

// Of type 0x8e, subtypes 8, 12 and 13 are left out, which is why the list is written out instead
// of given as a range.
const mpl::Filter_t& RunwayAreaFilter()
{
    static const mpl::Filter_t filter =
        PresetElements_t()
            .Type(0x0e)
            .Subtypes(0x89, {11})
            .Subtypes(0x8e, {0, 1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 14, 15, 16})
            .Filter(mpl::Filter_t::Inclusive);
    return filter;
}

// The ranges leave gaps: 0x45, 0x4a and 0x4b do not pass.
const mpl::Filter_t& WaterAreaFilter()
{
    static const mpl::Filter_t filter = PresetElements_t()
                                            .Type(0x28)
                                            .Type(0x32)
                                            .Types(0x3c, 0x44)
                                            .Types(0x46, 0x49)
                                            .Type(0x4c)
                                            .Type(0x8b)
                                            .Filter(mpl::Filter_t::Inclusive);
    return filter;
}

const mpl::Filter_t& WoodsAreaFilter()
{
    static const mpl::Filter_t filter =
        PresetElements_t().Type(0x50).Subtypes(0x8c, {3}).Filter(mpl::Filter_t::Inclusive);
    return filter;
}

// The three contour filters follow one pattern: a plain type from 0x20 to 0x22 and the matching
// subtype 0 to 2 of type 0x49. A contour line therefore passes exactly one of them, though
// MarineLineFilter() and AllLineFilter() pass it as well.
const mpl::Filter_t& MinorContourLineFilter()
{
    static const mpl::Filter_t filter =
        PresetElements_t().Type(0x20).Subtypes(0x49, {0}).Filter(mpl::Filter_t::Inclusive);
    return filter;
}

const mpl::Filter_t& IntContourLineFilter()
{
    static const mpl::Filter_t filter =
        PresetElements_t().Type(0x21).Subtypes(0x49, {1}).Filter(mpl::Filter_t::Inclusive);
    return filter;
}

const mpl::Filter_t& MajorContourLineFilter()
{
    static const mpl::Filter_t filter =
        PresetElements_t().Type(0x22).Subtypes(0x49, {2}).Filter(mpl::Filter_t::Inclusive);
    return filter;
}

// Narrower than its name: type 0x42 and types 0x2c to 0x3f do not pass, nor does subtype 1 of
// 0x41, which FishingLineFilter() takes. Of 0x47 only subtypes 1, 2, 6 and 7 pass.
const mpl::Filter_t& AllLineFilter()
{
    static const mpl::Filter_t filter = PresetElements_t()
                                            .Types(0x00, 0x2b)
                                            .Type(0x40)
                                            .Types(0x43, 0x46)
                                            .Types(0x48, 0x6d)
                                            .Subtypes(0x41, {0, 2, 3, 4, 5, 6, 7, 8, 9})
                                            .Subtypes(0x47, {1, 2, 6, 7})
                                            .Filter(mpl::Filter_t::Inclusive);
    return filter;
}

// Overlaps MarineLineFilter(), which also passes types 0x01 to 0x13 and subtypes 0 to 11 of 0x48,
// so passing one filter does not rule out the other.
const mpl::Filter_t& RoadFilter()
{
    static const mpl::Filter_t filter = PresetElements_t()
                                            .Types(0x01, 0x13)
                                            .SubtypeRange(0x48, 0, 11)
                                            .Filter(mpl::Filter_t::Inclusive);
    return filter;
}

// Type 0x29 is skipped between the first two ranges, and 0x4c lacks subtype 4. The subtype ranges
// are closed, so a higher subtype, such as 19 of type 0x46, does not pass here.
const mpl::Filter_t& MarineLineFilter()
{
    static const mpl::Filter_t filter = PresetElements_t()
                                            .Types(0x00, 0x28)
                                            .Types(0x2a, 0x2b)
                                            .Type(0x40)
                                            .Types(0x4d, 0x4f)
                                            .SubtypeRange(0x41, 0, 10)
                                            .SubtypeRange(0x43, 0, 7)
                                            .SubtypeRange(0x44, 0, 12)
                                            .SubtypeRange(0x45, 0, 8)
                                            .SubtypeRange(0x46, 0, 18)
                                            .SubtypeRange(0x47, 0, 7)
                                            .SubtypeRange(0x48, 0, 13)
                                            .SubtypeRange(0x49, 0, 5)
                                            .SubtypeRange(0x4a, 0, 5)
                                            .Subtypes(0x4c, {0, 1, 2, 3, 5})
                                            .Filter(mpl::Filter_t::Inclusive);
    return filter;
}

// Not a subset of MarineLineFilter(): subtype 8 of 0x43 and subtypes 19 and 20 of 0x46 pass only
// here of the two.
const mpl::Filter_t& FishingLineFilter()
{
    static const mpl::Filter_t filter = PresetElements_t()
                                            .Type(0x17)
                                            .Type(0x19)
                                            .Type(0x1c)
                                            .Type(0x1e)
                                            .Types(0x27, 0x28)
                                            .Types(0x2a, 0x2b)
                                            .Types(0x4d, 0x4f)
                                            .Subtypes(0x41, {1})
                                            .Subtypes(0x43, {7, 8})
                                            .Subtypes(0x44, {4, 9})
                                            .SubtypeRange(0x45, 1, 8)
                                            .Subtypes(0x46, {7, 8, 10, 19, 20})
                                            .SubtypeRange(0x47, 0, 7)
                                            .Filter(mpl::Filter_t::Inclusive);
    return filter;
}

const mpl::Filter_t& ExcludePointPopupFilter()
{
    static const mpl::Filter_t filter = PresetElements_t()
                                            .Types(0x14, 0x15)
                                            .Types(0x1e, 0x1f)
                                            .Types(0x105, 0x106)
                                            .Subtypes(0x103, {2})
                                            .Subtypes(0x108, {1})
                                            .Filter(mpl::Filter_t::Exclusive);
    return filter;
}

// The exceptions read as double negatives: the filter holds back every subtype of 0x2f but 4, so
// subtype 4 passes. The same goes for 0x110. Both types sit in gaps of the ranges above them;
// widening a range over 0x2f would list its subtype 4 too.
const mpl::Filter_t& ServiceFilter()
{
    static const mpl::Filter_t filter = PresetElements_t()
                                            .Types(0x29, 0x2e)
                                            .Types(0x30, 0x31)
                                            .Type(0x40)
                                            .Types(0x45, 0x46)
                                            .Type(0x4d)
                                            .Types(0x10b, 0x10f)
                                            .Type(0x111)
                                            .Types(0x135, 0x137)
                                            .AllSubtypesBut(0x2f, 4)
                                            .AllSubtypesBut(0x110, 4)
                                            .Filter(mpl::Filter_t::Exclusive);
    return filter;
}

const mpl::Filter_t& GpnFilter()
{
    static const mpl::Filter_t filter = PresetElements_t()
                                            .Types(0x64, 0x65)
                                            .SubtypeRange(0x66, 0, 24)
                                            .Filter(mpl::Filter_t::Exclusive);
    return filter;
}

const mpl::Filter_t& SmallCityFilter()
{
    static const mpl::Filter_t filter = PresetElements_t()
                                            .Types(0x09, 0x0d)
                                            .Subtypes(0x114, {0, 10, 11, 12})
                                            .Filter(mpl::Filter_t::Exclusive);
    return filter;
}

// Holds back the listed points and passes the rest, although the name doesn't say so; the same is
// true of ServiceFilter(), GpnFilter() and SmallCityFilter().
const mpl::Filter_t& SoundingFilter()
{
    static const mpl::Filter_t filter =
        PresetElements_t().Type(0x62).Subtypes(0x103, {1, 2}).Filter(mpl::Filter_t::Exclusive);
    return filter;
}

// Points of every other type pass, and so do the current stations, since they share type 0x1d but
// not the listed subtypes.
const mpl::Filter_t& ExcludeTideStationsFilter()
{
    static const mpl::Filter_t filter(TideStationsFilterElement(), mpl::Filter_t::Exclusive);
    return filter;
}

const mpl::Filter_t& IncludeTideStationsFilter()
{
    static const mpl::Filter_t filter(TideStationsFilterElement(), mpl::Filter_t::Inclusive);
    return filter;
}

const mpl::Filter_t& IncludeCurrentStationsFilter()
{
    static const mpl::Filter_t filter(CurrentStationsFilterElement(), mpl::Filter_t::Inclusive);
    return filter;
}

const mpl::Filter_t& ExcludeAllPointsFilter()
{
    // The bounds are given as 16-bit values on purpose of overload choice: a bare 0x000 is also a
    // null pointer constant and could match the constructor that takes an element array and a
    // count.
    static const mpl::Filter_t filter(std::uint16_t{0x000}, std::uint16_t{0x143},
                                      mpl::Filter_t::Exclusive);
    return filter;
}

// Lists the same subtypes as IncludeContourPointsFilter() in the opposite mode; the list is
// written twice, so both must be changed together to stay opposites.
const mpl::Filter_t& ExcludeContourPointsFilter()
{
    static const mpl::Filter_t filter =
        PresetElements_t().Subtypes(0x13b, {0, 1}).Filter(mpl::Filter_t::Exclusive);
    return filter;
}

const mpl::Filter_t& IncludeContourPointsFilter()
{
    static const mpl::Filter_t filter =
        PresetElements_t().Subtypes(0x13b, {0, 1}).Filter(mpl::Filter_t::Inclusive);
    return filter;
}

// Not the opposite of IncludeFishingPointsFilter(): only subtype 16 of 0x107 is held back here, so
// subtype 4 of that type passes both filters.
const mpl::Filter_t& ExcludeFishingPointsFilter()
{
    static const mpl::Filter_t filter =
        PresetElements_t().Subtypes(0x107, {16}).Filter(mpl::Filter_t::Exclusive);
    return filter;
}

const mpl::Filter_t& IncludeFishingPointsFilter()
{
    static const mpl::Filter_t filter = PresetElements_t()
                                            .Types(0x14, 0x15)
                                            .Types(0x1e, 0x1f)
                                            .Type(0x106)
                                            .Types(0x115, 0x116)
                                            .Subtypes(0x2f, {4})
                                            .Subtypes(0x107, {4, 6, 11, 14, 15, 16})
                                            .Filter(mpl::Filter_t::Inclusive);
    return filter;
}

const mpl::Filter_t& IncludeNavaidPointsFilter()
{
    static const mpl::Filter_t filter = PresetElements_t()
                                            .Types(0x16, 0x1b)
                                            .Type(0x5b)
                                            .Types(0x5d, 0x5e)
                                            .Types(0x6e, 0x6f)
                                            .Types(0x101, 0x102)
                                            .Filter(mpl::Filter_t::Inclusive);
    return filter;
}

// The returned references are dropped; the calls matter only for building the statics. Their order
// is free, as no filter needs another, and a second run builds nothing again. A new preset that
// has to exist before threads start needs its own call here.
void InitializeFilterTypes()
{
    AllLineFilter();
    CityAreaFilter();
    ExcludeAllPointsFilter();
    ExcludeContourPointsFilter();
    ExcludePointPopupFilter();
    ExcludeTideStationsFilter();
    FishingLineFilter();
    GpnFilter();
    ImageryAreaFilter();
    IncludeContourPointsFilter();
    IncludeCurrentStationsFilter();
    IncludeTideStationsFilter();
    IntContourLineFilter();
    IsoAreaFilter();
    LandAreaFilter();
    MajorContourLineFilter();
    ManMadeAreaFilter();
    MarineLineFilter();
    MinorContourLineFilter();
    MiscAreaFilter();
    ParkAreaFilter();
    PublicLandSurveyFilter();
    RoadFilter();
    RunwayAreaFilter();
    ServiceFilter();
    SmallCityFilter();
    SoundingFilter();
    WaterAreaFilter();
    WoodsAreaFilter();
}
} // namespace map
