// The line and crossing searches of Nearest_t, and the heading measures they use.

#include "MAP/map_Nearest.h"

#include "GEO/geo_Semicircle.h"
#include "MAP/map_FeatureTypes.h"
#include "MAP/map_NearestNames.h"
#include "MAP/map_PresetFilters.h"

#include "GLO/glo_Assert.h"
#include "MAT/mat_Units.h"
#include "UNT/MDB/core/mdb_Math.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <set>
#include <utility>

namespace map
{
namespace
{
constexpr std::uint16_t gcNearestLineRecords = 25;
// Marks both an unused line record and a missing link. It has to be all bits set because 0 could
// be a real line id.
constexpr std::uint32_t gcNearestNoLine = 0xFFFFFFFFu;
constexpr std::uint32_t gcNearestNoLabel = 0xFFFFFFFFu;
// As a signed number this is -1073741825, one below -2^30, which is 90 degrees south in
// semicircles. No real latitude can equal it.
constexpr std::int32_t gcNearestNoShapePoint = static_cast<std::int32_t>(0xBFFFFFFFu);
// The detailed crossing search with room for five roads.
constexpr std::uint16_t gcNearestCrossingOptions = 0x8005;
constexpr std::uint32_t gcNearestAddressLabel = 0x1886C;
constexpr std::uint32_t gcNearestLineLabel = 0x1886C;
constexpr std::uint32_t gcNearestRoadLabel = 0x886C;
constexpr std::uint32_t gcNearestCrossingLabel = 0x86C;

// 15 degrees in favour of a road leaving to the right.
constexpr double gcRightTurnBonus = 0.261799;

bool ShapePointPresent(const scposn_type& point)
{
    // The latitude alone carries the mark, so the longitude of an absent point must not be read as
    // a place.
    return point.lat != gcNearestNoShapePoint;
}

// Contour lines take their height or depth as their name.
void NameContourLine(Nearest_t::NearestLine_t& record)
{
    const NearestNames_t& names = NearestNames();
    // Needs the feature's type, height and depth filled in already. A known value replaces the
    // label; without one the label stays, and the general name is used if that is empty too. Since
    // the name is also what NearestLineList tells lines apart by, contours whose values round to
    // the same text become one entry.
    switch (MapLines().Lookup(record.feature.type, record.feature.subtype))
    {
    case MapLines_t::MinorDepthContour:
    case MapLines_t::IntermediateDepthContour:
    case MapLines_t::MajorDepthContour:
    case MapLines_t::MarineDepthContour:
        if (record.depth.IsKnown())
            record.name =
                names.depthValue.Replace(mat::Units().DepthConverter().AsString(
                                             record.depth.Value(), true, glo::Optional_t<int>(1)),
                                         __FILE__, __LINE__);
        if (record.name.empty())
            record.name = names.depthContour.Str();
        break;
    case MapLines_t::MinorContour:
    case MapLines_t::IntermediateContour:
    case MapLines_t::MajorContour:
        if (record.height.IsKnown())
            record.name =
                names.heightValue.Replace(mat::Units().ElevationConverter().AsString(
                                              record.height.Value(), true, glo::Optional_t<int>(0)),
                                          __FILE__, __LINE__);
        if (record.name.empty())
            record.name = names.contourLine.Str();
        break;
    default:
        break;
    }
}
} // namespace

std::vector<Nearest_t::NearestLine_t> Nearest_t::NearestLineList(bool withAddresses,
                                                                 const mpl::Filter_t& filter) const
{
    std::vector<NearestLine_t> result;
    // The names already listed: a line of a name listed before is left out.
    std::set<std::wstring> names;
    const std::uint32_t radius = mCircle.Radius().Value();
    for (const MapInfo_t& info : mMaps)
    {
        // The set of names above outlives this loop, so a line in an earlier map keeps out one of
        // the same name in a later map.
        if (!info.lines)
            continue;
        const mpl::Map_t& map = info.map;
        mAccess->Search(
            map, mResolution, mCircle,
            [&]
            {
                mAccess->ValidLineTypes(map, filter);
                mpl::Line_t nearest;
                std::vector<MDB_nrst_linfo_type> records(gcNearestLineRecords);
                for (MDB_nrst_linfo_type& record : records)
                    record.line_id = gcNearestNoLine;
                MDB_nrst_adrs_type addresses{};
                if (!mAccess->GetNrstLines(map, mCircle.Centre(), nearest.main, records, addresses))
                    return;
                const std::uint32_t mapId = mAccess->Id(map);
                for (const MDB_nrst_linfo_type& found : records)
                {
                    if (found.line_id == gcNearestNoLine)
                        break;
                    // Skips just this record, where the point search stops: a later record may
                    // still lie within the radius.
                    if (found.dist > radius)
                        continue;
                    NearestLine_t record;
                    record.line = mAccess->Line(map, found.line_id);
                    MDB_nrst_adrs_type numbers{};
                    mAccess->GetNrstAddressInfo(map, record.line.main, found, numbers);
                    record.feature = FeatureInfo_t(found.line_id, map, record.line.main.ual.type,
                                                   record.line.main.ual.subtype, {});
                    record.nearestLine = found;
                    record.mapId = mapId;
                    record.distance = found.dist;
                    record.nearestPosition = found.nrst_posn;

                    if (found.lnk_id != gcNearestNoLine)
                    {
                        // XrefLine works on a copy, so record.line stays the line that was found.
                        // If the link resolves, distance and position are those of the linked
                        // line, while nearestLine and the identifier keep the original hit.
                        mpl::Line_t linked = record.line;
                        MDB_nrst_linfo_type second{};
                        second.lnk_id = found.lnk_id;
                        if (mAccess->XrefLine(map, found.nrst_posn, linked.main, second))
                        {
                            record.distance = second.dist;
                            record.nearestPosition = second.nrst_posn;
                        }
                    }

                    const bool firstSide = found.side == 0;
                    const MDB_nrst_adrs_side_type* side =
                        firstSide ? &numbers.side_a : &numbers.side_b;
                    // The side the engine names may have no number, and then the other is tried.
                    // With found.side 0, side_a.number 0 and side_b.number 12, side_b is taken. If
                    // both are 0, side ends on a number of 0 and the record gets no address.
                    if (side->number == 0)
                        side = firstSide ? &numbers.side_b : &numbers.side_a;
                    // Worked out from the pointer after the swap, as found.side may no longer tell
                    // which side was taken.
                    const bool secondTaken = side == &numbers.side_b;
                    // The label is cast before the comparison so that a signed -1 also reads as no
                    // label.
                    record.hasAddress =
                        withAddresses && side->number != 0 &&
                        static_cast<std::uint32_t>(side->street_label) != gcNearestNoLabel;

                    // Starts at zero for each line. The two branches fill different parts of it,
                    // matching the kind given to ObjectId: 1 with an address, 13 without.
                    MDB_bld_omap_id_input_type input{};
                    input.map_id = mapId;
                    if (record.hasAddress)
                    {
                        input.k1.unused[0] = found.nrst_posn.lat;
                        input.k1.unused[1] = found.nrst_posn.lon;
                        input.k1.p = static_cast<std::int32_t>(found.lnk_id);
                        input.k1.q = side->label_number;
                        input.k1.r = side->format != 0 ? 1 : 0;
                        input.k1.s = secondTaken ? 1 : 0;
                        input.k1.value = numbers.range_index;
                        input.k1.u = static_cast<std::uint32_t>(numbers.distance);
                        record.feature.identifier = ObjectId(1, input);
                        // Kept in the record by itself and then passed to MakeAddress, so it must
                        // be read first. Height and depth are not looked up for a record with an
                        // address.
                        record.street =
                            mAccess->Label(map, static_cast<std::uint32_t>(side->street_label),
                                           gcNearestAddressLabel);
                        record.name =
                            mAccess->MakeAddress(map, side->number, side->format, record.street);
                        // Copies the numbers, because side points into a local that ends with this
                        // turn of the loop.
                        record.address = *side;
                    }
                    else
                    {
                        input.obj.lat = found.nrst_posn.lat;
                        input.obj.lon = found.nrst_posn.lon;
                        input.obj.object_index = static_cast<std::int32_t>(found.line_id);
                        record.feature.identifier = ObjectId(13, input);
                        // The order matters: the height and depth lookups are given the label, and
                        // NameContourLine then replaces that label using their results.
                        record.name = mAccess->LineLabel(map, record.line.main, gcNearestLineLabel);
                        record.height = mAccess->LineHeight(map, record.line, record.name);
                        record.depth = mAccess->LineDepth(map, record.line, record.name);
                        NameContourLine(record);
                    }

                    // An empty name counts like any other, so at most one line without a name is
                    // listed. Which line of a name stays depends on the order found, not on the
                    // distance.
                    if (names.insert(record.name).second)
                        result.push_back(record);
                }
            });
    }
    return result;
}

Nearest_t::NearestLine_t Nearest_t::NearestLine(bool withAddresses) const
{
    const std::vector<NearestLine_t> lines = NearestLineList(withAddresses, AllLineFilter());
    if (lines.empty())
        return {};
    // The list is in map order and a linked line may have changed a distance, so the first entry
    // needn't be the nearest. Of equal distances the first wins.
    auto nearest = lines.begin();
    for (auto it = std::next(lines.begin()); it != lines.end(); ++it)
        if (it->distance < nearest->distance)
            nearest = it;
    return *nearest;
}

Nearest_t::NearestIntersection_t
Nearest_t::BuildNearestIntersection(const mpl::Map_t& map,
                                    const std::vector<MDB_nrst_xinfo_type>& crossing) const
{
    NearestIntersection_t result;
    // Position, distance and count are read from the first record alone; the others supply just
    // their road entry. The list must not be empty.
    const MDB_nrst_xinfo_type& head = crossing.front();
    result.position = head.posn;
    result.distance = head.dist;
    // The engine's count may be larger than the room given: a count of 7 with five records reads
    // five.
    const std::size_t count = std::min<std::size_t>(head.count, crossing.size());
    for (std::size_t k = 0; k < count; ++k)
    {
        const MDB_nrst_xline_type& road = crossing[k].entry;
        if (k == 0)
        {
            // The road listed first gives the feature and the identifier, so a caller that prefers
            // another road must move its entry to the front beforehand.
            result.feature = FeatureInfo_t(road.line_id, map, road.type, 0, {});
            MDB_bld_omap_id_input_type input{};
            input.map_id = mAccess->Id(map);
            input.obj.lat = head.posn.lat;
            input.obj.lon = head.posn.lon;
            input.obj.object_index = static_cast<std::int32_t>(road.line_id);
            input.obj.work_area = mAccess->WorkArea(map);
            result.feature.identifier = ObjectId(15, input);
            // The missing neighbour tells which end lies at the crossing. With both present
            // firstRoadEnd stays unknown.
            if (!ShapePointPresent(road.before))
                result.firstRoadEnd = true;
            else if (!ShapePointPresent(road.after))
                result.firstRoadEnd = false;
        }
        mpl::Line_t line = mAccess->Line(map, road.line_id);
        const std::wstring name = mAccess->LineLabel(map, line.main, gcNearestRoadLabel);
        // A search in a list rather than a set keeps the roads in the order met. An empty label is
        // listed too, so roadNames is empty only when the count is 0.
        if (std::find(result.roadNames.begin(), result.roadNames.end(), name) ==
            result.roadNames.end())
            result.roadNames.push_back(name);
    }
    result.name = JoinedRoadNames(result.roadNames);
    return result;
}

glo::Optional_t<Nearest_t::NearestIntersection_t> Nearest_t::NearestIntersection() const
{
    glo::Optional_t<NearestIntersection_t> result;
    for (const MapInfo_t& info : mMaps)
    {
        if (!info.lines)
            continue;
        mAccess->Search(
            info.map, mResolution, mCircle,
            [&]
            {
                mAccess->ValidLineTypes(info.map, RoadFilter());
                // 0x8005 without its top bit is 5, the number of records. Taking the room from the
                // options keeps the two in step.
                std::vector<MDB_nrst_xinfo_type> crossing(gcNearestCrossingOptions & 0x7FFF);
                if (!mAccess->GetNrstXLines(info.map, mCircle.Centre(), crossing,
                                            gcNearestCrossingOptions) ||
                    crossing.front().dist > mCircle.Radius().Value())
                    return;
                NearestIntersection_t found = BuildNearestIntersection(info.map, crossing);
                // Of several maps the last with a crossing holds.
                if (!found.roadNames.empty())
                    result = found;
            });
    }
    return result;
}

glo::Optional_t<Nearest_t::NearestIntersection_t>
Nearest_t::NearestIntersection(const NearestLine_t& line, const geo::Position_t& position,
                               double heading) const
{
    glo::Optional_t<NearestIntersection_t> result;
    // Doubled in 64 bits: a radius of 0x80000000 would wrap to 0 in 32 bits and shut out nearly
    // every crossing.
    const std::uint64_t allowed = 2 * static_cast<std::uint64_t>(mCircle.Radius().Value());
    // CalculateXRoadDelta adds at most one full turn to a negative heading, so the heading should
    // lie between -360 and 360 degrees.
    const double radians = heading / geo::gcDegreesPerRadian;
    for (const MapInfo_t& info : mMaps)
    {
        if (!info.lines)
            continue;
        mAccess->Search(
            info.map, mResolution, mCircle,
            [&]
            {
                mAccess->ValidLineTypes(info.map, RoadFilter());
                std::vector<MDB_nrst_xinfo_type> crossing(gcNearestCrossingOptions & 0x7FFF);
                // Looks around the given position, though the search itself was opened with the
                // object's circle.
                if (!mAccess->GetNrstXLines(info.map, position, crossing,
                                            gcNearestCrossingOptions) ||
                    crossing.front().dist > allowed)
                    return;
                const scposn_type at = crossing.front().posn;
                const std::size_t count =
                    std::min<std::size_t>(crossing.front().count, crossing.size());
                // A delta is at most pi/2, so the first named road that qualifies beats this start
                // value.
                double best = geo::gcPi;
                glo::Optional_t<std::size_t> chosen;
                for (std::size_t k = 0; k < count; ++k)
                {
                    const MDB_nrst_xline_type& road = crossing[k].entry;
                    // An entry without a neighbour on either side ends the list of roads.
                    if (!ShapePointPresent(road.before) && !ShapePointPresent(road.after))
                        break;
                    // The road being travelled is part of the crossing too and must not be offered
                    // as the one to meet.
                    if (road.line_id == line.nearestLine.line_id)
                        continue;
                    const scposn_type neighbour =
                        ShapePointPresent(road.before) ? road.before : road.after;
                    // The bearing runs from the neighbour to the crossing, towards the traveller's
                    // road. The right-hand test in CalculateXRoadDelta depends on this direction;
                    // swapping the points would favour roads on the left.
                    const double delta = CalculateXRoadDelta(radians, neighbour, at);
                    const MDB_nrst_line_type head{road.line_id, road.lnk_id, road.lbl_offset};
                    // The label is read only for a road that would win, and a road without one is
                    // passed over however well it crosses. Of equal deltas the first stays.
                    if (best > delta &&
                        !mAccess->Label(info.map, head, gcNearestCrossingLabel).empty())
                    {
                        best = delta;
                        chosen = k;
                    }
                }
                // Nothing suitable in this map leaves a crossing found in an earlier map in place.
                if (!chosen.IsKnown())
                    return;
                // Swaps the road entries alone. Position, distance and count stay in the first
                // record, where BuildNearestIntersection reads them.
                std::swap(crossing[chosen.Value()].entry, crossing.front().entry);
                NearestIntersection_t found = BuildNearestIntersection(info.map, crossing);
                if (!found.roadNames.empty())
                    result = found;
            });
    }
    return result;
}

std::int32_t LineBearing(const geo::Position_t& a, const geo::Position_t& b)
{
    scposn_type from{};
    scposn_type to{};
    from.cvt(a);
    to.cvt(b);
    // Sums and differences wrap in 32 bits, as the engine's fixed-point arithmetic does.
    const auto wrap = [](std::uint32_t value) { return static_cast<std::int32_t>(value); };
    // The halved sum is the mean latitude, whose cosine shrinks the longitude difference to the
    // scale of the latitude. Two points at the north pole wrap to the south pole's value, which
    // has the same cosine.
    const std::int32_t latSum =
        wrap(static_cast<std::uint32_t>(from.lat) + static_cast<std::uint32_t>(to.lat));
    const std::int64_t cosine = MTH_fixd_cos_s32(latSum >> 1);
    // Wrapping gives the short way over the 180 degree meridian: from 179.9 to -179.9 the
    // difference of -359.8 degrees becomes 0.2.
    const std::int32_t dLon =
        wrap(static_cast<std::uint32_t>(to.lon) - static_cast<std::uint32_t>(from.lon));
    const std::int32_t dLat =
        wrap(static_cast<std::uint32_t>(to.lat) - static_cast<std::uint32_t>(from.lat));
    // The cosine has 31 fractional bits, and the product needs 64 before the shift. The minus sign
    // mirrors east and west, which makes the angle run clockwise.
    const std::int32_t x =
        wrap(static_cast<std::uint32_t>(-((static_cast<std::int64_t>(dLon) * cosine) >> 31)));
    // Takes off a quarter turn so that north is 0. Due east has a negative x and no latitude
    // difference, an angle of 0x80000000, and 0x40000000 remains, which is 2^30.
    return wrap(static_cast<std::uint32_t>(MTH_atan4_l(x, dLat)) - 0x40000000u);
}

double CalculateXRoadDelta(double heading, const geo::Position_t& a, const geo::Position_t& b)
{
    // The bearing lies between -pi and pi. Both angles are brought to 0 to 2 pi so that their
    // difference and order can be compared.
    double road = LineBearing(a, b) * geo::gcRadiansPerSemicircle;
    if (road < 0)
        road += geo::gcTwoPi;
    if (heading < 0)
        heading += geo::gcTwoPi;
    double difference = std::fabs(road - heading);
    const bool wrapped = difference > geo::gcPi;
    // Taking off pi instead of subtracting from 2 pi is enough, as the result is measured from
    // pi/2: 270 degrees becomes 90 either way, and both are square.
    if (wrapped)
        difference -= geo::gcPi;
    double delta = std::fabs(geo::gcPi / 2 - difference);
    // With b as the crossing, the road lies to the right when its bearing is smaller, or larger by
    // more than half a turn. For heading 90 and bearing 0 degrees the delta is 0 - 0.261799. A
    // right-hand road 10 degrees off square scores about -0.087 and beats a square one on the left
    // at 0; at 20 degrees off it scores about 0.087 and loses.
    if ((road > heading) == wrapped)
        delta -= gcRightTurnBonus;
    return delta;
}
} // namespace map
