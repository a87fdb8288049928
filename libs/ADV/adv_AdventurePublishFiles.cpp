// The adventure's GPX file and preview track in the publish folder: both written from a copy
// of its database, prepared for the sharing service, and replaced whole.

#include "ADV/adv_Adventure.h"

#include "ADV/adv_Exception.h"
#include "ADV/adv_PackageNames.h"
#include "ADV/adv_PublishPhotoNames.h"
#include "ADV/adv_VisitsDatabase.h"
#include "ADV/adv_WaypointOrder.h"
#include "BIN/bin_stringstream.h"
#include "DOC/doc_Output.h"
#include "GLO/glo_Exception.h"
#include "GLO/glo_Time.h"
#include "GPXEX/gpxex_Constants.h"
#include "GPXEX/gpxex_DocumentFactory.h"
#include "MAP/map_Elevation.h"
#include "MAP/map_MapCache.h"
#include "MPL/factory/mpl_MapFactory.h"
#include "NET/net_Utilities.h"
#include "ODB/core/odb_DocInfo.h"
#include "ODB/core/odb_Links.h"
#include "ODB/tracks/odb_TrackFilter.h"
#include "ODB/tracks/odb_Trackpoint.h"
#include "PRO/pro_ProfileManager.h"
#include "TDB/tdb_ProductDir.h"
#include "THR/thr_CancelRequested.h"
#include "THR/thr_Progress.h"
#include "WIN/win_FileOperations.h"
#include "WIN/win_PackageFolder.h"
#include "WIN/win_ResourceId.h"
#include "WIN/win_ResourceString.h"

#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace adv
{
namespace
{
// Metres between the kept points of a route's track.
constexpr double gcRouteTrackFilterMetres = 3.0;
// The starting tolerance of the thinning, in metres.
constexpr double gcThinningTolerance = 10.0;

void PollFileCancel(const thr::CancelRequested_t& cancel, std::uint16_t line)
{
    if (cancel())
        throw glo::Terminate_t(__FILE__, line);
}

template <class Key> bool SameKey(const Key& a, const Key& b)
{
    return !(a < b) && !(b < a);
}

// The track without its links, thinned to at most count points; whether it changed.
bool PrepareTrack(odb::Track_t& track, std::size_t count, const thr::CancelRequested_t& cancel)
{
    const odb::Links_t links = track.Links();
    track.RemoveLinks(links);
    bool changed = !links.Vector().empty();
    if (track.size() > count)
    {
        thr::Progress_t progress(static_cast<std::uint32_t>(track.size()));
        auto last = track.end();
        --last;
        track.DouglasFilter(track.begin(), last, static_cast<unsigned>(count), progress, cancel,
                            gcThinningTolerance);
        changed = true;
    }
    return changed;
}

// A track following the route's course: one point at the only via's waypoint, else every
// leg-path position with its ground elevation, kept 3 m apart; only the first point timed.
odb::Track_t RouteTrack(const odb::Database_t& database, const odb::Route_t& route,
                        const tdb::Product_t& product, const map::MapCache_t& mapCache,
                        const Adventure_t::DemElevation_t& elevation,
                        const thr::CancelRequested_t& cancel)
{
    odb::Track_t track;
    const glo::Time_t now;
    if (route.via_size() == 1)
    {
        const auto via = database.wpt_find(route.via_front().WaypointId());
        if (via != database.wpt_end())
            track.push_back(odb::Trackpoint_t(via->second.Position(), now, {}, {}, {}, {}, {}, {},
                                              {}, {}, {}, {}, {}));
        return track;
    }
    odb::DistanceFilter_t filter(gcRouteTrackFilterMetres);
    bool first = true;
    for (auto point = route.begin(); point != route.end(); ++point)
    {
        PollFileCancel(cancel, __LINE__);
        for (const geo::Position_t& position : point->Path().Polyline())
        {
            PollFileCancel(cancel, __LINE__);
            const glo::Optional_t<glo::Time_t> time =
                first ? glo::Optional_t<glo::Time_t>(now) : glo::Optional_t<glo::Time_t>();
            first = false;
            filter.Filter(track,
                          odb::Trackpoint_t(position, time, elevation(position, product, mapCache),
                                            {}, {}, {}, {}, {}, {}, {}, {}, {}, {}));
        }
    }
    return track;
}

// Each route also as a track of its name (made unique), and cut to its vias with the Direct
// profile.
void AddRouteTracks(odb::Database_t& copy, const tdb::Product_t& product,
                    const map::MapCache_t& mapCache, const Adventure_t::DemElevation_t& elevation,
                    const thr::CancelRequested_t& cancel)
{
    std::vector<odb::RouteId_t> keys;
    for (auto route = copy.rte_begin(); route != copy.rte_end(); ++route)
        keys.push_back(route->first);
    for (odb::RouteId_t key : keys)
    {
        PollFileCancel(cancel, __LINE__);
        const auto found = copy.rte_find(key);
        if (found == copy.rte_end())
            continue;
        odb::Route_t route = found->second;
        odb::Track_t track = RouteTrack(copy, route, product, mapCache, elevation, cancel);
        track.Notes(route.Notes());
        copy.trk_insert(copy.trk_unique_key(key.Name()), std::move(track));

        for (auto via = route.via_begin(); via != route.via_end(); ++via)
            route.erase_nodes(via);
        route.ProfileId(odb::Route_t::gcDirectProfileId);
        route.Preferences(pro::ProfileManager().Preferences(odb::Route_t::gcDirectProfileId));
        copy.rte_update(key, route);
    }
}

const std::wstring& ListingHost(const odb::GeocacheData_t& data)
{
    static const std::wstring geocaching(gcGeocachingListingHost);
    static const std::wstring openCaching(gcOpenCachingListingHost);
    return data.IsOpenCache() ? openCaching : geocaching;
}

// Photos keep their publish file name only (PublishPhotoNames); links go from every waypoint but
// photos and videos, and a geocache keeps at most the link to its listing.
void PrepareWaypoints(odb::Database_t& copy, const thr::CancelRequested_t& cancel)
{
    const auto photoNames = PublishPhotoNames(copy);
    std::vector<odb::WaypointId_t> keys;
    for (auto waypoint = copy.wpt_begin(); waypoint != copy.wpt_end(); ++waypoint)
        keys.push_back(waypoint->first);
    for (const odb::WaypointId_t& key : keys)
    {
        PollFileCancel(cancel, __LINE__);
        const auto found = copy.wpt_find(key);
        const odb::WaypointType_t& type = found->first.Type();
        odb::Waypoint_t waypoint = found->second;
        if (type.IsGeotaggedPhoto() && !waypoint.PhotoPath().empty())
            waypoint.PhotoPath(photoNames.at(key));
        else if (type.IsGeocache() && waypoint.GeocacheData() != nullptr)
        {
            if (waypoint.Links().Vector().empty())
                continue;
            const std::wstring link = waypoint.Links().Vector().front();
            std::wstring host, path, file;
            const bool listing = net::CrackUrl(link, host, path, file) &&
                                 host == ListingHost(*waypoint.GeocacheData());
            waypoint.Links(listing ? odb::Links_t({link}) : odb::Links_t());
        }
        else if (!type.IsGeotaggedPhoto() && !type.IsVideo() && !waypoint.Links().Vector().empty())
            waypoint.Links(odb::Links_t());
        else
            continue;
        copy.wpt_update(found->first, waypoint, true);
    }
}

std::wstring VisitLabel(odb::GeocacheVisit_t::VisitType_t type)
{
    const wchar_t* key = nullptr;
    switch (type)
    {
    case odb::GeocacheVisit_t::eFound:
        key = L"Found it";
        break;
    case odb::GeocacheVisit_t::eNotFound:
        key = L"Didn't find it";
        break;
    case odb::GeocacheVisit_t::eOther:
        key = L"Comment";
        break;
    default:
        return std::wstring();
    }
    return win::WResourceString_t(win::ResourceId_t(key, L"ODB"), __FILE__, __LINE__).Str() + L"\n";
}

// The latest visit of the visits database: its type's label, a line feed and its comment.
std::wstring LatestVisitText(const odb::WaypointId_t& key)
{
    const odb::Database_t* visits = VisitsDatabase();
    if (visits == nullptr)
        return std::wstring();
    const auto visit = visits->visit_find_latest_for_geocache(key);
    if (visit == visits->visit_end())
        return std::wstring();
    return VisitLabel(visit->second.VisitType()) + visit->second.Comment();
}

// Each cache of the geocaching site becomes a user waypoint of the same name, described by
// its latest visit. The routes through it are put back as they were, so that they keep it.
void ReplaceGeocachingSiteCaches(odb::Database_t& copy)
{
    std::vector<odb::WaypointId_t> keys;
    for (auto waypoint = copy.wpt_begin(); waypoint != copy.wpt_end(); ++waypoint)
        if (waypoint->second.GeocacheData() != nullptr &&
            !waypoint->second.GeocacheData()->IsOpenCache())
            keys.push_back(waypoint->first);
    for (const odb::WaypointId_t& key : keys)
    {
        const odb::Waypoint_t& old = copy.wpt_find(key)->second;
        odb::Waypoint_t replacement(old.Position(), LatestVisitText(key), {}, 1, old.Symbol());
        replacement.Links(old.Links());

        std::vector<std::pair<odb::RouteId_t, odb::Route_t>> through;
        for (auto route = copy.rte_begin(); route != copy.rte_end(); ++route)
            if (!route->second.ViasContainingWaypoint(key).empty())
                through.emplace_back(route->first, route->second);

        const odb::WaypointId_t userKey(odb::Name_t(key.Name()), odb::WaypointType_t::UserWaypoint);
        copy.wpt_erase(key);
        copy.wpt_insert(userKey, replacement);
        for (auto& [routeKey, route] : through)
        {
            for (const auto& via : route.ViasContainingWaypoint(key))
                via->WaypointId(userKey);
            if (copy.rte_find(routeKey) != copy.rte_end())
                copy.rte_update_noAutoname(routeKey, route);
            else
                copy.rte_insert_noAutoname(routeKey, route);
        }
    }
}

template <class Body> void Written(const std::string& id, const std::wstring& path, Body body)
{
    try
    {
        body();
    }
    catch (const glo::Terminate_t&)
    {
        throw;
    }
    catch (const glo::Exception_t& e)
    {
        throw FailedWrite_t(__FILE__, __LINE__, id, path, e.Reason());
    }
    catch (const std::exception&)
    {
        throw FailedWrite_t(__FILE__, __LINE__, id, path, std::wstring());
    }
}
} // namespace

WaypointOrder_t Adventure_t::CreateGpxFile(const map::MapCache_t& mapCache,
                                           const thr::CancelRequested_t& cancel) const
{
    return CreateGpxFile(mapCache, cancel, &map::GetDemElevation);
}

WaypointOrder_t Adventure_t::CreateGpxFile(const map::MapCache_t& mapCache,
                                           const thr::CancelRequested_t& cancel,
                                           const DemElevation_t& elevation) const
{
    const tdb::Product_t& product =
        tdb::ProductDir().FindProduct(mapCache.MapFactory().BaseMap().ProductId());
    odb::Database_t copy(mDatabase);
    AddRouteTracks(copy, product, mapCache, elevation, cancel);

    // Every long track is thinned; the order follows the thinned main track.
    WaypointOrder_t order(*mWaypointOrder);
    std::vector<odb::TrackId_t> tracks;
    for (auto track = copy.trk_begin(); track != copy.trk_end(); ++track)
        tracks.push_back(track->first);
    for (const odb::TrackId_t& key : tracks)
    {
        PollFileCancel(cancel, __LINE__);
        odb::Track_t track = copy.trk_find(key)->second;
        const bool thinned = track.size() > gcMaxSmallTrackPoints;
        if (!PrepareTrack(track, gcMaxSmallTrackPoints, cancel))
            continue;
        if (thinned && SameKey(key, MainTrackId()))
            order = CalculateWaypointOrder(track);
        // The copy is the file's alone: the prepared track takes the old one's place without
        // an update's recomputed statistics and record for undo.
        copy.trk_erase(key);
        copy.trk_insert(key, std::move(track));
    }

    PrepareWaypoints(copy, cancel);
    ReplaceGeocachingSiteCaches(copy);
    copy.transaction_complete();

    std::ostringstream text;
    gpxex::WriteDocument(text, copy, cancel, gpxex::WriteExtensionMode_t::Both);
    PollFileCancel(cancel, __LINE__);
    const std::wstring name = std::wstring(gcPackagePublishFolder) + gcAdventureGpxFilename;
    Written(mId, mRootFolderPath + name,
            [&] { win::ReplacePackageFile(mRootFolderPath, name, text.str()); });
    return order;
}

void Adventure_t::CreatePreviewTrack(const thr::CancelRequested_t& cancel) const
{
    const auto main = mDatabase.trk_find(MainTrackId());
    if (main == mDatabase.trk_end())
        return;
    odb::Track_t track = main->second;
    PrepareTrack(track, gcMaxPreviewTrackPoints, cancel);
    odb::Database_t preview(mDatabase.Name(), mDatabase.MaxWaypointNameLength());
    preview.trk_insert(main->first, std::move(track));

    const std::wstring name =
        std::wstring(gcPackagePublishFolder) + gcAdventurePreviewTrackOdbFilename;
    PollFileCancel(cancel, __LINE__);
    Written(mId, mRootFolderPath + name,
            [&]
            {
                bin::stringstream bytes;
                {
                    doc::Output_t out(odb::DocInfo(), bytes);
                    out << preview;
                }
                if (!bytes.good())
                    throw glo::Exception_t(__FILE__, __LINE__,
                                           L"The preview track could not be "
                                           L"encoded",
                                           std::string(), false);
                win::CreateDirectoryEx(mRootFolderPath);
                win::PackageFolder(mRootFolderPath, gcPackagePublishFolder);
                win::ReplacePackageFile(mRootFolderPath, name, bytes.str());
            });
}
} // namespace adv
