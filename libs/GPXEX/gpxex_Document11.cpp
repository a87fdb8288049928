#include "GPXEX/gpxex_Document11.h"

#include "GPXEX/gpxex_Constants.h"
#include "GPXEX/gpxex_GPXv11.h"
#include "GPXEX/gpxex_Utilities.h"

#include "GEO/geo_Box.h"
#include "GLO/glo_Assert.h"
#include "GLO/glo_Exception.h"
#include "GLO/glo_Time.h"
#include "GLO/glo_Uri.h"
#include "ODB/odb_Database.h"
#include "ODB/odb_Registry.h"
#include "THR/thr_CancelRequested.h"
#include "WIN/win_AppMetaData.h"
#include "WIN/win_ResourceString.h"

#include <xercesc/dom/DOMDocument.hpp>

#include <memory>
#include <set>
#include <string>

namespace gpxex
{
namespace
{
// Sailing races: the waypoints at the two ends of a race's starting line.
constexpr wchar_t scStartingLineStartPrefix[] = L"SL1_";
constexpr wchar_t scStartingLineStopPrefix[] = L"SL2_";
constexpr double gcSemicirclesPerDegree = 11930464.711111112;
constexpr wchar_t gcMakerLinkText[] = L"Orvelt International";

double Degrees(const geo::Semicircle_t& semicircles)
{
    return semicircles.Value() / gcSemicirclesPerDegree;
}

template <class Documents_t> void Release(Documents_t& documents)
{
    for (auto& [id, document] : documents)
        document->release();
    documents.clear();
}

// The races that starting-line waypoints of the database name ("SL1_" or "SL2_" + race).
std::set<std::wstring> Races(const odb::Database_t& database)
{
    std::set<std::wstring> races;
    for (auto entry = database.wpt_begin(); entry != database.wpt_end(); ++entry)
    {
        const std::wstring name = entry->first.Name();
        for (const std::wstring prefix : {scStartingLineStartPrefix, scStartingLineStopPrefix})
            if (name.starts_with(prefix))
                races.insert(name.substr(prefix.size()));
    }
    return races;
}
} // namespace

Document11_t::Document11_t(WriteExtensionMode_t mode) : mEncoding(win::Utf8Encoding()), mMode(mode)
{
}

Document11_t::Document11_t(const WaypointDocuments_t& waypointDocuments,
                           const RouteDocuments_t& routeDocuments,
                           const TrackDocuments_t& trackDocuments, WriteExtensionMode_t mode)
    : mEncoding(win::Utf8Encoding()), mWaypointDocuments(waypointDocuments),
      mRouteDocuments(routeDocuments), mTrackDocuments(trackDocuments), mMode(mode)
{
}

Document11_t::Document11_t(glo::AutoPtr<gpx11::gpxType>& tree)
    : mGpx(tree.Take()), mEncoding(win::Utf8Encoding()), mMode(WriteExtensionMode_t::Both)
{
}

Document11_t::~Document11_t()
{
    Release(mWaypointDocuments);
    Release(mRouteDocuments);
    Release(mTrackDocuments);
}

void Document11_t::GetFromDatabase(const odb::Database_t& database,
                                   const thr::CancelRequested_t& cancel)
{
    GetFromDatabaseImpl(database, cancel);
}

void Document11_t::SendToDatabase(odb::Database_t& database,
                                  const thr::CancelRequested_t& cancel) const
{
    SendToDatabaseImpl(database, cancel);
}

win::StringEncoding_t Document11_t::Encoding() const
{
    return mEncoding;
}

gpx11::gpxType& Document11_t::Gpx() const
{
    return *mGpx;
}

void Document11_t::WriteFile(std::ostream& stream) const
{
    glo::Assert(mGpx.get() != nullptr, __FILE__, __LINE__);
    xml_schema::namespace_infomap map;
    map[L""].name = xml::XercesToWide(gcGpx11Namespace);
    map[L""].schema = xml::XercesToWide(gcGpx11Schema);
    gpx11::gpx(stream, *mGpx, map, L"UTF-8");
}

void Document11_t::SendToDatabaseImpl(odb::Database_t& database,
                                      const thr::CancelRequested_t& cancel) const
{
    const gpx11::gpxType& gpx = Gpx();
    const bool sailRace =
        gpx.metadata() && gpx.metadata()->keywords() && *gpx.metadata()->keywords() == gcSailRace;
    for (const gpx11::wptType& wpt : gpx.wpt())
    {
        if (cancel())
            return;
        ReadUserWaypoint(wpt, database);
    }
    for (const gpx11::rteType& rte : gpx.rte())
    {
        if (cancel())
            return;
        ReadRoute(rte, database);
    }
    for (const gpx11::trkType& trk : gpx.trk())
    {
        if (cancel())
            return;
        ReadTrack(trk, database);
    }
    if (!sailRace)
        return;
    // The end waypoints of every starting line go; the races' tracks take their lines once
    // the database holds tracks.
    for (const std::wstring& race : Races(database))
        for (const wchar_t* prefix : {scStartingLineStartPrefix, scStartingLineStopPrefix})
            database.wpt_erase(
                odb::WaypointId_t(odb::Name_t(prefix + race), odb::WaypointType_t::UserWaypoint));
}

void Document11_t::GetFromDatabaseImpl(const odb::Database_t& database,
                                       const thr::CancelRequested_t& cancel)
{
    const win::AppMetaData_t& application = win::AppMetaData();
    mGpx.reset(
        new gpx11::gpxType(application.ProductName() + L" " + application.FormattedVersion()));

    gpx11::metadataType metadata;
    gpx11::linkType link(gcMakerWebAddress);
    link.text(gcMakerLinkText);
    metadata.link().push_back(link);
    try
    {
        const geo::Box_t extents = database.Extents();
        const geo::Position_t& sw = extents.SW();
        const geo::Position_t& ne = extents.NE();
        metadata.bounds(gpx11::boundsType(Degrees(sw.Lat()), Degrees(sw.Lon()), Degrees(ne.Lat()),
                                          Degrees(ne.Lon())));
    }
    catch (const glo::OutOfRange_t&)
    {
        // An empty database has no extents.
    }
    metadata.time(DateTimeConvert(glo::Time_t()));
    mGpx->metadata(metadata);

    for (auto entry = database.wpt_begin(); entry != database.wpt_end(); ++entry)
    {
        if (cancel())
            return;
        if (!entry->first.Type().IsUser())
            continue;
        const WaypointRecord_t record(entry->first, entry->second);
        std::unique_ptr<gpx11::wptType> wpt = GpxWaypoint(record);
        GpxWaypointExtensions(record, *wpt);
        mGpx->wpt().push_back(std::move(wpt));
    }
    for (auto entry = database.rte_begin(); entry != database.rte_end(); ++entry)
    {
        if (cancel())
            return;
        mGpx->rte().push_back(gpx11::rteType());
        gpx11::rteType& rte = mGpx->rte().back();
        GpxRoute(entry->first, entry->second, database, rte);
        GpxRouteExtensions(entry->first, entry->second, rte);
    }
}

void Document11_t::ReadTrack(const gpx11::trkType& trk, odb::Database_t& database) const
{
    odb::SegmentHandling_t handling = odb::Registry().SegmentHandling();
    if (handling != odb::eSplitSegments && handling != odb::eKeepSegments)
        handling = odb::eJoinSegments;
    odb::Track_t track;
    for (const gpx11::trksegType& trkseg : trk.trkseg())
    {
        bool first = true;
        for (const gpx11::wptType& trkpt : trkseg.trkpt())
        {
            odb::Trackpoint_t point = OdbTrackPt(trkpt);
            point.mNewSegment = handling == odb::eKeepSegments && first;
            track.push_back(point);
            first = false;
        }
        if (handling == odb::eSplitSegments)
        {
            ProcessTrack(database, trk, track);
            track = odb::Track_t();
        }
    }
    if (handling != odb::eSplitSegments)
        ProcessTrack(database, trk, track);
}

void Document11_t::ProcessTrack(odb::Database_t& database, const gpx11::trkType& trk,
                                const odb::Track_t& points) const
{
    if (points.empty())
        return;
    odb::Track_t track(points);
    if (trk.desc())
        track.Notes(ToHostNewLineFormat(*trk.desc()));
    std::vector<std::wstring> links;
    for (const gpx11::linkType& link : trk.link())
        links.push_back(glo::DecodeUri(link.href()));
    track.Links() = odb::Links_t(links);
    const std::wstring name =
        trk.name()
            ? std::wstring(*trk.name())
            : win::WResourceString_t(win::ResourceId_t(L"Track", L"ODB"), __FILE__, __LINE__).Str();
    odb::TrackId_t key(odb::Name_t(name), odb::TrackType_t::UserTrack);
    database.trk_unique_key(key);
    database.trk_insert(key, track);
}

odb::Trackpoint_t Document11_t::OdbTrackPt(const gpx11::wptType& trkpt) const
{
    geo::Position_t position;
    position.LatDegrees(trkpt.lat());
    position.LonDegrees(trkpt.lon());
    glo::Optional_t<double> altitude;
    if (trkpt.ele())
        altitude = static_cast<double>(*trkpt.ele());
    glo::Optional_t<glo::Time_t> time;
    if (trkpt.time())
    {
        try
        {
            time = DateTimeConvert(*trkpt.time());
        }
        catch (const glo::OutOfRange_t&)
        {
            // The point has no time.
        }
    }
    return odb::Trackpoint_t(position, time, altitude, {}, {}, {}, {}, {}, {}, {}, {}, {}, {});
}
} // namespace gpxex
