// The route mappings of the GPX 1.1 document: rte elements to database routes and back.

#include "GPXEX/gpxex_Document11.h"

#include "GPXEX/gpxex_Constants.h"
#include "GPXEX/gpxex_ConversionTables.h"
#include "GPXEX/gpxex_GPXv11.h"
#include "GPXEX/gpxex_RedAvuvirudozv2.h"
#include "GPXEX/gpxex_RedAvuvirudozv3.h"
#include "GPXEX/gpxex_Subclass.h"
#include "GPXEX/gpxex_Symbols.h"
#include "GPXEX/gpxex_TripExtensionsv1.h"
#include "GPXEX/gpxex_Utilities.h"
#include "GPXEX/gpxex_ViaPointTransportationModeExtensionsv1.h"

#include "GLO/glo_Assert.h"
#include "GLO/glo_NoCaseCompare.h"
#include "GLO/glo_Uri.h"
#include "PRO/pro_ProfileManager.h"

#include <xercesc/dom/DOMDocument.hpp>

#include <iterator>
#include <vector>

namespace gpxex
{
namespace
{
// Used in both directions: compared without regard to case when a via point is read, and written
// as the CalculationMode when the preferences in force do not use autorouting.
constexpr wchar_t gcDirectMode[] = L"Direct";
// The profile of a route whose via points name different modes; no built-in profile has it.
constexpr std::int32_t gcMixedProfiles = 14;
// Symbol of the waypoint that GpxRouteWaypoint makes up for a via point whose waypoint the
// database does not hold.
constexpr odb::Symbol_t gcWaypointSymbol = 18;
// Shared by that made-up waypoint and by the map points that ReadRouteWaypoint stores for a route.
constexpr odb::DisplayMode_t gcSymbolOnly = 0;

// What reading one rte gathers besides the route.
struct RouteReading_t
{
    // Grows strictly in file order, since the path handed over with each new point starts at the
    // position in last.
    odb::Route_t route;
    // The transportation modes named so far, merged.
    glo::Optional_t<std::int32_t> profile;
    // No route point has asked for a calculated leg yet.
    bool direct = true;
    // The position of the route's last point.
    geo::Position_t last;
};

// Setting the degrees is what rejects a coordinate that is no position, so a bad "rpt" ends
// ReadRoute before its route is inserted.
geo::Position_t Position(double lat, double lon)
{
    geo::Position_t position;
    position.LatDegrees(lat);
    position.LonDegrees(lon);
    return position;
}

// An unset candidate takes the mode, the same mode keeps it, another one mixes them.
void MergeProfile(glo::Optional_t<std::int32_t>& candidate, std::int32_t mode)
{
    // Mixing is final: modes 2, 2, 5, 2 give 2, 2, 14 and again 14, because the last 2 differs
    // from 14 and sets it once more.
    if (!candidate.IsKnown())
        candidate = mode;
    else if (candidate.Value() != mode)
        candidate = gcMixedProfiles;
}

// The profile id of a transportation mode: the built-in profiles have the ids of their
// vehicle types.
glo::Optional_t<std::int32_t> ProfileFromMode(const std::wstring& mode)
{
    // A name that the table lacks gives an unset result, which callers treat as no mode named:
    // neither the via point's profile nor the merged one changes.
    const ProfileTable_t& table = ProfileConversionTable();
    const auto found = table.FindBySecond(mode);
    if (found == table.end())
        return glo::Optional_t<std::int32_t>();
    return static_cast<std::int32_t>(found->first);
}

// The mode's name when the profile exists and its vehicle type has one.
glo::Optional_t<std::wstring> ModeOfProfile(std::int32_t id)
{
    // A stored route can name a profile that is not there, so existence is checked before the
    // vehicle type is asked for. An unset result makes callers leave the mode element out.
    const pro::ProfileManager_t& profiles = pro::ProfileManager();
    if (!profiles.ProfileExists(id))
        return glo::Optional_t<std::wstring>();
    return GpxProfileName(profiles.VehicleType(id));
}

// The trip and transportation-mode elements of one route point.
void ReadTripElements(const RoutePointRecord_t& point, bool inner, odb::RouteWaypoint_t& via,
                      RouteReading_t& reading)
{
    // Stays false for a point without a ViaPoint element, so a shaping point that has extensions
    // ends the direct state of the route.
    bool directLeg = false;
    if (const trpx1::ViaPointExtension_t* x = point.viaPoint.get())
    {
        // Each time is optional on its own; an absent element leaves that value of the via point
        // as it was.
        if (x->DepartureTime())
            via.DepartureTime(DateTimeConvert(*x->DepartureTime()));
        if (x->ArrivalTime())
            via.ArrivalTime(DateTimeConvert(*x->ArrivalTime()));
        if (x->StopDuration())
            via.Layover(TimeSpanConvert(*x->StopDuration()));
        // Other calculation and elevation modes come from the profile when the route is
        // calculated again: they are not kept.
        directLeg = x->CalculationMode() &&
                    glo::WNoCaseEqualTo_t()(std::wstring(*x->CalculationMode()), gcDirectMode);
        // The named road belongs to the route, not to the point: when several via points name one,
        // the last read wins. The casts undo those of GpxViaPoint, so an id of 4294967295 that
        // passed through int as -1 comes back unchanged.
        if (const auto& road = x->NamedRoad())
            reading.route.NamedRoad(odb::RouteTrail_t(road->Name(),
                                                      static_cast<unsigned>(road->Id()),
                                                      static_cast<unsigned>(road->ProductId())));
        // An explicit ViaPoint element wins over the shaping type that ReadRoute may already have
        // set from the waypoint's shaping map ids.
        via.ViaType(odb::RouteWaypoint_t::ViaPoint);
    }
    else if (inner && point.shapingPoint)
        via.ViaType(odb::RouteWaypoint_t::ShapingPoint);

    // The element may be there with a name no profile has. Then no profile is set, but the element
    // still counts in the direct test below.
    const vptmx1::ViaPointTransportationModeExtension_t* mode = point.transportationMode.get();
    if (mode)
        if (const glo::Optional_t<std::int32_t> id = ProfileFromMode(mode->TransportationMode());
            id.IsKnown())
        {
            // The point keeps its own mode even when the route as a whole ends up with the mixed
            // profile.
            via.ProfileId(id);
            MergeProfile(reading.profile, id.Value());
        }
    // One point is enough to clear the flag and nothing sets it again. To keep it, a point needs
    // both the Direct calculation mode and a transportation mode element. ReadRoute does not call
    // this for points without extensions, so those leave the flag alone.
    if (!directLeg || !mode)
        reading.direct = false;
}

// Moves the element out of FindExtension's holder into a pointer that the record can own; null
// when there is no such element.
template <class T>
std::unique_ptr<T> Found(const ElementSequence_t& elements, const xml::XercesString_t& nameSpace,
                         const xml::XercesString_t& localName)
{
    return std::unique_ptr<T>(FindExtension<T>(elements, nameSpace, localName).Take());
}

// The route nodes of the "rpt" points with a Subclass, each reached through the positions
// of the "rpt" points without one before it; positions after the last node are dropped.
void ReadAutoroutePoints(const gpxx3::RoutePointExtension_t& x, RouteReading_t& reading)
{
    // Collects the positions since the last node. For "rpt" points a, b, N1, N2, where only N1 and
    // N2 have a Subclass, N1 is reached from the via point through a and b, and N2 straight from
    // N1.
    geo::Polyline_t shape;
    for (const gpxx3::AutoroutePoint_t& rpt : x.rpt())
    {
        const geo::Position_t position = Position(rpt.lat(), rpt.lon());
        // The Subclass alone tells a node from a mere shape position.
        if (!rpt.Subclass())
        {
            shape.push_back(position);
            continue;
        }
        const odb::MapIds_t ids = OdbMapIds(*rpt.Subclass());
        const odb::RouteNode_t node(position, glo::Optional_t<double>(),
                                    odb::WaypointType_t::MapPoint, ids.MapId(), ids.LinkId(),
                                    odb::RouteNode_t::gcNoId, ids.ExtFeatureId(), ids.FeatureType(),
                                    glo::TimeSpan_t(), std::wstring(), odb::Maneuver_t());
        // The path has to be built before last moves on, because it starts at the previous point
        // of the route.
        reading.route.push_back(node, odb::Path_t(reading.last, position, shape));
        reading.last = position;
        // Without a fresh polyline the next leg would repeat the shape of this one.
        shape = geo::Polyline_t();
    }
}

// Takes over the decoded address only; any other content of the link element is not kept.
template <class Sequence_t> void ReadLinks(const Sequence_t& links, odb::Links_t& target)
{
    for (const gpx11::linkType& link : links)
        target.Vector().push_back(glo::DecodeUri(link.href()));
}

// Builds the counterpart of what ReadTripElements reads. Times that are not known are left out,
// not written as zero.
trpx1::ViaPointExtension_t GpxViaPoint(const odb::Route_t& route, const odb::RouteWaypoint_t& via)
{
    trpx1::ViaPointExtension_t x;
    if (via.DepartureTime().IsKnown())
        x.DepartureTime(DateTimeConvert(via.DepartureTime().Value()));
    if (via.Layover().IsKnown())
        x.StopDuration(TimeSpanConvert(via.Layover().Value()));
    if (via.ArrivalTime().IsKnown())
        x.ArrivalTime(DateTimeConvert(via.ArrivalTime().Value()));

    const pro::ProfileManager_t& profiles = pro::ProfileManager();
    // The route's own preferences come before those of its profile. The via point's profile, when
    // it still exists, then replaces either, so a via point set to walking is written with the
    // walking preferences even in a route that has its own.
    odb::RoutePreferences_t preferences = route.OwnPreferences().IsKnown()
                                              ? route.OwnPreferences().Value()
                                              : profiles.Preferences(route.ProfileId());
    if (via.ProfileId().IsKnown() && profiles.ProfileExists(via.ProfileId().Value()))
        preferences = profiles.Preferences(via.ProfileId().Value());
    // A direct leg is complete with its calculation mode: the elevation mode and the named road
    // are left out.
    if (!preferences.UseAutoroute())
    {
        x.CalculationMode(gcDirectMode);
        return x;
    }
    // Types outside the tables come from stored preferences: they are left out.
    const CalcTypeTable_t& calcTypes = CalcTypeConversionTable();
    if (const auto found = calcTypes.FindByFirst(preferences.CalcType()); found != calcTypes.end())
        x.CalculationMode(found->second);
    const ElevTypeTable_t& elevTypes = ElevTypeConversionTable();
    if (const auto found = elevTypes.FindByFirst(preferences.ElevationType());
        found != elevTypes.end())
        x.ElevationMode(found->second);
    // The road is repeated in every via point written with autorouting, as the format has no place
    // for it at the route; reading them back sets the same road each time.
    if (const glo::Optional_t<odb::RouteTrail_t>& road = route.NamedRoad(); road.IsKnown())
        x.NamedRoad(trpx1::NamedRoad_t(road.Value().Name(), static_cast<int>(road.Value().Id()),
                                       static_cast<int>(road.Value().ProductId())));
    return x;
}
} // namespace

RoutePointRecord_t::RoutePointRecord_t(WaypointRecord_t waypoint) : waypoint(std::move(waypoint)) {}

// Being noexcept lets containers such as std::vector move the records when they grow.
RoutePointRecord_t::RoutePointRecord_t(RoutePointRecord_t&&) noexcept = default;

RoutePointRecord_t& RoutePointRecord_t::operator=(RoutePointRecord_t&&) noexcept = default;

// Defaulted here, where the extension types are complete, because destroying a unique_ptr needs
// the complete type it points to.
RoutePointRecord_t::~RoutePointRecord_t() = default;

void Document11_t::ReadRoute(const gpx11::rteType& rte, odb::Database_t& database) const
{
    ReadRoute(rte, nullptr, database);
}

void Document11_t::ReadRoute(const gpx11::rteType& rte, StreamedRoute_t* streamed,
                             odb::Database_t& database) const
{
    RouteReading_t reading;
    // Taken before any point is stored: the lambda needs the total to recognise the last point,
    // and streamed records are freed along the way.
    const std::size_t count = streamed ? streamed->records.size() : rte.rtept().size();
    std::size_t i = 0;
    const auto read = [&](const RoutePointRecord_t& point)
    {
        // The waypoint goes into the database first, and the via point takes the key of the
        // returned entry, which need not be the key read from the file.
        const auto entry = ReadRouteWaypoint(point, database);
        odb::RouteWaypoint_t via(entry->first, odb::Path_t());
        // Only points between the ends can be shaping points: of three points just the second (i =
        // 1), of one or two points none.
        const bool inner = i != 0 && i + 1 != count;
        // A preset from the map ids, which holds for points without trip elements;
        // ReadTripElements may still change it.
        if (inner && entry->second.ShapingMapIds().IsValid())
            via.ViaType(odb::RouteWaypoint_t::ShapingPoint);
        if (point.extensions)
            ReadTripElements(point, inner, via, reading);
        const geo::Position_t& position = entry->second.Position();
        // The first point has nothing to be reached from. A later one continues from last, which
        // is the previous point's final route node when it had any.
        reading.route.push_back(via, i == 0 ? odb::Path_t() : odb::Path_t(reading.last, position));
        // Must be set before the route nodes are read, as the path to the first node starts at
        // this via point.
        reading.last = position;
        if (point.routePoint)
            ReadAutoroutePoints(*point.routePoint, reading);
        ++i;
        return true;
    };
    // Without streamed records each rtept is converted just before it is stored, so only one
    // record exists at a time.
    if (streamed)
        StoreEach(*streamed, read);
    else
        for (const gpx11::wptType& rtept : rte.rtept())
            read(OdbRoutePoint(rtept));
    if (count == 0)
        return;

    odb::Route_t& route = reading.route;
    if (rte.desc())
        route.Notes(ToHostNewLineFormat(*rte.desc()));
    odb::Links_t links;
    ReadLinks(rte.link(), links);
    route.Links(links);
    odb::RouteId_t key = OdbRouteId(rte);
    // Changes the key in place when the name is taken, so that the insertion below adds a route
    // and does not meet an existing one.
    database.rte_unique_key(key);
    if (rte.extensions())
    {
        const ElementSequence_t& elements = rte.extensions()->any();
        // A colour name missing from the table gives the new-route colour; without the element the
        // route keeps the colour it was constructed with.
        if (const auto x = FindExtension<gpxx3::RouteExtension_t>(elements, gcGpxx3Namespace,
                                                                  gcGpxxRteExtName);
            x.get() && x->DisplayColor())
        {
            const ColorTable_t& colors = DisplayColorTable();
            const auto found = colors.FindBySecond(std::wstring(*x->DisplayColor()));
            route.Color(found != colors.end() ? found->first : odb::Route_t::gcNewRouteColor);
        }
        // The trip's mode is merged like that of one more point: points with profile 2 and a trip
        // with profile 5 make the route mixed (14).
        if (const auto trip =
                FindExtension<trpx1::TripExtension_t>(elements, gcTrpx1Namespace, gcTrpTripExtName);
            trip.get() && trip->TransportationMode())
            if (const glo::Optional_t<std::int32_t> id =
                    ProfileFromMode(*trip->TransportationMode());
                id.IsKnown())
                MergeProfile(reading.profile, id.Value());
    }
    // Direct comes first, even when modes were named. An rte whose points have no extensions at
    // all also ends here, as nothing cleared the flag. Otherwise the merged profile applies, and
    // the current one only if no known mode was found.
    if (reading.direct)
        route.ProfileId(odb::Route_t::gcDirectProfileId);
    else if (reading.profile.IsKnown())
        route.ProfileId(reading.profile.Value());
    else
        route.ProfileId(pro::ProfileManager().CurrentProfileId());
    database.rte_insert(key, route);
}

// Does not touch the database, so the result can be kept and stored later by ReadRouteWaypoint.
RoutePointRecord_t Document11_t::OdbRoutePoint(const gpx11::wptType& rtept) const
{
    RoutePointRecord_t point(OdbWaypoint(rtept));
    if (!rtept.extensions())
        return point;
    const ElementSequence_t& elements = rtept.extensions()->any();
    point.extensions = true;
    point.routePoint =
        Found<gpxx3::RoutePointExtension_t>(elements, gcGpxx3Namespace, gcGpxxRtePtExtName);
    point.viaPoint =
        Found<trpx1::ViaPointExtension_t>(elements, gcTrpx1Namespace, gcTrpViaPointExtName);
    // Looked for only without a ViaPoint element, so a point that carries both counts as a via
    // point. Only its presence matters, hence a flag.
    point.shapingPoint =
        !point.viaPoint && FindExtension<trpx1::ShapingPointExtension_t>(elements, gcTrpx1Namespace,
                                                                         gcTrpShapingPointExtName)
                               .get();
    point.transportationMode = Found<vptmx1::ViaPointTransportationModeExtension_t>(
        elements, gcVptmx1Namespace, gcVptmViaPointTransportationModeExtName);
    return point;
}

odb::Database_t::wpt_const_iterator Document11_t::ReadRouteWaypoint(const gpx11::wptType& rtept,
                                                                    odb::Database_t& database) const
{
    return ReadRouteWaypoint(OdbRoutePoint(rtept), database);
}

odb::Database_t::wpt_const_iterator Document11_t::ReadRouteWaypoint(const RoutePointRecord_t& point,
                                                                    odb::Database_t& database) const
{
    // A copy, because the key and waypoint are changed below while the caller's record is const.
    WaypointRecord_t record = point.waypoint;
    const auto stored = database.wpt_find(record.first);
    // The name alone is not enough: a stored waypoint of the same name elsewhere is another place
    // and must not be altered by this route.
    const bool reused =
        stored != database.wpt_end() && stored->second.Position() == record.second.Position();
    // Continues with the stored waypoint, so that its own symbol, notes and other values survive
    // the update; of the file's point only the map ids are then used.
    if (reused)
        record = WaypointRecord_t(stored->first, stored->second);
    // References into record: changing key or waypoint below changes what SaveWaypointToDB
    // receives.
    auto& [key, waypoint] = record;

    if (const gpxx3::RoutePointExtension_t* x = point.routePoint.get())
        if (x->Subclass())
        {
            const odb::MapIds_t ids = OdbMapIds(*x->Subclass());
            // Valid shaping ids are kept apart because ReadRoute looks at exactly these to preset
            // the shaping type; all other ids go to the destination.
            if (ids.IsValid() && ids.IsShapingPoint())
                waypoint.ShapingMapIds(ids);
            else
                waypoint.DestinationMapIds(ids);
            waypoint.UpdateTimeStamp();
        }
    if (reused)
        return database.wpt_update(key, waypoint, true);

    // Replaces whatever type OdbWaypoint derived, keeping the name.
    key = odb::WaypointId_t(odb::Name_t(key.Name()), odb::WaypointType_t::MapPoint);
    const auto entry = SaveWaypointToDB(database, record);
    // An entry of another type is returned untouched, so its display mode is not reduced to the
    // symbol.
    if (entry->first.Type().Value() != odb::WaypointType_t::MapPoint)
        return entry;
    // Entries are reached through a const iterator, so a changed copy has to go back through
    // wpt_update, whose iterator is the one returned.
    odb::Waypoint_t shown(entry->second);
    shown.DisplayMode(gcSymbolOnly);
    shown.UpdateTimeStamp();
    return database.wpt_update(entry->first, shown, true);
}

odb::RouteId_t Document11_t::OdbRouteId(const gpx11::rteType& rte) const
{
    bool autoNamed = false;
    if (rte.extensions())
    {
        const ElementSequence_t& elements = rte.extensions()->any();
        // A v2 element settles the matter even when it says false: the v3 one is asked only if
        // there is no v2.
        if (const auto v2 = FindExtension<gpxx2::RouteExtension_t>(elements, gcGpxx2Namespace,
                                                                   gcGpxxRteExtName);
            v2.get())
            autoNamed = v2->IsAutoNamed();
        else if (const auto v3 = FindExtension<gpxx3::RouteExtension_t>(elements, gcGpxx3Namespace,
                                                                        gcGpxxRteExtName);
                 v3.get())
            autoNamed = v3->IsAutoNamed();
    }
    if (autoNamed || !rte.name())
        return odb::RouteId_t();
    return odb::RouteId_t(odb::Name_t(*rte.name()), false);
}

void Document11_t::GpxRoute(const odb::RouteId_t& key, const odb::Route_t& route,
                            const odb::Database_t& database, gpx11::rteType& rte) const
{
    // Written for auto-named routes too; the IsAutoNamed flag from GpxRouteExtensions makes
    // OdbRouteId drop the name again on reading.
    rte.name(key.Name());
    if (!route.Notes().empty())
        rte.desc(ToStandardNewLineFormat(route.Notes()));
    // Links that have no URL form are skipped without failing the export.
    for (const std::wstring& link : route.Links().Vector())
        if (const glo::Optional_t<std::wstring> address = GetLinkAsUrl(link); address.IsKnown())
            rte.link().push_back(gpx11::linkType(address.Value()));
    for (const odb::Route_t::Segment_t& segment : route.Segments())
        rte.rtept().push_back(GpxRouteWaypoint(key, route, segment, database));
}

void Document11_t::GpxRouteExtensions(const odb::RouteId_t& key, const odb::Route_t& route,
                                      gpx11::rteType& rte)
{
    ExtensionsWriter_t writer;
    gpxx3::RouteExtension_t x(key.AutoName());
    const ColorTable_t& colors = DisplayColorTable();
    auto color = colors.FindByFirst(route.Color());
    // A colour outside the table is written as the new-route colour. The table must contain that
    // one, since its entry is used directly.
    if (color == colors.end())
        color = colors.FindByFirst(odb::Route_t::gcNewRouteColor);
    x.DisplayColor(gpxx3::DisplayColor_t(color->second));
    writer.Add(L"gpxx", gcGpxx3Namespace, gcGpxxRteExtName, x);
    if (const glo::Optional_t<std::wstring> mode = ModeOfProfile(route.ProfileId()); mode.IsKnown())
    {
        trpx1::TripExtension_t trip;
        trip.TransportationMode(mode.Value());
        writer.Add(L"trp", gcTrpx1Namespace, gcTrpTripExtName, trip);
    }
    glo::PointerVector_t<xercesc::DOMDocument> documents;
    // Takes the documents out of the member table, which is why this method is not const and a
    // second call for the same key adds none of them.
    TakeDocuments(mRouteDocuments, key, documents);
    writer.AddCopies(documents);
    rte.extensions(writer.Take());
}

std::unique_ptr<gpx11::wptType>
Document11_t::GpxRouteWaypoint(const odb::RouteId_t& key, const odb::Route_t& route,
                               const odb::Route_t::Segment_t& segment,
                               const odb::Database_t& database) const
{
    glo::Assert(database.rte_find(key) != database.rte_end(), __FILE__, __LINE__);
    const odb::RouteWaypoint_t& via = segment.via;
    const auto stored = database.wpt_find(via.WaypointId());
    odb::Waypoint_t waypoint;
    if (stored != database.wpt_end())
        waypoint = stored->second;
    else
    {
        // The via point is still written, so that the rte keeps one rtept per segment. The first
        // point of its path gives the position, or a default one when the path is empty.
        const geo::Polyline_t& leg = via.Path().Polyline();
        waypoint = odb::Waypoint_t(leg.empty() ? geo::Position_t() : *leg.begin(), std::wstring(),
                                   glo::Optional_t<double>(), gcSymbolOnly, gcWaypointSymbol);
    }

    auto rtept = std::make_unique<gpx11::wptType>(waypoint.Position().LatDegrees(),
                                                  waypoint.Position().LonDegrees());
    if (waypoint.Altitude().IsKnown())
        rtept->ele(waypoint.Altitude().Value());
    if (waypoint.CreationTime().IsKnown())
        rtept->time(DateTimeConvert(waypoint.CreationTime().Value()));
    // Comes from the route's reference, so it is there even for a made-up waypoint.
    rtept->name(via.WaypointId().Name());
    if (!waypoint.Description().empty())
    {
        const std::wstring text = ToStandardNewLineFormat(waypoint.Description());
        rtept->cmt(text);
        rtept->desc(text);
    }
    for (const std::wstring& link : waypoint.Links().Vector())
        if (const glo::Optional_t<std::wstring> address = GetLinkAsUrl(link); address.IsKnown())
            rtept->link().push_back(gpx11::linkType(address.Value()));
    rtept->sym(SymbolName(waypoint.Symbol()));

    ExtensionsWriter_t writer;
    const bool shaping = via.ViaType() == odb::RouteWaypoint_t::ShapingPoint;
    // An empty element that serves as a mark. Shaping points therefore carry no times, calculation
    // mode or named road.
    if (shaping)
        writer.Add(L"trp", gcTrpx1Namespace, gcTrpShapingPointExtName,
                   trpx1::ShapingPointExtension_t());
    else
        writer.Add(L"trp", gcTrpx1Namespace, gcTrpViaPointExtName, GpxViaPoint(route, via));
    // Written for both kinds of point. ReadTripElements needs this element beside the Direct mode
    // to read the route back as direct.
    if (via.ProfileId().IsKnown())
        if (const glo::Optional_t<std::wstring> mode = ModeOfProfile(via.ProfileId().Value());
            mode.IsKnown())
            writer.Add(L"vptm", gcVptmx1Namespace, gcVptmViaPointTransportationModeExtName,
                       vptmx1::ViaPointTransportationModeExtension_t(mode.Value()));

    gpxx3::RoutePointExtension_t point;
    // A shaping point prefers its shaping ids, any other point its destination ids. If the
    // preferred ones are invalid the other set is tried: a via point with only shaping ids valid
    // gets those.
    const odb::MapIds_t& ids =
        shaping && waypoint.ShapingMapIds().IsValid() ? waypoint.ShapingMapIds()
        : waypoint.DestinationMapIds().IsValid()      ? waypoint.DestinationMapIds()
                                                      : waypoint.ShapingMapIds();
    point.Subclass(GpxxSubclass(ids));
    for (const odb::RouteNode_t& node : segment.nodes)
    {
        gpxx3::AutoroutePoint_t rpt(node.Position().LatDegrees(), node.Position().LonDegrees());
        rpt.Subclass(
            GpxxSubclass(node.LinkType(), node.MapId(), node.LinkId(), node.ExtFeatureId()));
        point.rpt().push_back(rpt);
        // The leg's inner points; the leg from the via point to its first node is not written.
        const geo::Polyline_t& leg = node.Path().Polyline();
        // The end points of the path are not written as shape: 5 points give 3 "rpt" points, 2
        // give none. The check also keeps std::next and std::prev below within the polyline.
        if (leg.size() < 3)
            continue;
        // These follow their node without a Subclass, so ReadAutoroutePoints counts them towards
        // the next node: N1, a, b, N2 reads back as a path from N1 through a and b to N2.
        for (auto shape = std::next(leg.begin()); shape != std::prev(leg.end()); ++shape)
            point.rpt().push_back(
                gpxx3::AutoroutePoint_t(shape->LatDegrees(), shape->LonDegrees()));
    }
    writer.Add(L"gpxx", gcGpxx3Namespace, gcGpxxRtePtExtName, point);
    rtept->extensions(writer.Take());
    return rtept;
}
} // namespace gpxex
