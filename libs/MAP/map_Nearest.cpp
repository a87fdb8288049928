/*
 * Answers what lies at a circle's centre and which points are near it, visiting the maps in the
 * order given. Areas come from a front-to-back list of filters, where the first layer with a hit
 * wins, followed by the transparent areas; points come from circles that double in width up to the
 * radius. MakeArea and MakePoint turn the hits into records with a name, height, depth and engine
 * identifier. Inside a Search callback the allowed types are set before the engine is asked. An
 * empty filter admits every type, so one emptied by narrowing must not reach the engine.
 */
#include "MAP/map_Nearest.h"

#include "MAP/map_FeatureTypes.h"
#include "MAP/map_NearestNames.h"
#include "MAP/map_PresetFilters.h"
#include "UNT/MDB/core/mdb_Status.h"

#include "MPL/core/mpl_MapUnits.h"

#include "GLO/glo_Assert.h"
#include "GLO/glo_Case.h"
#include "GLO/glo_Exception.h"
#include "MAT/mat_Units.h"

#include <cstring>
#include <iterator>

namespace map
{
namespace
{
// In semicircles, 2^31 to 180 degrees, so 46 are about 0.43 m along a meridian. NearestPointList
// doubles the width from here, which lets a search among dense points end long before the full
// radius.
constexpr std::uint32_t gcNearestFirstPassRadius = 46;
constexpr std::uint16_t gcNearestPointRecords = 25;

mpl::Filter_t NearestOneSubtypeFilter(std::uint16_t type, std::uint8_t subtype)
{
    mpl::Filter_t filter(mpl::Filter_t::Inclusive);
    filter.insert(type, subtype);
    return filter;
}

const std::vector<mpl::Filter_t>& OpaqueAreaZOrderFilters()
{
    // The order is the rule here: NearestAreaList stops at the first layer with a hit, so where
    // both WoodsAreaFilter and CityAreaFilter match, the former is reported. The list is built
    // once, on first use, and shared; the caller works on a copy when it narrows the layers.
    static const std::vector<mpl::Filter_t> sOpaqueAreaZOrder = {NearestOneSubtypeFilter(0x81, 5),
                                                                 MiscAreaFilter(),
                                                                 NearestOneSubtypeFilter(0x89, 15),
                                                                 RunwayAreaFilter(),
                                                                 WaterAreaFilter(),
                                                                 ManMadeAreaFilter(),
                                                                 WoodsAreaFilter(),
                                                                 ParkAreaFilter(),
                                                                 CityAreaFilter(),
                                                                 LandAreaFilter(),
                                                                 IsoAreaFilter()};
    return sOpaqueAreaZOrder;
}

const mpl::Filter_t& ConditionalTransparentAreaZOrderFilter()
{
    static const mpl::Filter_t sConditionalTransparentAreaFilter = []
    {
        mpl::Filter_t filter(mpl::Filter_t::Inclusive);
        for (const std::uint16_t type : {0x4d, 0x4e, 0x4f, 0x51, 0x52, 0x53, 0x84, 0x85})
            filter.insert(type);
        // The types above go in whole, while these go in by subtype: 0x86 leaves out 1 and 10,
        // 0x8c leaves out 3, and 0x87 leaves out 0.
        const auto add = [&filter](std::uint16_t type, std::initializer_list<std::uint8_t> subs)
        {
            for (const std::uint8_t subtype : subs)
                filter.insert(type, subtype);
        };
        add(0x8c, {0, 1, 2, 4, 5, 6});
        add(0x87, {1, 2, 3, 4});
        add(0x86, {0, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13, 14, 15, 16, 17});
        add(0x93, {7, 8, 9, 10});
        return filter;
    }();
    return sConditionalTransparentAreaFilter;
}

const mpl::Filter_t& UnconditionalTransparentAreaZOrderFilter()
{
    // Shares type 0x81 with the front opaque layer, which takes subtype 5. It is kept apart from
    // the conditional list because NearestAreaList adds it after narrowing, where the caller's
    // filter can't remove it.
    static const mpl::Filter_t sUnconditionalTransparentAreaFilter =
        NearestOneSubtypeFilter(0x81, 4);
    return sUnconditionalTransparentAreaFilter;
}

// The elements of a, with a's subtypes, whose types b lets through.
mpl::Filter_t FilterIntersection(const mpl::Filter_t& a, const mpl::Filter_t& b)
{
    // An exclusive filter lists what it shuts out, so walking its elements as if they were
    // admitted would turn its meaning round.
    glo::Assert(!a.exclusive() && !b.exclusive(), __FILE__, __LINE__);
    mpl::Filter_t result(mpl::Filter_t::Inclusive);
    for (const mpl::FilterElement_t& element : a)
        if (b.has(element.Type()))
            result.insert(element);
    // Comes out empty when the two share no type. The caller has to deal with that before a
    // search, as empty means everything there.
    return result;
}

// Picks the identifier kind that ObjectId needs for a point type. The ranges have gaps that fall
// to 18: type 13 gives 5 but 14 gives 18, and 0x27 gives 8, 0x28 gives 18, 0x29 gives 20.
std::uint8_t PointIdKind(std::uint16_t type)
{
    if ((type >= 1 && type <= 13) || type == 0x114)
        return 5;
    if (type >= 0x20 && type <= 0x27)
        return 8;
    if ((type >= 0x29 && type <= 0x32) || (type >= 0x10b && type <= 0x111) || type == 0x12)
        return 20;
    if (type == 0x1d)
        return 32;
    return 18;
}

std::wstring DepthText(double metres, int decimals)
{
    return mat::Units().DepthConverter().AsString(metres, true, glo::Optional_t<int>(decimals));
}

std::wstring ElevationText(double metres, int decimals)
{
    return mat::Units().ElevationConverter().AsString(metres, true, glo::Optional_t<int>(decimals));
}

// The value is passed beside the data because a range has two values that share one unit,
// data.unit. The result goes through metres into the depth unit of mat::Units(), with one decimal.
std::wstring AreaValueText(const MDB_depth_height_data_type& data, double value)
{
    return DepthText(mpl::MdbUnitsToMeters(value, data.unit), 1);
}
} // namespace

// Callers start from a zeroed input and set the fields they have for the kind, so what they leave
// out reaches the engine as 0.
MDB_omap_id_type Nearest_t::ObjectId(std::uint8_t kind, const MDB_bld_omap_id_input_type& input)
{
    MDB_omap_id_type id;
    const int status = MDB_bld_omap_id(kind, &id, &input);
    glo::Assert(status == MDB_STATUS_SUCCESS, __FILE__, __LINE__);
    return id;
}

Nearest_t::MapInfo_t::MapInfo_t(const mpl::Map_t& map, bool areas, bool lines, bool points)
    : map(map), areas(areas), lines(lines), points(points)
{
}

Nearest_t::FeatureInfo_t::FeatureInfo_t()
{
    std::memset(identifier.bytes, 0xFF, sizeof identifier.bytes);
}

Nearest_t::FeatureInfo_t::FeatureInfo_t(unsigned int index, const glo::Optional_t<mpl::Map_t>& map,
                                        unsigned short type, unsigned char subtype,
                                        const glo::Optional_t<mdb_ual_type_tag>& area)
    : index(index), map(map), type(type), subtype(subtype), area(area)
{
    std::memset(identifier.bytes, 0xFF, sizeof identifier.bytes);
}

bool Nearest_t::NearestPoint_t::operator==(const NearestPoint_t& other) const
{
    // Coordinates must match exactly, without tolerance. The same point found in two maps compares
    // equal even though the feature's map and index differ.
    return name == other.name && point.main.lat == other.point.main.lat &&
           point.main.lon == other.point.main.lon;
}

Nearest_t::Nearest_t(const geo::Circle_t& circle, const std::vector<MapInfo_t>& maps,
                     unsigned char resolution, const NearestMapAccess_t& access)
    : mMaps(maps), mCircle(circle), mResolution(resolution), mAccess(&access)
{
}

std::wstring Nearest_t::GetAreaName(const mpl::Area_t& area, const mpl::Map_t& map) const
{
    const MDB_aux_info_tag_type& aux = area.aux;
    // The class in aux.cls decides which part of aux may be read: the chart part for 11, the depth
    // part for 13, 3 and 2. A chart is named from its metadata, before the area's own label is
    // looked at.
    if (aux.cls == 11)
    {
        const MDB_chart_meta_tag_type chart = mAccess->ChartMetadata(map, aux.chart.value);
        return NearestNames().chart.Replace(mAccess->Label(map, chart.name_label, 0x800), __FILE__,
                                            __LINE__);
    }
    mdb_ual_type_tag record = area.main;
    std::wstring name = mAccess->Label(map, record, 0x10808);
    if (!name.empty())
        return name;
    // Reached when the area has no label: the name is then made from its depth values, a range for
    // 13, a single value for 3 and 2. Other classes stay unnamed.
    switch (aux.cls)
    {
    case 13:
        return AreaValueText(aux.depth, static_cast<std::uint32_t>(aux.depth.value)) + L" - " +
               AreaValueText(aux.depth, aux.depth.second);
    case 3:
        // A height written by the depth converter, as every area value is.
        return AreaValueText(aux.depth, aux.depth.value);
    case 2:
        return NearestNames().maxDepth.Replace(AreaValueText(aux.depth, aux.depth.value), __FILE__,
                                               __LINE__);
    default:
        return {};
    }
}

Nearest_t::NearestArea_t Nearest_t::MakeArea(const mpl::Map_t& map, const mpl::Area_t& area) const
{
    NearestArea_t record;
    record.name = GetAreaName(area, map);
    record.depth = mAccess->AreaDepth(map, area);
    record.height = mAccess->AreaHeight(map, area);
    // The record without its polygon: the polygon belongs to record.area.
    mdb_ual_type_tag unpacked = area.main;
    unpacked.points = MDB_posn_list_type{};
    record.feature = FeatureInfo_t(area.main.id, map, area.main.type, area.main.subtype, unpacked);
    MDB_bld_omap_id_input_type input{};
    input.map_id = mAccess->Id(map);
    // The identifier takes the centre of the search, not a position of the area's own, so the same
    // area found from another centre gets different input.
    input.obj.lat = mCircle.Centre().Lat().Value();
    input.obj.lon = mCircle.Centre().Lon().Value();
    input.obj.object_index = static_cast<std::int32_t>(area.main.id);
    record.feature.identifier = ObjectId(3, input);
    record.area = area;
    return record;
}

std::vector<Nearest_t::NearestArea_t> Nearest_t::NearestAreaList(const mpl::Filter_t& filter) const
{
    std::vector<NearestArea_t> result;
    // The custom draw order is asked of the first map, so there has to be one.
    if (mMaps.empty())
        return result;
    const glo::Optional_t<std::vector<mpl::Filter_t>> custom =
        mAccess->CustomAreaZOrder(mMaps.front().map);
    // A copy, since the layers are narrowed below and the built-in list is shared between calls. A
    // custom order that is known but empty falls back to the built-in one.
    std::vector<mpl::Filter_t> zOrder =
        custom.IsKnown() && !custom.Value().empty() ? custom.Value() : OpaqueAreaZOrderFilters();
    if (!filter.empty())
        for (mpl::Filter_t& layer : zOrder)
            layer = FilterIntersection(layer, filter);

    // The return in the callback leaves just the callback; this flag carries the hit out to stop
    // the loop over the maps. So at most one opaque area is listed, from the first map that has
    // one.
    bool found = false;
    for (const MapInfo_t& info : mMaps)
    {
        if (!info.areas)
            continue;
        mAccess->Search(info.map, mResolution, mCircle,
                        [&]
                        {
                            for (const mpl::Filter_t& layer : zOrder)
                            {
                                // An empty filter would let every type through: a layer
                                // that the caller's filter empties holds nothing.
                                if (layer.empty())
                                    continue;
                                // Replaces the types set for the layer before, so it must come
                                // ahead of each GetNrstArea call.
                                mAccess->ValidAreaTypes(info.map, layer);
                                // Frees the polygon the engine read with the hit.
                                mpl::Area_t hit;
                                if (!mAccess->GetNrstArea(info.map, mCircle.Centre(), hit.main))
                                    continue;
                                result.push_back(
                                    MakeArea(info.map, mAccess->Area(info.map, hit.main.id)));
                                found = true;
                                return;
                            }
                        });
        if (found)
            break;
    }

    // Tests whether the order is known, not whether it was used: an empty custom order searches
    // the built-in layers above and still ends here, without transparent areas.
    if (custom.IsKnown())
        return result;
    mpl::Filter_t transparent = ConditionalTransparentAreaZOrderFilter();
    if (!filter.empty())
    {
        // The arguments are the other way round from the layers above: here the caller's subtypes
        // are kept and the conditional list decides by type. A filter of 0x4d alone ends as 0x4d
        // plus 0x81 subtype 4. That addition also keeps the filter from being empty when no type
        // is shared.
        transparent = FilterIntersection(filter, ConditionalTransparentAreaZOrderFilter());
        transparent += UnconditionalTransparentAreaZOrderFilter();
    }
    for (const MapInfo_t& info : mMaps)
    {
        if (!info.areas)
            continue;
        for (const mpl::Area_t& area :
             mAccess->FindNrstAreas(info.map, mCircle.Centre(), transparent))
        {
            NearestArea_t record = MakeArea(info.map, area);
            // Uppercasing follows the locale of the map the name came from, so it is done per map
            // on the finished record.
            if (area.main.type == 0x93 && (area.main.subtype == 8 || area.main.subtype == 9))
                record.name = glo::toupperstr(record.name, mAccess->Locale(info.map));
            result.push_back(record);
        }
    }
    return result;
}

Nearest_t::NearestPoint_t Nearest_t::MakePoint(const mpl::Map_t& map, const mpl::Point_t& point,
                                               std::uint32_t distance) const
{
    const NearestNames_t& names = NearestNames();
    NearestPoint_t record;
    record.distance = distance;
    record.point = point;
    const std::uint16_t type = point.main.type;
    const std::uint8_t subtype = point.main.subtype;
    record.feature = FeatureInfo_t(point.main.id, map, type, subtype, {});
    MDB_bld_omap_id_input_type input{};
    // Unlike MakeArea, no position is given: latitude and longitude stay 0 and the point is
    // identified by map and index.
    input.map_id = mAccess->Id(map);
    input.obj.object_index = static_cast<std::int32_t>(point.main.id);
    record.feature.identifier = ObjectId(PointIdKind(type), input);

    const std::uint32_t pointClass = MapPoints().Lookup(type, subtype);
    std::wstring prefix;
    // The classes below vary this value by two bits: 0x1000A drops 0x800, and 0x1001A drops 0x800
    // and adds 0x10.
    std::uint32_t options = 0x1080A;
    switch (pointClass)
    {
    case 22:
        prefix = names.exit.Str();
        options = 0x1000A;
        break;
    case 17:
    case 18:
    case 34:
        options = 0x1000A;
        break;
    case 36:
        options = subtype == 1 ? 0x1001A : 0x1080A;
        break;
    case 38:
        prefix = names.mineralLease.Str() + L" - ";
        break;
    default:
        break;
    }
    // Has to come before the two lookups below, which are given the name, prefix included. For
    // classes 28 and 29 the name is replaced afterwards, so the lookups still see the label.
    record.name = prefix + mAccess->Label(map, point.main, options);
    record.depth = mAccess->PointDepth(map, point, record.name);
    record.height = mAccess->PointHeight(map, point, record.name);

    const auto valueName =
        [](const glo::Optional_t<double>& value, const std::wstring& invalid, auto write)
    {
        // Two failures end in the same text: no value at all, and a value the converter refuses
        // with InvalidInput_t. Other exceptions pass through.
        if (!value.IsKnown())
            return invalid;
        try
        {
            return write(value.Value());
        }
        catch (const glo::InvalidInput_t&)
        {
            return invalid;
        }
    };
    if (pointClass == 28)
        record.name = valueName(record.depth, names.invalidDepth.Str(),
                                [](double metres) { return DepthText(metres, 1); });
    else if (pointClass == 29)
        record.name = valueName(record.height, names.invalidElevation.Str(),
                                [](double metres) { return ElevationText(metres, 0); });
    else if (pointClass == 32)
    {
        // Height goes before depth when both are known; with neither, the label stands alone.
        if (record.height.IsKnown())
            record.name += L" - " + ElevationText(record.height.Value(), 1);
        else if (record.depth.IsKnown())
            record.name += L" - " + DepthText(record.depth.Value(), 1);
    }
    return record;
}

std::vector<Nearest_t::NearestPoint_t> Nearest_t::NearestPointList(const mpl::Filter_t& filter,
                                                                   const std::wstring& name,
                                                                   unsigned short maxCount) const
{
    const std::uint32_t radius = mCircle.Radius().Value();
    // A pass radius must read as a non-negative 32-bit number.
    glo::Assert(radius < 0x80000000u, __FILE__, __LINE__);
    std::vector<NearestPoint_t> result;
    // A radius of 200 gives passes of 46, 92, 184 and 200; one of 46 or less gives a single pass,
    // and so does 0.
    std::uint32_t width = std::min(radius, gcNearestFirstPassRadius);
    std::uint32_t previous = 0;
    bool countReached = false;
    for (;;)
    {
        const geo::Circle_t pass(mCircle.Centre(), geo::Semidiff_t(width));
        for (const MapInfo_t& info : mMaps)
        {
            if (!info.points)
                continue;
            mAccess->Search(
                info.map, mResolution, pass,
                [&]
                {
                    // Shuts out the circle already searched; without it each wider pass would list
                    // the earlier points again. The first pass has nothing to shut out.
                    if (previous != 0)
                        mAccess->ExclusionaryCircle(
                            info.map, geo::Circle_t(mCircle.Centre(), geo::Semidiff_t(previous)));
                    mAccess->ValidPointTypes(info.map, filter);
                    // The entries start zeroed, so a slot the engine leaves untouched has id 0 and
                    // ends the loop below. With maxCount 0 the loop takes nothing and the list
                    // stays empty.
                    std::vector<MDB_nrst_pinfo_type> entries(maxCount);
                    MDB_upnt_type first{};
                    if (!mAccess->GetNrstPoints(info.map, mCircle.Centre(), first, entries, name))
                        return;
                    for (std::size_t i = 0; i < entries.size() && i < maxCount; ++i)
                    {
                        const MDB_nrst_pinfo_type& entry = entries[i];
                        // Stopping rather than skipping relies on the entries coming nearest
                        // first. The limit is the full radius, not the width of the pass.
                        if (entry.id == 0 || entry.dist > radius)
                            break;
                        mpl::Point_t point;
                        // The engine hands back the record of the first hit with the search; the
                        // others are known by id and have to be read.
                        if (i == 0)
                            point.main = first;
                        else
                            point = mAccess->Point(info.map, entry.id);
                        result.push_back(MakePoint(info.map, point, entry.dist));
                    }
                });
        }
        if (width >= radius)
            break;
        // The count covers all maps and passes so far. With maxCount 25, if the pass of 46 brings
        // 25 points, the pass of 92 still runs and the loop ends after it.
        if (result.size() >= maxCount)
        {
            if (countReached)
                break;
            countReached = true;
        }
        previous = width;
        // In 64 bits: twice a width near 2^31 must not wrap.
        width = static_cast<std::uint32_t>(
            std::min<std::uint64_t>(2 * static_cast<std::uint64_t>(width), radius));
    }
    return result;
}

Nearest_t::NearestPoint_t Nearest_t::NearestPoint(const mpl::Filter_t& filter,
                                                  const std::wstring& name) const
{
    const std::vector<NearestPoint_t> points =
        NearestPointList(filter, name, gcNearestPointRecords);
    if (points.empty())
        return {};
    // The list isn't sorted by distance, since each pass adds its hits map by map, so all of it is
    // scanned. The strict comparison keeps the first of equals.
    auto nearest = points.begin();
    for (auto it = std::next(points.begin()); it != points.end(); ++it)
        if (it->distance < nearest->distance)
            nearest = it;
    return *nearest;
}
} // namespace map
