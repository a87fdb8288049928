#pragma once
// A route: an ordered chain of via points, each followed by the route nodes that automatic
// routing laid towards the next via point, with display and planning attributes and values
// derived from the chain (bounding box, drawn line, the schedule of the via points).
//
// Every route point carries the leg path that leaves it towards the next route point; the
// last route point's leads nowhere. Editing operations recompute what their comments say;
// the others leave the derived values stale until UpdateRouteStats, UpdateBoundingBox,
// UpdateDrawnPath or UpdateAllViaPointTimes.
//
// Record form from data version 1.44 (texts UTF-8): via count, then per via point its record,
// node count and node records; bounding box; links; colour (int32, 0 written as 9); own
// preferences (optional, absent unless the profile id is 0); notes; a legacy direct flag,
// an empty legacy line and box; vehicle id (optional int64); from 1.45 the profile id, from
// 1.49 the profile-assigned flag, from 1.52 the named road (optional), from 1.73 the start
// time (optional int32 seconds).

#include "GEO/geo_Box.h"
#include "GEO/geo_Polyline.h"
#include "GLO/glo_Optional.h"
#include "GLO/glo_Time.h"
#include "ODB/core/odb_Links.h"
#include "ODB/routes/odb_RouteNode.h"
#include "ODB/routes/odb_RouteTrail.h"
#include "ODB/routes/odb_RouteWaypoint.h"
#include "ODB/settings/odb_RoutePreferences.h"

#include <cstdint>
#include <iterator>
#include <list>
#include <utility>
#include <vector>

namespace odb
{
class Route100to143_t;
class WaypointTable100to143_t;

// The display colour of routes and tracks, 0 to 17; 0 means unset and is stored as 9.
using Color_t = std::int32_t;

class Route_t
{
public:
    // One via point and the route nodes between it and the next via point.
    struct Segment_t
    {
        RouteWaypoint_t via;
        std::list<RouteNode_t> nodes;

        // Vias Equal, and as many nodes, pairwise Equal.
        bool operator==(const Segment_t& other) const;
    };
    using Segments_t = std::list<Segment_t>;

    // Visits the via points only.
    template <class SegmentIt, class Via> class BasicViaIterator
    {
    public:
        BasicViaIterator() = default;
        explicit BasicViaIterator(SegmentIt segment) : mSegment(segment) {}
        template <class OtherIt, class OtherVia>
        BasicViaIterator(const BasicViaIterator<OtherIt, OtherVia>& other)
            : mSegment(other.Segment())
        {
        }

        Via& operator*() const { return mSegment->via; }
        Via* operator->() const { return &mSegment->via; }
        BasicViaIterator& operator++()
        {
            ++mSegment;
            return *this;
        }
        BasicViaIterator& operator--()
        {
            --mSegment;
            return *this;
        }
        // Either constness on either side: one template, so C++20's reversed candidates of a
        // mixed comparison are not two equally good conversions.
        template <class OtherIt, class OtherVia>
        bool operator==(const BasicViaIterator<OtherIt, OtherVia>& other) const
        {
            return mSegment == other.Segment();
        }

        const SegmentIt& Segment() const { return mSegment; }

    private:
        SegmentIt mSegment{};
    };
    using via_iterator = BasicViaIterator<Segments_t::iterator, RouteWaypoint_t>;
    using const_via_iterator = BasicViaIterator<Segments_t::const_iterator, const RouteWaypoint_t>;

    // Visits every route point: a via point, its nodes, the next via point.
    template <class SegmentList, class SegmentIt, class NodeIt, class Point> class BasicIterator
    {
    public:
        BasicIterator() = default;
        BasicIterator(SegmentList* segments, SegmentIt segment, bool atVia, NodeIt node = NodeIt())
            : mSegments(segments), mSegment(segment), mAtVia(atVia), mNode(node)
        {
        }
        template <class S, class SI, class NI, class P>
        BasicIterator(const BasicIterator<S, SI, NI, P>& other)
            : mSegments(other.Segments()), mSegment(other.Segment()), mAtVia(other.AtVia()),
              mNode(other.Node())
        {
        }

        Point& operator*() const
        {
            if (mAtVia)
                return mSegment->via;
            return *mNode;
        }
        Point* operator->() const { return &**this; }

        // At the end nothing happens.
        BasicIterator& operator++()
        {
            if (IsEnd())
                return *this;
            if (mAtVia)
            {
                if (!mSegment->nodes.empty())
                {
                    mNode = mSegment->nodes.begin();
                    mAtVia = false;
                }
                else
                {
                    ++mSegment;
                }
            }
            else if (++mNode == mSegment->nodes.end())
            {
                ++mSegment;
                mAtVia = true;
            }
            return *this;
        }
        // At the first via point nothing happens.
        BasicIterator& operator--()
        {
            if (mAtVia && mSegment == mSegments->begin())
                return *this;
            if (IsEnd() || mAtVia)
            {
                --mSegment;
                mAtVia = mSegment->nodes.empty();
                if (!mAtVia)
                    mNode = std::prev(mSegment->nodes.end());
            }
            else if (mNode == mSegment->nodes.begin())
            {
                mAtVia = true;
            }
            else
            {
                --mNode;
            }
            return *this;
        }

        template <class S, class SI, class NI, class P>
        bool Equals(const BasicIterator<S, SI, NI, P>& other) const
        {
            if (IsEnd() || other.IsEnd())
                return IsEnd() && other.IsEnd();
            if (mSegment != other.Segment())
                return false;
            if (mAtVia || other.AtVia())
                return mAtVia && other.AtVia();
            return mNode == other.Node();
        }
        template <class S, class SI, class NI, class P>
        bool operator==(const BasicIterator<S, SI, NI, P>& other) const
        {
            return Equals(other);
        }

        bool IsEnd() const { return mSegment == mSegments->end(); }
        SegmentList* Segments() const { return mSegments; }
        const SegmentIt& Segment() const { return mSegment; }
        bool AtVia() const { return mAtVia; }
        const NodeIt& Node() const { return mNode; }

    private:
        SegmentList* mSegments = nullptr;
        SegmentIt mSegment{};
        bool mAtVia = true;
        NodeIt mNode{};
    };
    using iterator = BasicIterator<Segments_t, Segments_t::iterator,
                                   std::list<RouteNode_t>::iterator, RoutePointIntf_t>;
    using const_iterator =
        BasicIterator<const Segments_t, Segments_t::const_iterator,
                      std::list<RouteNode_t>::const_iterator, const RoutePointIntf_t>;

    static constexpr Color_t gcNewRouteColor = 14;
    static constexpr Color_t gcDefaultColor = 9;
    static constexpr Color_t gcLastColor = 17;
    // The profile of direct routes.
    static constexpr std::int32_t gcDirectProfileId = 6;

    Route_t() = default;
    // An old route over the old waypoints of its document: a via point whose key marks a
    // routing node becomes a route node (but at the start), every other one a via point; the
    // profile flag gives profile 6 without own preferences, else EnsureValidProfile with the
    // current profile; then the schedule and the drawn line. A via point's waypoint missing
    // from the table throws odb::KeyNotFound_t.
    Route_t(const Route100to143_t& old, const WaypointTable100to143_t& table);
    Route_t(const Route_t&) = default;
    Route_t& operator=(const Route_t&) = default;
    // A move takes the other's segments over without copying a route point.
    Route_t(Route_t&&) = default;
    Route_t& operator=(Route_t&&) = default;

    // Removes every segment; recomputes the box and the drawn line.
    void clear();

    iterator begin() { return iterator(&mSegments, mSegments.begin(), true); }
    iterator end() { return iterator(&mSegments, mSegments.end(), true); }
    const_iterator begin() const { return const_iterator(&mSegments, mSegments.begin(), true); }
    const_iterator end() const { return const_iterator(&mSegments, mSegments.end(), true); }
    via_iterator via_begin() { return via_iterator(mSegments.begin()); }
    via_iterator via_end() { return via_iterator(mSegments.end()); }
    const_via_iterator via_begin() const { return const_via_iterator(mSegments.begin()); }
    const_via_iterator via_end() const { return const_via_iterator(mSegments.end()); }
    // The first via point; the route must not be empty.
    const RouteWaypoint_t& via_front() const { return mSegments.front().via; }
    const Segments_t& Segments() const { return mSegments; }

    // The route's last route point gets path; the via point is appended as a new segment;
    // recomputes the via times from it and the box.
    void push_back(const RouteWaypoint_t& via, const Path_t& path);
    // The last route point gets path; the node joins the last segment; nothing recomputed.
    // Halts (glo::Assert) on a route without via points.
    void push_back(const RouteNode_t& node, const Path_t& path);
    // A new first segment; recomputes the times, the box and the drawn line.
    void push_front(const RouteWaypoint_t& via);
    // A new segment before pos through SegmentsInsert.
    via_iterator insert(via_iterator pos, const RouteWaypoint_t& via, const Path_t& path,
                        bool update);
    via_iterator insert(via_iterator pos, const RouteWaypoint_t& via);
    // The route point before pos gets path; the node is inserted before pos, within the
    // segment of the point before it. Throws glo::OutOfRange_t when pos is the first route
    // point (a node cannot precede the first via point). Nothing recomputed.
    iterator insert(iterator pos, const RouteNode_t& node, const Path_t& path, bool update);
    // Unless pos is the first segment, the last route point before it gets path; copies the
    // segments before pos; with update, recomputes the box and the times from the first
    // inserted segment. Returns the first inserted segment.
    via_iterator SegmentsInsert(via_iterator pos, const Segments_t& segments, const Path_t& path,
                                bool update);
    // Removes the segment; the last route point before it gets an empty path; then
    // UpdateRouteStats. Throws glo::OutOfRange_t at the end.
    via_iterator erase(via_iterator pos);
    // Removes the route points from first up to the via point last; the point before first
    // gets path; then UpdateRouteStats. Throws glo::OutOfRange_t when last precedes first.
    via_iterator erase(iterator first, const via_iterator& last, const Path_t& path);
    // Removes the segment's nodes and empties its via point's path: the leg becomes direct.
    void erase_nodes(via_iterator v);
    // Appends source's route points first up to last. Starting at the source's first point,
    // that point must be a via point (glo::Assert). Copied via points without a profile take
    // the source route's profile when it differs from this route's.
    void copy(const Route_t& source, const_iterator first, const const_iterator& last);
    // With two or more via points: makes the route direct, reverses the order, moves each
    // leg's path (reversed) and profile to its new start, then recomputes the times.
    void reverse();

    // Route points: the sum over segments of nodes + 1.
    std::size_t total_size() const;
    std::size_t via_size() const { return mSegments.size(); }
    // The via point of index n, else via_end.
    via_iterator Via(std::size_t n);
    const_via_iterator Via(std::size_t n) const;
    // The via point at or before the route point.
    static via_iterator PreceedingVia(const iterator& it) { return via_iterator(it.Segment()); }
    static const_via_iterator PreceedingVia(const const_iterator& it)
    {
        return const_via_iterator(it.Segment());
    }
    // The via points within [first, last).
    std::pair<via_iterator, via_iterator> ViaRange(const iterator& first, const iterator& last);
    // The via points whose waypoint names equal the key's name, in route order.
    std::vector<via_iterator> ViasContainingWaypoint(const WaypointId_t& key);
    std::vector<const_via_iterator> ViasContainingWaypoint(const WaypointId_t& key) const;
    bool IsDirectRoute() const;
    // The sum of the via points' travel times.
    glo::TimeSpan_t TravelTime() const;
    bool RequiresAutoRouting() const;
    // The effective preferences (the profile's, else the own ones; true without either) say
    // UseAutoroute, or HasRouteableWaypoints.
    bool RequiresAutoRouting(const const_via_iterator& from, const const_via_iterator& to) const;
    // A via point from from up to and including to has a non-zero profile that routes
    // automatically.
    bool HasRouteableWaypoints(const const_via_iterator& from, const const_via_iterator& to) const;
    // Same via count, segments, links, colour, vehicle id and start time.
    bool Equals(const Route_t& other) const;
    // Same via count, links, colour, vehicle id and via points; nodes and times aside.
    bool FuzzyEquals(const Route_t& other) const;

    void UpdateBoundingBox();
    void UpdateDrawnPath() const;
    void UpdateRouteStats();
    void UpdateAllViaPointTimes();
    // The schedule: travel times, leg distances and calculated times from v to the last via
    // point. The first anchor (a via point with a user time) pins it: earlier via points are
    // timed backwards from it, later ones forwards; without anchors everything runs forward
    // from the start time, else from the current time.
    void UpdateViaTimesToEnd(via_iterator v);
    // The forward step for one via point.
    void UpdateViaCalculatedTimes(via_iterator q);
    // The backward pass from q to the first via point.
    void UpdateViaDepartureTimes(via_iterator q);

    const geo::Box_t& Box() const { return mBox; }
    const geo::Polyline_t& DrawnLine() const { return mDrawnLine; }
    const Links_t& Links() const { return mLinks; }
    void Links(const Links_t& links) { mLinks = links; }
    Color_t Color() const { return mColor; }
    void Color(Color_t color) { mColor = color; }
    const std::wstring& Notes() const { return mNotes; }
    void Notes(const std::wstring& notes) { mNotes = notes; }
    const glo::Optional_t<RoutePreferences_t>& OwnPreferences() const { return mPreferences; }
    void OwnPreferences(const glo::Optional_t<RoutePreferences_t>& preferences)
    {
        mPreferences = preferences;
    }
    // Stores a copy as the own preferences and sets the profile-assigned flag.
    void Preferences(const RoutePreferencesIntf_t& preferences);
    const glo::Optional_t<std::int64_t>& VehicleId() const { return mVehicleId; }
    void VehicleId(const glo::Optional_t<std::int64_t>& id) { mVehicleId = id; }
    std::int32_t ProfileId() const { return mProfileId; }
    // Also sets the profile-assigned flag.
    void ProfileId(std::int32_t id);
    bool ProfileAssigned() const { return mProfileAssigned; }
    void ProfileAssigned(bool assigned) { mProfileAssigned = assigned; }
    const glo::Optional_t<RouteTrail_t>& NamedRoad() const { return mNamedRoad; }
    void NamedRoad(const glo::Optional_t<RouteTrail_t>& road) { mNamedRoad = road; }
    const glo::Optional_t<glo::Time_t>& DefaultStartTime() const { return mStartTime; }
    void DefaultStartTime(const glo::Time_t& time) { mStartTime = time; }
    void DefaultStartTime(const glo::Optional_t<glo::Time_t>& time) { mStartTime = time; }

    // Writes the via points' leg ends, the profile and every route point to the debug log.
    void DebugPrint() const;

    // From data version 1.44 (an assertion below). Reading builds a new route and assigns it
    // only when the stream has not failed; then recomputes the schedule and the drawn line.
    // A colour above 17 fails the stream; 0 reads as 9. A profile 7 of data versions 1.45 to
    // 1.48 reads as 0 with the flag set; the legacy direct flag gives profile 6 without own
    // preferences; otherwise EnsureValidProfile with the current profile.
    void Read(doc::Input_t& in);
    void Write(doc::Output_t& out) const;

private:
    Segments_t mSegments;
    geo::Box_t mBox;
    Links_t mLinks;
    Color_t mColor = gcNewRouteColor;
    std::wstring mNotes;
    mutable geo::Polyline_t mDrawnLine;
    glo::Optional_t<RoutePreferences_t> mPreferences;
    glo::Optional_t<std::int64_t> mVehicleId;
    std::int32_t mProfileId = 0;
    bool mProfileAssigned = false;
    glo::Optional_t<RouteTrail_t> mNamedRoad;
    glo::Optional_t<glo::Time_t> mStartTime;
};
} // namespace odb
