/*
 * Turns a geographic database into a GPX 1.1 tree, writes that tree as XML, and stores a tree's
 * records in a database. A document for writing has no tree until GetFromDatabase builds it, so
 * that call must come before WriteFile; a document for reading receives its tree in the
 * constructor. Some track points can stay outside the tree: pending segments are filled in during
 * serialisation, and streamed records are used up by the first SendToDatabase. Starting lines of
 * races travel as specially named waypoints, renamed tracks and a metadata keyword, which reading
 * turns back.
 */
#include "GPXEX/gpxex_Document11.h"

#include "GPXEX/gpxex_Constants.h"
#include "GPXEX/gpxex_Exception.h"
#include "GPXEX/gpxex_ExtensionsType.h"
#include "GPXEX/gpxex_GPXv11.h"
#include "GPXEX/gpxex_MemoryGuard.h"
#include "GPXEX/gpxex_PointsFormatTarget.h"
#include "GPXEX/gpxex_Utilities.h"

#include "GEO/geo_Box.h"
#include "GEO/geo_Semicircle.h"
#include "GLO/glo_Assert.h"
#include "GLO/glo_Exception.h"
#include "GLO/glo_Time.h"
#include "ODB/database/odb_Database.h"
#include "THR/thr_CancelRequested.h"
#include "WIN/win_AppMetaData.h"

#include <xercesc/dom/DOMDocument.hpp>
#include <xercesc/dom/DOMElement.hpp>
#include <xercesc/dom/DOMProcessingInstruction.hpp>

#include <xsd/cxx/tree/error-handler.hxx>
#include <xsd/cxx/xml/dom/serialization-source.hxx>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace gpxex
{
namespace
{
// Sailing races: the waypoints at the two ends of a race's starting line.
constexpr wchar_t scStartingLineStartPrefix[] = L"SL1_";
constexpr wchar_t scStartingLineStopPrefix[] = L"SL2_";
constexpr wchar_t scRaceStartPrefix[] = L"SR_";
// "Dot, White".
constexpr odb::Symbol_t scLineEndSymbol = 35;
constexpr wchar_t gcMakerLinkText[] = L"Orvelt International";

// GPX bounds are in decimal degrees; 2^30 semicircles, for instance, are 90 degrees.
double SemicircleDegrees(const geo::Semicircle_t& semicircles)
{
    return semicircles.Value() / geo::gcSemicirclesPerDegree;
}

// The containers hold plain pointers, so each document needs an explicit release. Clearing
// afterwards leaves no pointer to a released document behind.
template <class Documents_t> void Release(Documents_t& documents)
{
    for (auto& [id, document] : documents)
        document->release();
    documents.clear();
}

// The starting lines that the "SL1_" and "SL2_" waypoints of the database give, by race.
struct LineEnds_t
{
    // An end stays unknown when its waypoint is absent; a line is used only if both are known.
    glo::Optional_t<geo::Position_t> start;
    glo::Optional_t<geo::Position_t> stop;
};

std::map<std::wstring, LineEnds_t> StartingLines(const odb::Database_t& database)
{
    std::map<std::wstring, LineEnds_t> lines;
    const std::wstring start = scStartingLineStartPrefix;
    const std::wstring stop = scStartingLineStopPrefix;
    for (auto entry = database.wpt_begin(); entry != database.wpt_end(); ++entry)
    {
        const std::wstring name = entry->first.Name();
        // "SL1_Cup" sets the start of race "Cup" and "SL2_Cup" its stop, so the two meet in one
        // map entry whatever order they come in.
        if (name.starts_with(start))
            lines[name.substr(start.size())].start = entry->second.Position();
        else if (name.starts_with(stop))
            lines[name.substr(stop.size())].stop = entry->second.Position();
    }
    return lines;
}

odb::TrackId_t UserTrack(const std::wstring& name)
{
    return odb::TrackId_t(odb::Name_t(name), odb::TrackType_t::UserTrack);
}

void AddLineEnd(odb::Database_t& database, const std::wstring& name,
                const geo::Position_t& position)
{
    odb::WaypointId_t key(odb::Name_t(name), odb::WaypointType_t::UserWaypoint);
    // Gives the key a free name if this one is taken, so that the insert does not meet an existing
    // waypoint.
    database.wpt_unique_key(key);
    odb::Waypoint_t waypoint(position);
    waypoint.Symbol(scLineEndSymbol);
    waypoint.UpdateTimeStamp();
    database.wpt_insert(key, waypoint);
}

// A copy of the database whose race tracks are "SR_" + name with their starting lines as
// "SL1_" and "SL2_" waypoints; none when no track has a starting line.
std::unique_ptr<odb::Database_t> EncodeStartingLines(const odb::Database_t& database)
{
    // Looks for one starting line before anything is copied, so a database without races costs no
    // copy. The loop stops at the first one found.
    bool any = false;
    for (auto entry = database.trk_begin(); !any && entry != database.trk_end(); ++entry)
        any = entry->second.StartingLine().IsKnown();
    if (!any)
        return nullptr;
    auto copy = std::make_unique<odb::Database_t>(database);
    // The keys are collected here and changed after the loop, because changing them at once would
    // alter the track container while it is being walked.
    std::vector<odb::TrackId_t> races;
    for (auto entry = copy->trk_begin(); entry != copy->trk_end(); ++entry)
    {
        const glo::Optional_t<odb::Track_t::StartingLine_t>& line = entry->second.StartingLine();
        if (!line.IsKnown())
            continue;
        const std::wstring name = entry->first.Name();
        // The first position is the start and the second the stop; SendToDatabaseImpl puts the
        // pair together in the same order.
        AddLineEnd(*copy, scStartingLineStartPrefix + name, line.Value().first);
        AddLineEnd(*copy, scStartingLineStopPrefix + name, line.Value().second);
        races.push_back(entry->first);
    }
    // A track "Cup" becomes "SR_Cup" and keeps its type, which is the name SendToDatabaseImpl
    // looks for beside "SL1_Cup" and "SL2_Cup".
    for (const odb::TrackId_t& race : races)
        copy->trk_change_key(race, odb::TrackId_t(odb::Name_t(scRaceStartPrefix + race.Name()),
                                                  race.Type().Value()));
    return copy;
}
} // namespace

Document11_t::Document11_t(WriteExtensionMode_t mode, WrittenPoints_t points)
    : mEncoding(win::Utf8Encoding()), mMode(mode), mWrittenPoints(points)
{
}

// Copies the containers but not the documents in them. The destructor releases those documents, so
// the caller must not release them too.
Document11_t::Document11_t(const WaypointDocuments_t& waypointDocuments,
                           const RouteDocuments_t& routeDocuments,
                           const TrackDocuments_t& trackDocuments, WriteExtensionMode_t mode,
                           WrittenPoints_t points)
    : mEncoding(win::Utf8Encoding()), mWaypointDocuments(waypointDocuments),
      mRouteDocuments(routeDocuments), mTrackDocuments(trackDocuments), mMode(mode),
      mWrittenPoints(points)
{
}

Document11_t::Document11_t(glo::AutoPtr<gpx11::gpxType>& tree)
    : mGpx(tree.Take()), mEncoding(win::Utf8Encoding()), mMode(WriteExtensionMode_t::Both)
{
}

// mPointsStreamed stays true after the records have been taken out; ReadRecords uses it to tell a
// document already read from one that never had streamed records.
Document11_t::Document11_t(glo::AutoPtr<gpx11::gpxType>& tree, StreamedRecords_t records)
    : mGpx(tree.Take()), mStreamed(std::make_unique<StreamedRecords_t>(std::move(records))),
      mPointsStreamed(true), mEncoding(win::Utf8Encoding()), mMode(WriteExtensionMode_t::Both)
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
    GuardMemory<Exception_t>(
        [&]
        {
            // Must be created before the build and live until its end, which is why it is a named
            // local and not a temporary.
            const SharedExtensionsDocument_t shared(SharedExtensionsDocument_t::NewDocument());
            GetFromDatabaseImpl(database, cancel);
        });
}

void Document11_t::SendToDatabase(odb::Database_t& database,
                                  const thr::CancelRequested_t& cancel) const
{
    GuardMemory<Exception_t>([&] { SendToDatabaseImpl(database, cancel); });
}

win::StringEncoding_t Document11_t::Encoding() const
{
    return mEncoding;
}

gpx11::gpxType& Document11_t::Gpx() const
{
    // Needs a tree: on a document made for writing this is a null dereference until
    // GetFromDatabase has run.
    return *mGpx;
}

void Document11_t::WriteFile(std::ostream& stream) const
{
    glo::Assert(mGpx.get() != nullptr, __FILE__, __LINE__);
    xml_schema::namespace_infomap map;
    // The empty prefix makes this the default namespace, so GPX elements are written without a
    // prefix.
    map[L""].name = xml::XercesToWide(gcGpx11Namespace);
    map[L""].schema = xml::XercesToWide(gcGpx11Schema);
    // With no pending segments the tree holds everything and is serialised straight to the stream.
    if (mPendingSegments.empty())
    {
        GuardMemory<Exception_t>([&] { gpx11::gpx(stream, *mGpx, map, L"UTF-8"); });
        return;
    }
    GuardMemory<Exception_t>(
        [&]
        {
            // Otherwise the tree first becomes a DOM, in which each pending segment gets a marker.
            // The format target is given a callback that writes the points of a segment by its
            // index, so they need not be in memory as elements.
            xml_schema::dom::unique_ptr<xercesc::DOMDocument> dom = gpx11::gpx(*mGpx, map);
            MarkPendingSegments(*dom);
            PointsFormatTarget_t target(stream, [this](std::size_t index, std::ostream& out)
                                        { WritePendingPoints(index, out); });
            xsd::cxx::tree::error_handler<wchar_t> handler;
            // A false result means that the handler has collected errors, which are thrown here;
            // part of the output may already be in the stream by then.
            if (!xsd::cxx::xml::dom::serialize(target, *dom, std::wstring(L"UTF-8"), handler,
                                               xml_schema::flags()))
                handler.throw_if_failed<xsd::cxx::tree::serialization<wchar_t>>();
        });
}

void Document11_t::MarkPendingSegments(xercesc::DOMDocument& dom) const
{
    static const xml::XercesString_t trkName = u"trk";
    static const xml::XercesString_t trksegName = u"trkseg";
    // The size less one drops the terminating zero. It equals the number of characters only while
    // gcPointsTarget is an array of single-byte characters.
    static const xml::XercesString_t target(gcPointsTarget,
                                            gcPointsTarget + sizeof gcPointsTarget - 1);
    // One pass with one iterator, so mPendingSegments must be sorted by track and then by segment,
    // without duplicates. With entries (0,1) and (2,0), the second segment of the first track is
    // marked, then the first segment of the third track.
    auto pending = mPendingSegments.begin();
    std::size_t trkIndex = 0;
    for (xercesc::DOMElement* trk = dom.getDocumentElement()->getFirstElementChild();
         trk && pending != mPendingSegments.end(); trk = trk->getNextElementSibling())
    {
        // Other children of the root, such as metadata, waypoints and routes, must not advance
        // trkIndex, which counts tracks only.
        if (trkName != trk->getLocalName())
            continue;
        std::size_t trksegIndex = 0;
        for (xercesc::DOMElement* trkseg = trk->getFirstElementChild(); trkseg;
             trkseg = trkseg->getNextElementSibling())
        {
            if (trksegName != trkseg->getLocalName())
                continue;
            // The end is tested again here because the last pending entry may have been used up
            // earlier in this same track.
            if (pending != mPendingSegments.end() && pending->trk == trkIndex &&
                pending->trkseg == trksegIndex)
            {
                trkseg->appendChild(dom.createProcessingInstruction(target.c_str(), u""));
                ++pending;
            }
            ++trksegIndex;
        }
        ++trkIndex;
    }
    // An entry left over means that the list was out of order or named a segment the tree does not
    // have; its points would be missing from the file.
    glo::Assert(pending == mPendingSegments.end(), __FILE__, __LINE__);
}

bool Document11_t::ReadRecords(odb::Database_t& database,
                               const thr::CancelRequested_t& cancel) const
{
    const gpx11::gpxType& gpx = Gpx();
    // Taken out: each record is freed once stored.
    glo::Assert(!mPointsStreamed || mStreamed != nullptr, __FILE__, __LINE__);
    // The member is emptied although the method is const. A second call on a streamed document
    // therefore stops at the assertion above and does not silently store the tree without its
    // records.
    const std::unique_ptr<StreamedRecords_t> records = std::move(mStreamed);
    if (records)
    {
        // Returning false from the callback ends the loop, and the false result passes the
        // cancellation on to the caller.
        if (!StoreEach(records->waypoints,
                       [&](WaypointRecord_t& record)
                       {
                           if (cancel())
                               return false;
                           ReadUserWaypoint(std::move(record), database);
                           return true;
                       }))
            return false;
    }
    else
        for (const gpx11::wptType& wpt : gpx.wpt())
        {
            if (cancel())
                return false;
            ReadUserWaypoint(wpt, database);
        }
    for (std::size_t index = 0; index < gpx.rte().size(); ++index)
    {
        if (cancel())
            return false;
        // Streamed points are matched to the tree by position, so records->routes needs an entry
        // for each route of the tree, in the same order; the same holds for tracks.
        ReadRoute(gpx.rte()[index], records ? &records->routes[index] : nullptr, database);
    }
    for (std::size_t index = 0; index < gpx.trk().size(); ++index)
    {
        if (cancel())
            return false;
        ReadTrack(gpx.trk()[index], records ? &records->tracks[index] : nullptr, database);
    }
    return true;
}

void Document11_t::SendToDatabaseImpl(odb::Database_t& database,
                                      const thr::CancelRequested_t& cancel) const
{
    const gpx11::gpxType& gpx = Gpx();
    // Metadata and keywords are both optional, so each is tested before it is read. The keyword
    // must equal the constant exactly; a list that merely contains it does not count.
    const bool sailRace =
        gpx.metadata() && gpx.metadata()->keywords() && *gpx.metadata()->keywords() == gcSailRace;
    // After a cancellation the starting lines are not decoded: tracks keep their "SR_" names and
    // the end waypoints stay in the database.
    if (!ReadRecords(database, cancel) || !sailRace)
        return;
    const std::map<std::wstring, LineEnds_t> lines = StartingLines(database);
    // The end waypoints are erased for each race found, even if one end or the track is missing.
    // Their positions are already held in the map, so the loop below no longer needs them.
    for (const auto& [race, ends] : lines)
        for (const wchar_t* prefix : {scStartingLineStartPrefix, scStartingLineStopPrefix})
            database.wpt_erase(
                odb::WaypointId_t(odb::Name_t(prefix + race), odb::WaypointType_t::UserWaypoint));
    for (const auto& [race, ends] : lines)
    {
        if (!ends.start.IsKnown() || !ends.stop.IsKnown())
            continue;
        const odb::TrackId_t key = UserTrack(scRaceStartPrefix + race);
        const auto entry = database.trk_find(key);
        if (entry == database.trk_end())
            continue;
        // The change is made on a copy and stored with trk_update. That has to happen before the
        // key changes, since the update still uses the "SR_" key.
        odb::Track_t track(entry->second);
        track.StartingLine({ends.start.Value(), ends.stop.Value()});
        database.trk_update(key, track);
        database.trk_change_key(key, odb::TrackId_t(odb::Name_t(race), key.Type().Value()));
    }
}

void Document11_t::GetFromDatabaseImpl(const odb::Database_t& given,
                                       const thr::CancelRequested_t& cancel)
{
    // Entries of an earlier build would refer to segments of a tree that is about to be replaced.
    mPendingSegments.clear();
    // The encoded copy is held by a member, so it outlives this method. Everything below reads it
    // in place of the given database when there are races.
    mRaces = EncodeStartingLines(given);
    const odb::Database_t& database = mRaces ? *mRaces : given;
    const win::AppMetaData_t& application = win::AppMetaData();
    mGpx.reset(
        new gpx11::gpxType(application.ProductName() + L" " + application.FormattedVersion()));

    gpx11::metadataType metadata;
    gpx11::linkType link(gcMakerWebAddress);
    link.text(gcMakerLinkText);
    metadata.link().push_back(link);
    // Bounds are optional in GPX, so the rest of the metadata is still written when there are
    // none.
    try
    {
        const geo::Box_t extents = database.Extents();
        const geo::Position_t& sw = extents.SW();
        const geo::Position_t& ne = extents.NE();
        metadata.bounds(gpx11::boundsType(SemicircleDegrees(sw.Lat()), SemicircleDegrees(sw.Lon()),
                                          SemicircleDegrees(ne.Lat()),
                                          SemicircleDegrees(ne.Lon())));
    }
    catch (const glo::OutOfRange_t&)
    {
        // An empty database has no extents.
    }
    metadata.time(DateTimeConvert(glo::Time_t()));
    // Without this keyword SendToDatabaseImpl would leave the encoded waypoints and track names as
    // they are.
    if (mRaces)
        metadata.keywords(gcSailRace);
    // The tree takes a copy, so the metadata has to be complete at this point.
    mGpx->metadata(metadata);

    for (auto entry = database.wpt_begin(); entry != database.wpt_end(); ++entry)
    {
        if (cancel())
            return;
        // Map points and other waypoints that are not of a user type are left out of the file.
        if (!entry->first.Type().IsUser())
            continue;
        const WaypointRecord_t record(entry->first, entry->second);
        std::unique_ptr<gpx11::wptType> wpt = GpxWaypoint(record);
        GpxWaypointExtensions(record, *wpt);
        // Moving the pointer hands the element to the tree without copying it.
        mGpx->wpt().push_back(std::move(wpt));
    }
    for (auto entry = database.rte_begin(); entry != database.rte_end(); ++entry)
    {
        if (cancel())
            return;
        // The empty element is added first and then filled in place, which saves copying a
        // finished route. The reference is used only until the next push_back, which may move the
        // elements.
        mGpx->rte().push_back(gpx11::rteType());
        gpx11::rteType& rte = mGpx->rte().back();
        GpxRoute(entry->first, entry->second, database, rte);
        GpxRouteExtensions(entry->first, entry->second, rte);
    }
    for (auto entry = database.trk_begin(); entry != database.trk_end(); ++entry)
    {
        if (cancel())
            return;
        mGpx->trk().push_back(gpx11::trkType());
        gpx11::trkType& trk = mGpx->trk().back();
        GpxTrack(entry->first, entry->second, trk);
        GpxTrackExtensions(entry->first, entry->second, trk);
    }
}

} // namespace gpxex
