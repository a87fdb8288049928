/*
 * Edits a route held as a list of segments, each a via point with the nodes after it, and moves it
 * to and from a database stream. A leg path sits on the point it leaves, so adding or removing a
 * point also rewrites the path of the point before it, found through LastPoint or by stepping an
 * iterator back. The box, via times and drawn line are derived from the chain; editors refresh
 * some of them or none, so a caller finishes with the Update methods it still needs. Read fills a
 * separate route and assigns it only after the whole record succeeded.
 */
#include "ODB/routes/odb_Route.h"

#include "DOC/doc_Optional.h"
#include "GEO/geo_Stream.h"
#include "GLO/glo_Assert.h"
#include "GLO/glo_Exception.h"
#include "ODB/core/odb_Stream.h"
#include "ODB/core/odb_String.h"
#include "ODB/routes/odb_RouteUtilities.h"
#include "PRO/pro_ProfileManager.h"
#include "WIN/win_DebugServer.h"
#include "WIN/win_Encoding.h"

#include <algorithm>

namespace odb
{
namespace
{
// A data version is one integer, 145 for 1.45. Read and Write test the same thresholds, which
// keeps them agreed on which trailing fields a record has.
constexpr std::uint16_t gcProfileIdDataVersion = 145;
constexpr std::uint16_t gcLastLegacyProfileDataVersion = 148;
constexpr std::uint16_t gcProfileAssignedDataVersion = 149;
constexpr std::uint16_t gcNamedRoadDataVersion = 152;
constexpr std::uint16_t gcStartTimeDataVersion = 173;
// What data versions 1.45 to 1.48 stored for "no profile".
constexpr std::int32_t gcLegacyNoProfileId = 7;
// The fewest bytes a via point and a route node take in a record: an empty key and leg path
// and the presence bytes; a position, the numbers and an empty leg path.
constexpr std::uint32_t gcMinViaBytes = 40;
constexpr std::uint32_t gcMinNodeBytes = 60;

// The last route point of a segment: its last node, else its via point.
RoutePointIntf_t& LastPoint(Route_t::Segment_t& segment)
{
    if (segment.nodes.empty())
        return segment.via;
    return segment.nodes.back();
}
} // namespace

bool Route_t::Segment_t::operator==(const Segment_t& other) const
{
    // The four-iterator form of std::equal also compares the lengths, so lists of 2 and 3 nodes
    // are unequal instead of one being read past its end.
    return via.Equal(other.via) &&
           std::equal(nodes.begin(), nodes.end(), other.nodes.begin(), other.nodes.end(),
                      [](const RouteNode_t& a, const RouteNode_t& b) { return a.Equal(b); });
}

// Colour, notes, links, profile and the other attributes stay; only the chain and what is derived
// from it are emptied.
void Route_t::clear()
{
    mSegments.clear();
    UpdateBoundingBox();
    UpdateDrawnPath();
}

void Route_t::push_back(const RouteWaypoint_t& via, const Path_t& path)
{
    // A route built point by point grows its box: only a replaced leg path that had points
    // of its own makes the box start over.
    bool grow = true;
    // In an empty route no point exists for the leg to leave, so path is stored on none.
    if (!mSegments.empty())
    {
        RoutePointIntf_t& last = LastPoint(mSegments.back());
        // Must be read before the next line overwrites the path. Union can only enlarge mBox, so
        // the extent of a replaced path would otherwise stay in it.
        grow = last.Path().Box().IsEmpty();
        last.Path(path);
    }
    mSegments.push_back(Segment_t{via, {}});
    UpdateViaTimesToEnd(via_iterator(std::prev(mSegments.end())));
    if (grow)
        mBox = mBox.Union(path.Box()).Union(via.Path().Box());
    else
        UpdateBoundingBox();
}

void Route_t::push_back(const RouteNode_t& node, const Path_t& path)
{
    glo::Assert(!mSegments.empty(), __FILE__, __LINE__);
    // Set before the node is appended; afterwards LastPoint would return the new node, and the leg
    // leading to it would land on it.
    LastPoint(mSegments.back()).Path(path);
    mSegments.back().nodes.push_back(node);
}

void Route_t::push_front(const RouteWaypoint_t& via)
{
    // No point precedes the new one, so no other path changes; the leg to the former first via
    // point is the one via already carries.
    mSegments.push_front(Segment_t{via, {}});
    UpdateViaTimesToEnd(via_begin());
    UpdateBoundingBox();
    UpdateDrawnPath();
}

Route_t::via_iterator Route_t::insert(via_iterator pos, const RouteWaypoint_t& via,
                                      const Path_t& path, bool update)
{
    return SegmentsInsert(pos, Segments_t{Segment_t{via, {}}}, path, update);
}

Route_t::via_iterator Route_t::insert(via_iterator pos, const RouteWaypoint_t& via)
{
    return insert(pos, via, Path_t(), true);
}

Route_t::iterator Route_t::insert(iterator pos, const RouteNode_t& node, const Path_t& path, bool)
{
    // Also catches an empty route, where begin and end compare equal. Past this check a point
    // before pos exists, so the step back below really moves.
    if (pos.Equals(begin()))
        throw glo::OutOfRange_t(__FILE__, __LINE__, L"a route node before the first via point");
    iterator before = pos;
    --before;
    before->Path(path);
    // A via point opens its segment, so a node in front of it belongs at the tail of the previous
    // segment. With V1 n1 V2 and pos at V2, the node goes after n1 in V1's list.
    if (pos.IsEnd() || pos.AtVia())
    {
        const Segments_t::iterator segment = std::prev(pos.Segment());
        segment->nodes.push_back(node);
        return iterator(&mSegments, segment, false, std::prev(segment->nodes.end()));
    }
    return iterator(&mSegments, pos.Segment(), false,
                    pos.Segment()->nodes.insert(pos.Node(), node));
}

Route_t::via_iterator Route_t::SegmentsInsert(via_iterator pos, const Segments_t& segments,
                                              const Path_t& path, bool update)
{
    // Done before the insertion: afterwards the segment before pos would be the last inserted one,
    // and path would go to the wrong point.
    if (pos.Segment() != mSegments.begin())
        LastPoint(*std::prev(pos.Segment())).Path(path);
    // With an empty list of segments std::list returns pos itself, so first may then be via_end.
    const via_iterator first(mSegments.insert(pos.Segment(), segments.begin(), segments.end()));
    if (update)
    {
        UpdateBoundingBox();
        UpdateViaTimesToEnd(first);
    }
    return first;
}

Route_t::via_iterator Route_t::erase(via_iterator pos)
{
    if (pos == via_end())
        throw glo::OutOfRange_t(__FILE__, __LINE__, L"erasing past the last via point");
    // The leg that ended at the erased via point no longer fits. With A B C, erasing B leaves A
    // with an empty direct path towards C, and C is returned.
    if (pos.Segment() != mSegments.begin())
        LastPoint(*std::prev(pos.Segment())).Path(Path_t());
    const via_iterator next(mSegments.erase(pos.Segment()));
    UpdateRouteStats();
    return next;
}

Route_t::via_iterator Route_t::erase(iterator first, const via_iterator& last, const Path_t& path)
{
    if (first.IsEnd())
        return last;
    // List iterators have no order, so the check walks forward from first looking for last. If
    // first is a node, its own via point lies before it and the walk starts one segment later.
    // Without the check, the range erase below could run past the end of the list.
    Segments_t::iterator segment = first.Segment();
    // The via point last must not lie before first.
    bool ordered = last.Segment() == mSegments.end();
    for (auto s = first.AtVia() ? segment : std::next(segment); !ordered && s != mSegments.end();
         ++s)
        ordered = s == last.Segment();
    if (!ordered)
        throw glo::OutOfRange_t(__FILE__, __LINE__, L"erasing up to a via point before the first");
    // Happens before any node is erased, because first must still be valid to step back from. When
    // first is already the via point last, nothing is removed but this path is still replaced.
    if (!first.Equals(begin()))
    {
        iterator before = first;
        --before;
        before->Path(path);
    }
    // Starting inside a segment, its via point and earlier nodes survive and only the tail goes;
    // whole segments are then removed from the next one up to last.
    if (!first.AtVia())
    {
        segment->nodes.erase(first.Node(), segment->nodes.end());
        ++segment;
    }
    mSegments.erase(segment, last.Segment());
    UpdateRouteStats();
    return last;
}

void Route_t::erase_nodes(via_iterator v)
{
    if (v == via_end())
        return;
    v.Segment()->nodes.clear();
    // The old path led to the first node, now gone. Box, times and drawn line are left as they
    // were.
    v->Path(Path_t());
}

void Route_t::copy(const Route_t& source, const_iterator first, const const_iterator& last)
{
    if (first.Equals(last))
        return;
    // Copied legs keep their routing profile.
    const auto keepProfile = [&]
    {
        // Looks at the last segment, so it must run right after the via point was appended. With
        // source profile 3 and this route's profile 5, an unset via point gets 3; if both are 3 it
        // stays unset.
        RouteWaypoint_t& copied = mSegments.back().via;
        if (!copied.ProfileId().IsKnown() && source.mProfileId != mProfileId)
            copied.ProfileId(source.mProfileId);
    };
    const_iterator predecessor = first;
    if (first.Equals(source.begin()))
    {
        glo::Assert(!first->IsRouteNode(), __FILE__, __LINE__);
        // No leg leads to the source's first point, so this route's former last point gets an
        // empty path.
        push_back(first->RouteWaypoint(), Path_t());
        keepProfile();
        ++first;
    }
    else
    {
        // Steps back to the point outside the range whose path leads to first, so that leg is
        // copied too and replaces the path of this route's last point.
        --predecessor;
    }
    for (; !first.Equals(last); ++first)
    {
        if (first->IsRouteNode())
        {
            push_back(first->RouteNode(), predecessor->Path());
        }
        else
        {
            push_back(first->RouteWaypoint(), predecessor->Path());
            keepProfile();
        }
        predecessor = first;
    }
}

void Route_t::reverse()
{
    if (mSegments.size() < 2)
        return;
    // A single node anywhere is enough to drop the nodes and leg paths of all segments; the inner
    // loop handles the whole route, hence the break.
    for (Segment_t& segment : mSegments)
    {
        if (!segment.nodes.empty())
        {
            for (Segment_t& each : mSegments)
            {
                each.via.Path(Path_t());
                each.nodes.clear();
            }
            break;
        }
    }
    // Saved because the last via point becomes the first and is overwritten in the loop. Read
    // after the clearing above, so it is empty for a route that had nodes.
    const Path_t lastPath = mSegments.back().via.Path();
    const glo::Optional_t<std::int32_t> lastProfile = mSegments.back().via.ProfileId();
    mSegments.reverse();
    for (auto segment = mSegments.begin(); segment != mSegments.end(); ++segment)
    {
        const auto next = std::next(segment);
        if (next == mSegments.end())
        {
            segment->via.Path(lastPath);
            segment->via.ProfileId(lastProfile);
            break;
        }
        // Going front to back, next still holds its old path here. A-p1-B-p2-C, with q on C,
        // becomes C B A: C gets p2 reversed, B gets p1 reversed, and A gets q unchanged.
        Path_t path = next->via.Path();
        path.Reverse();
        segment->via.Path(path);
        segment->via.ProfileId(next->via.ProfileId());
    }
    UpdateViaTimesToEnd(via_begin());
}

std::size_t Route_t::total_size() const
{
    std::size_t size = 0;
    for (const Segment_t& segment : mSegments)
        size += segment.nodes.size() + 1;
    return size;
}

Route_t::via_iterator Route_t::Via(std::size_t n)
{
    // The list is walked from the front, so the cost grows with n.
    return n < mSegments.size() ? via_iterator(std::next(mSegments.begin(), static_cast<long>(n)))
                                : via_end();
}

Route_t::const_via_iterator Route_t::Via(std::size_t n) const
{
    return n < mSegments.size()
               ? const_via_iterator(std::next(mSegments.begin(), static_cast<long>(n)))
               : via_end();
}

std::pair<Route_t::via_iterator, Route_t::via_iterator> Route_t::ViaRange(const iterator& first,
                                                                          const iterator& last)
{
    const via_iterator none = via_end();
    if (first.IsEnd())
        return {none, none};
    if (!first.AtVia() && !last.IsEnd() && last.Segment() == first.Segment())
        return {none, none};
    // A via point lies before its nodes: if first is a node, its own via point is outside the
    // range; if last is a node, its via point is inside. For A a1 B b1 C, the range a1 to b1 gives
    // B up to C, thus B alone.
    const via_iterator from(first.AtVia() ? first.Segment() : std::next(first.Segment()));
    if (last.IsEnd())
        return {from, none};
    return {from, via_iterator(last.AtVia() ? last.Segment() : std::next(last.Segment()))};
}

std::vector<Route_t::via_iterator> Route_t::ViasContainingWaypoint(const WaypointId_t& key)
{
    // These are list iterators, so they stay valid while other segments are inserted or erased.
    std::vector<via_iterator> found;
    for (via_iterator v = via_begin(); v != via_end(); ++v)
        if (v->WaypointId().equals(key))
            found.push_back(v);
    return found;
}

std::vector<Route_t::const_via_iterator>
Route_t::ViasContainingWaypoint(const WaypointId_t& key) const
{
    std::vector<const_via_iterator> found;
    for (const_via_iterator v = via_begin(); v != via_end(); ++v)
        if (v->WaypointId().equals(key))
            found.push_back(v);
    return found;
}

bool Route_t::IsDirectRoute() const
{
    // Only the absence of nodes counts, not the profile or path types; an empty route is direct.
    return std::all_of(mSegments.begin(), mSegments.end(),
                       [](const Segment_t& segment) { return segment.nodes.empty(); });
}

glo::TimeSpan_t Route_t::TravelTime() const
{
    double seconds = 0;
    for (const Segment_t& segment : mSegments)
        seconds += segment.via.TravelTime().Seconds();
    return glo::TimeSpan_t(seconds);
}

bool Route_t::RequiresAutoRouting() const
{
    // An empty list has no last element to step back to, so both ends are via_end and the
    // preferences alone decide.
    if (mSegments.empty())
        return RequiresAutoRouting(via_end(), via_end());
    return RequiresAutoRouting(via_begin(), const_via_iterator(std::prev(mSegments.end())));
}

bool Route_t::RequiresAutoRouting(const const_via_iterator& from,
                                  const const_via_iterator& to) const
{
    // A non-zero route profile hides the own preferences. Even when the result is false, one via
    // point with an automatically routing profile makes the answer true.
    bool useAutoroute = true;
    if (mProfileId != 0)
        useAutoroute = pro::ProfileManager().Preferences(mProfileId).UseAutoroute();
    else if (mPreferences.IsKnown())
        useAutoroute = mPreferences.Value().UseAutoroute();
    return useAutoroute || HasRouteableWaypoints(from, to);
}

bool Route_t::HasRouteableWaypoints(const const_via_iterator& from,
                                    const const_via_iterator& to) const
{
    for (const_via_iterator v = from; v != via_end(); ++v)
    {
        const glo::Optional_t<std::int32_t>& profile = v->ProfileId();
        if (profile.IsKnown() && profile.Value() != 0 &&
            pro::ProfileManager().Preferences(profile.Value()).UseAutoroute())
            return true;
        // Tested after the body so that to itself is examined; with from equal to to, one via
        // point is checked.
        if (v == to)
            break;
    }
    return false;
}

bool Route_t::Equals(const Route_t& other) const
{
    // Notes, profile, preferences and named road are not compared, so routes differing only there
    // are equal.
    return mSegments == other.mSegments && mLinks == other.mLinks && mColor == other.mColor &&
           mVehicleId.Equal(other.mVehicleId) && mStartTime.Equal(other.mStartTime);
}

bool Route_t::FuzzyEquals(const Route_t& other) const
{
    return std::equal(mSegments.begin(), mSegments.end(), other.mSegments.begin(),
                      other.mSegments.end(),
                      [](const Segment_t& a, const Segment_t& b) { return a.via.Equal(b.via); }) &&
           mLinks == other.mLinks && mColor == other.mColor && mVehicleId.Equal(other.mVehicleId);
}

void Route_t::UpdateBoundingBox()
{
    // Starts from an empty box because Union never shrinks one.
    mBox = geo::Box_t();
    for (const RoutePointIntf_t& point : *this)
        mBox = mBox.Union(point.Path().Box());
}

// Can be const because the line is a mutable cache.
void Route_t::UpdateDrawnPath() const
{
    mDrawnLine = geo::Polyline_t();
    for (const RoutePointIntf_t& point : *this)
        mDrawnLine += point.Path().Polyline();
}

void Route_t::UpdateRouteStats()
{
    UpdateBoundingBox();
    UpdateViaTimesToEnd(via_begin());
}

void Route_t::UpdateAllViaPointTimes()
{
    UpdateViaTimesToEnd(via_begin());
}

void Route_t::Preferences(const RoutePreferencesIntf_t& preferences)
{
    // The profile id is not reset: while it is non-zero, it still wins in RequiresAutoRouting, and
    // Write leaves these preferences out.
    mPreferences = RoutePreferences_t(preferences);
    mProfileAssigned = true;
}

void Route_t::ProfileId(std::int32_t id)
{
    mProfileId = id;
    mProfileAssigned = true;
}

void Route_t::DebugPrint() const
{
    std::wstring text = L"\tRoute_t Debug Info\n";
    for (const Segment_t& segment : mSegments)
    {
        const geo::Polyline_t& line = segment.via.Path().Polyline();
        // An empty line has no first or last position to dereference.
        if (line.empty())
            continue;
        text += L"\t\tThe front Wpt Path " + DebugPositionText(*line.begin());
        text += L"\t\tThe back Wpt Path " + DebugPositionText(*std::prev(line.end()));
    }
    text += L"\t\tProfileId: " + std::to_wstring(mProfileId) + L"\n\t\tThe Route Nodes: \n";
    win::DebugServer().PrintStr(text.c_str());
    for (const RoutePointIntf_t& point : *this)
        point.DebugPrint();
}

void Route_t::Read(doc::Input_t& in)
{
    const std::uint16_t version = DataVersion(in);
    glo::Assert(version >= gcCurrentLayoutDataVersion, __FILE__, __LINE__);
    bin::istream& stream = in.Stream();
    stream.encodingg(win::Utf8Encoding());
    Route_t read;
    std::uint32_t viaCount = 0;
    if (!ReadCount(stream, viaCount, gcMinViaBytes))
        return;
    for (std::uint32_t v = 0; v < viaCount; ++v)
    {
        Segment_t segment;
        segment.via.Read(in);
        std::uint32_t nodeCount = 0;
        // Checking after each record ends the loops at the first bad one, with this route
        // untouched.
        if (stream.fail() || !ReadCount(stream, nodeCount, gcMinNodeBytes))
            return;
        for (std::uint32_t n = 0; n < nodeCount; ++n)
        {
            RouteNode_t node;
            node.Read(in);
            if (stream.fail())
                return;
            segment.nodes.push_back(node);
        }
        read.mSegments.push_back(segment);
    }
    in >> read.mBox;
    read.mLinks.Read(in);
    std::int32_t color = 0;
    ReadInRange(stream, color, gcLastColor);
    read.mColor = color == 0 ? gcDefaultColor : color;
    in >> read.mPreferences;
    String_t notes;
    notes.Read(in);
    read.mNotes = notes.Str();
    bool direct = false;
    stream >> direct;
    // Read only to advance the stream to the vehicle id; both values are dropped.
    geo::Polyline_t legacyLine;
    geo::Box_t legacyBox;
    in >> legacyLine >> legacyBox >> read.mVehicleId;
    if (version >= gcProfileIdDataVersion)
        stream >> read.mProfileId;
    if (version >= gcProfileAssignedDataVersion)
        stream >> read.mProfileAssigned;
    if (version >= gcNamedRoadDataVersion)
        in >> read.mNamedRoad;
    if (version >= gcStartTimeDataVersion)
        ReadTime(in, read.mStartTime);
    if (stream.fail())
        return;
    // Only up to 1.48 does 7 mean no profile; later it is kept as an ordinary id. Before 1.45 no
    // id is read and the 0 of the new route stands.
    if (version <= gcLastLegacyProfileDataVersion && read.mProfileId == gcLegacyNoProfileId)
    {
        read.mProfileId = 0;
        read.mProfileAssigned = true;
    }
    if (direct)
    {
        read.mProfileId = gcDirectProfileId;
        read.mPreferences.MakeUnknown();
    }
    else
    {
        EnsureValidProfile(read, pro::ProfileManager().CurrentProfileId());
    }
    *this = read;
    // Times and drawn line are not in the record and are rebuilt; the box is used as stored.
    UpdateViaTimesToEnd(via_begin());
    UpdateDrawnPath();
}

void Route_t::Write(doc::Output_t& out) const
{
    glo::Assert(DataVersion(out) >= gcCurrentLayoutDataVersion, __FILE__, __LINE__);
    bin::ostream& stream = out.Stream();
    stream.encodingp(win::Utf8Encoding());
    stream << static_cast<std::uint32_t>(mSegments.size());
    for (const Segment_t& segment : mSegments)
    {
        segment.via.Write(out);
        stream << static_cast<std::uint32_t>(segment.nodes.size());
        for (const RouteNode_t& node : segment.nodes)
            node.Write(out);
    }
    out << mBox;
    mLinks.Write(out);
    stream << (mColor == 0 ? gcDefaultColor : mColor);
    // With profile 3, for example, an absent value is written even if the route holds own
    // preferences.
    out << (mProfileId == 0 ? mPreferences : glo::Optional_t<RoutePreferences_t>());
    String_t(mNotes).Write(out);
    // The flag, line and box keep their places in the record because Read expects them before the
    // vehicle id.
    stream << false;
    out << geo::Polyline_t() << geo::Box_t() << mVehicleId;
    const std::uint16_t version = DataVersion(out);
    if (version >= gcProfileIdDataVersion)
        stream << mProfileId;
    if (version >= gcProfileAssignedDataVersion)
        stream << mProfileAssigned;
    if (version >= gcNamedRoadDataVersion)
        out << mNamedRoad;
    if (version >= gcStartTimeDataVersion)
        WriteTime(out, mStartTime);
}
} // namespace odb
