#pragma once
// One adventure: a packaged trip with its own geographic database (main track, waypoints,
// photos, videos, annotations, routes, overlays), its metadata, what the sharing service says
// about it, properties derived from its data, its undo and redo journals and the paths of its
// package folder. Shared by reference counting (glo::SmartPtr_t<adv::Adventure_t>); the count
// is atomic, nothing else is locked: one thread at a time uses an adventure and its database.
//
// The package folder and its files are described in docs/adventure-package.md: the metadata
// document "metadata.adv" (adv_AdventureMetadataFile.cpp), the database file "data.odb" and
// the archive (adv_AdventureDatabaseFile.cpp). Errors of reading and writing a package are
// adv::FailedRead_t and adv::FailedWrite_t (adv_Exception.h); every other member that touches
// no file throws only what the geographic database throws.
//
// Sources by topic: adv_Adventure.cpp (construction, paths, main track, saving),
// adv_AdventureItems.cpp (adding items), adv_AdventureEdits.cpp (removing, renaming, updating
// and merging), adv_AdventureMetadataChanges.cpp (the recorded metadata setters),
// adv_AdventureProperties.cpp (derived properties, distances along tracks, title),
// adv_AdventureTexts.cpp, adv_AdventureJournals.cpp (undo and redo), adv_AdventureObserver.cpp
// (the adventure as observer of its own database), adv_AdventureServiceValues.cpp (the
// service's values, the deleted mark, the device files, content questions),
// adv_AdventureMetadataFile.cpp, adv_AdventureDatabaseFile.cpp.

#include "ADV/adv_AdventureMetadata.h"
#include "ADV/adv_Broadcaster.h"
#include "ADV/adv_Comment.h"
#include "ADV/adv_MetadataType.h"
#include "ADV/adv_PublishedState.h"
#include "ADV/adv_ServerState.h"
#include "ADV/adv_TransferProgress.h"
#include "ADV/adv_WaypointOrderItem.h"

#include "GEO/geo_Box.h"
#include "GEO/geo_Position.h"
#include "GLO/glo_Optional.h"
#include "GLO/glo_RefCounter.h"
#include "GLO/glo_Time.h"
#include "GLO/glo_TimeSpan.h"
#include "JNL/jnl_Journal.h"
#include "JNL/jnl_Superjournal.h"
#include "JNL/jnl_UndoJournal.h"
#include "ODB/database/odb_Database.h"
#include "ODB/database/odb_Observer.h"
#include "ODB/database/odb_Tables.h"
#include "ODB/overlays/odb_JnxOverlayData.h"
#include "ODB/overlays/odb_KmlOverlayData.h"
#include "ODB/overlays/odb_OverlayIds.h"
#include "ODB/routes/odb_Route.h"
#include "ODB/routes/odb_RouteId.h"
#include "ODB/tracks/odb_Track.h"
#include "ODB/tracks/odb_TrackId.h"
#include "ODB/waypoints/odb_Waypoint.h"
#include "ODB/waypoints/odb_WaypointId.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace map
{
class MapCache_t;
}
namespace tdb
{
class Product_t;
}
namespace thr
{
class CancelRequested_t;
}

namespace adv
{
class AdventureRecipe_t;
class AdventureSummary_t;
// Boost.MultiIndex: adv_WaypointOrder.h is included only where an order is walked.
class WaypointOrder_t;
class TrackPlacement_t;

// The reference count comes first: g++ 12 at -O2 takes a release through a base that lies at
// an offset inside the object for a free of a pointer that starts no heap block
// (free-nonheap-object), wherever it sees an adventure made and released.
class Adventure_t : public glo::ThreadSafeRefCounter_t,
                    private odb::StdObserver_t,
                    public jnl::SuperjournalDbIntf_t
{
public:
    // (data type, location) of a file that goes to a device with the adventure.
    using UserDataFile_t = std::pair<std::wstring, std::wstring>;
    using UserDataFiles_t = std::vector<UserDataFile_t>;

    // ---- Construction (adv_Adventure.cpp) ----
    // Every constructor builds the own database empty with the name and waypoint name length
    // of the user's waypoint preferences, makes the undo journal its recording journal, and
    // attaches the adventure to its database last, after filling it.

    // A package folder (its metadata document, then its database file), or a bare metadata
    // document as copied off a device: then only the metadata file path is set, the database
    // stays empty and the adventure is marked unsaved. Marked unsaved too when the main track
    // had to be chosen. Published state Stored. Throws adv::FailedRead_t.
    explicit Adventure_t(const std::wstring& path);
    // A search result of the sharing service: its values, the server id as id and server id,
    // the author id upper-cased, the activity type localised (adv::LocalizeType), a
    // difficulty of 0 taken as 1; the bundle folder of the id. Nothing is read or written and
    // the adventure is not marked unsaved. Published state SearchResult. Throws
    // adv::FailedRead_t for a server id that IsValidAdventureId refuses.
    explicit Adventure_t(const AdventureSummary_t& summary);
    // One recorded track under its key, in the bundle folder of the id; marked unsaved.
    // Published state Created. Throws adv::FailedWrite_t for an id that IsValidAdventureId
    // refuses, before any path is formed.
    Adventure_t(const odb::TrackId_t& trackId, const odb::Track_t& track,
                const std::wstring& deviceName, const std::string& adventureId);
    // The recipe's items in the bundle folder of the id, which is written at once (metadata
    // document and an empty database file) before any item is added; marked unsaved.
    // Published state Created, server state Draft. Throws adv::FailedWrite_t, also for an id
    // that IsValidAdventureId refuses (nothing is written then).
    Adventure_t(const AdventureRecipe_t& recipe, const std::string& adventureId);
    // For a bulk import: the id and the package folder, photos in the shared photo cache,
    // journaling off (the database records into no journal). Nothing is read or written.
    // Published state Created, server state Draft.
    Adventure_t(const std::string& adventureId, const std::wstring& folder);
    // The database table by table and every field, the five paths and the unsaved-changes
    // and journaling flags included; not the observers (none), the reference count (0) or
    // the journals (new and empty).
    Adventure_t(const Adventure_t& other);
    Adventure_t& operator=(const Adventure_t&) = delete;
    // Writes nothing, removes nothing, detaches no observer.
    ~Adventure_t() override;

    // ---- The package folder ----
    // The root folder: folder + "/", normalised (win::NormalizePath), so it ends in one "/";
    // "Photos/", "metadata.adv", "data.odb" and "Publish/" are joined to it. ".." is not
    // resolved. Nothing on disk is touched.
    void InitializePaths(const std::wstring& folder);
    // The photos folder becomes root + "../../photos-cache/", shared by the packages there.
    void SetPhotosPathForBulkImport();
    const std::wstring& RootFolderPath() const { return mRootFolderPath; }
    const std::wstring& PhotosFolderPath() const { return mPhotosFolderPath; }
    const std::wstring& AdvFilePath() const { return mAdvFilePath; }
    const std::wstring& DatabaseFilePath() const { return mDatabaseFilePath; }
    const std::wstring& PublishFolderPath() const { return mPublishFolderPath; }

    // ---- The own database and the main track ----
    const odb::Database_t& Database() const { return mDatabase; }
    odb::Database_t& Database() { return mDatabase; }
    // A copy of the track (with a segment file name of its own) under the key, or under the
    // database's unique variant of it when the key is taken.
    void AddTrack(const odb::TrackId_t& trackId, const odb::Track_t& track);
    // The database holds a track under the metadata's main track id.
    bool HasMainTrack() const;
    // Without a main track, a database of exactly one track makes that one the main track;
    // among several none is chosen. Whether there is a main track afterwards.
    bool EnsureHasMainTrack();
    // Makes the track the main track: opens a transaction of the database (left open),
    // records the metadata before as adv::MetadataChanged_t while the database records,
    // recomputes the track properties and the waypoint order (empty without the track), and
    // announces MainTrack. The current id does nothing.
    void MainTrackId(const odb::TrackId_t& trackId);

    // ---- Adding items (adv_AdventureItems.cpp) ----
    // None fails for a taken key: the item goes in under the database's unique variant of it,
    // and the key it stands under is handed back. None opens or completes a transaction; each
    // insertion is recorded and announced by the database.
    //
    // A record with a video URL becomes a video, else one with a photo a photo, else a key of
    // the annotation type an annotation; any other waypoint (a geocache too) goes in as it is.
    // A photo, video or annotation takes only the name of the key; its type is its kind's.
    odb::WaypointId_t AddWaypoint(const odb::WaypointId_t& id, const odb::Waypoint_t& waypoint);
    // Type 14, symbol 48, display mode 3: the photo copied into the photos folder under its
    // name cut to gcMaxFileNameByteLength bytes and made unique there, dated from the copy's
    // EXIF data. Only a regular file is copied, opened without following a link, and only
    // into a photos folder that is no link. A photo that cannot be copied stays where it is,
    // and the record names it.
    odb::WaypointId_t AddPhoto(const std::wstring& name, const geo::Position_t& position,
                               const std::wstring& photoPath, const std::wstring& description);
    // Type 16: a copy of the record, its video URL kept.
    odb::WaypointId_t AddVideo(const odb::Waypoint_t& waypoint, const std::wstring& name);
    // Type 16, symbol 141, display mode 1.
    odb::WaypointId_t AddVideo(const std::wstring& name, const geo::Position_t& position,
                               const std::wstring& videoUrl, const std::wstring& description);
    // Type 15, symbol 44, display mode 1.
    odb::WaypointId_t AddAnnotation(const std::wstring& name, const geo::Position_t& position,
                                    const std::wstring& description);
    // The route with the waypoints of its vias, taken from the source and merged in (Merge),
    // so that vias follow waypoints renamed on the way. Throws odb::KeyNotFound_t for a via
    // the source lacks and odb::KeyExists_t for two vias of one key and different records,
    // before anything comes in. When the merge meets a taken key, the route alone goes in
    // under a unique variant of the key. The first form stores the route under exactly the
    // key; the second names an automatically named route and sets the key to the name.
    void AddRoute(const odb::RouteId_t& id, const odb::Route_t& route,
                  const odb::Database_t& source);
    void AddRoute(odb::RouteId_t& id, const odb::Route_t& route, const odb::Database_t& source);
    // The overlay with its ground overlays (or its tiles), then the overlay files moved into
    // the package ("KmlOverlays/", "JnxFiles/"; see MoveOverlayFiles).
    void AddKmlOverlayData(const odb::KmlOverlayDataId_t& id, const odb::KmlOverlayData_t& overlay,
                           const odb::GroundOverlayMap_t& groundOverlays);
    void AddJnxOverlayData(const odb::JnxOverlayDataId_t& id, const odb::JnxOverlayData_t& overlay);

    // ---- Editing items (adv_AdventureEdits.cpp) ----
    // A missing item is no error: each writes its one log line ("Error: Attempted to ...
    // nonexistant ...") and changes nothing. A rename to a taken key changes nothing, except
    // the photo, annotation and video renames, which pass odb::KeyExists_t on. Photos,
    // annotations and videos are named: any waypoint of the name is the one meant.
    void RemoveWaypoint(const odb::WaypointId_t& id);
    void RenameWaypoint(const odb::WaypointId_t& oldId, const odb::WaypointId_t& newId);
    // A waypoint that moved has every route through it routed again (MakeRouter), in route
    // key order, and stored with UpdateRoute; an aborted routing leaves the rest as they are.
    void UpdateWaypoint(const odb::WaypointId_t& id, const odb::Waypoint_t& waypoint);
    // The vias' waypoints the database lacks first come from the source; then the route is
    // replaced, and an automatically named route may write its new name into the key.
    void UpdateRoute(odb::RouteId_t& id, const odb::Route_t& route, const odb::Database_t& source);
    void RemovePhoto(const std::wstring& name);
    void RenamePhoto(const std::wstring& oldName, const std::wstring& newName);
    // The photo copied into the photos folder as AddPhoto names it (over the waypoint's own
    // file when it has that name), dated from its EXIF data, with the description.
    void UpdatePhoto(const std::wstring& name, const std::wstring& photoPath,
                     const std::wstring& description);
    void RemoveAnnotation(const std::wstring& name);
    void RenameAnnotation(const std::wstring& oldName, const std::wstring& newName);
    void UpdateAnnotation(const std::wstring& name, const std::wstring& description);
    void RemoveVideo(const std::wstring& name);
    void RenameVideo(const std::wstring& oldName, const std::wstring& newName);
    void UpdateVideo(const std::wstring& name, const std::wstring& videoUrl,
                     const std::wstring& description);
    // Throws adv::CannotRemoveMainTrack_t (an empty reason) for the main track.
    void RemoveTrack(const odb::TrackId_t& id);
    void RenameTrack(const odb::TrackId_t& oldId, const odb::TrackId_t& newId);
    void UpdateTrack(const odb::TrackId_t& id, const odb::Track_t& track);
    void RemoveRoute(const odb::RouteId_t& id);
    // An automatic name may be renumbered into the new key.
    void RenameRoute(const odb::RouteId_t& oldId, odb::RouteId_t& newId);
    void RemoveKmlOverlayData(const odb::KmlOverlayDataId_t& id);
    void RenameKmlOverlayData(const odb::KmlOverlayDataId_t& oldId,
                              const odb::KmlOverlayDataId_t& newId);
    void UpdateKmlOverlayData(const odb::KmlOverlayDataId_t& id, const odb::KmlOverlayData_t& data);
    void RemoveJnxOverlayData(const odb::JnxOverlayDataId_t& id);
    void RenameJnxOverlayData(const odb::JnxOverlayDataId_t& oldId,
                              const odb::JnxOverlayDataId_t& newId);
    void UpdateJnxOverlayData(const odb::JnxOverlayDataId_t& id, const odb::JnxOverlayData_t& data);
    // Erases the records of the sets in one bulk erase; whether anything was erased.
    bool Remove(const odb::Database_t::WaypointIds_t& waypoints,
                const odb::Database_t::RouteIds_t& routes,
                const odb::Database_t::TrackIds_t& tracks,
                const odb::Database_t::KmlOverlayIds_t& kmlOverlays,
                const odb::Database_t::JnxOverlayIds_t& jnxOverlays);
    // Marks the adventure unsaved, then brings a copy of the database in: each waypoint the
    // adventure does not hold in fuzzy-equal form as AddWaypoint adds it (photos copied into
    // the package), a taken key giving way to a variant that neither the adventure nor the
    // copy holds, the copy's routes following the keys they got; then the rest by
    // odb::MergeDatabase and the overlay files moved into the package (MoveOverlayFiles). The
    // given database is not changed.
    void Merge(const odb::Database_t& database);

    // ---- Saving (the metadata document first, then the database file) ----
    // Clears the unsaved-changes flag when both are written; an adv::FailedWrite_t passes on
    // and leaves the flag, and a failed metadata document leaves the database file unwritten.
    void Write() const;
    bool Dirty() const { return mDirty; }
    void Dirty(bool dirty) const { mDirty = dirty; }

    // ---- Identity, copies and playback (adv_AdventureIdentity.cpp) ----
    // The same adventure: equal server ids when both have one, else equal ids.
    bool Equals(const Adventure_t& other) const;
    // adv::CoverArtImageUrl of the base address and the cover art image name.
    std::wstring CoverArtImageUrl() const;
    // Not Unusable, IsComplete, and a main track of at least 2 points in the database.
    bool CanPlay() const;
    // Turns this adventure into an unpublished copy of itself: a new GUID id, the title
    // followed by "1" (recorded), no server id, no server state, published state Created, the
    // paths of the new id's bundle folder and the unsaved-changes flag set. Copies no files.
    // Throws adv::FailedWrite_t when the new id has no bundle folder.
    void Duplicate();
    const glo::Optional_t<TransferProgress_t>& ServerTransferProgress() const
    {
        return mServerTransferProgress;
    }
    // Stores the progress and announces TransferProgress every time, an equal value too.
    void ServerTransferProgress(const glo::Optional_t<TransferProgress_t>& progress);

    // ---- The metadata document (adv_AdventureMetadataFile.cpp) ----
    // Each replaces the file whole (win::SafeReplace): a failed write leaves the file that
    // was there. Throws adv::FailedWrite_t with the id and the path.
    void WriteAdvFile() const;
    void WriteAdvFile(const std::wstring& path) const;
    // With an order of the caller's instead of the adventure's own.
    void WriteAdvFile(const std::wstring& path, const WaypointOrder_t& order) const;
    // With a list of user-data files of the caller's instead of the adventure's own.
    void WriteAdvFile(const std::wstring& path, const WaypointOrder_t& order,
                      const UserDataFiles_t& files) const;
    // Reads the document at the path into the adventure: a regular file, never through a
    // link, of at most gcMaxMetadataFileBytes, validated against the adventure schema. A
    // GlobalId that IsValidAdventureId refuses fails before any field is taken. Throws
    // adv::FailedRead_t; what was taken before a later failure stays. Announces nothing.
    void ReadAdvFileImpl(const std::wstring& path);
    // Reads the metadata file at the path through ReadAdvFileImpl, whose failures pass on.
    void ReadAdvFile(const std::wstring& path) { ReadAdvFileImpl(path); }
    // The stored title is empty (Title() then gives the default title).
    bool TitleIsDefault() const { return mMetadata.Title().empty(); }

    // ---- The database file and the archive (adv_AdventureDatabaseFile.cpp) ----
    // Reads the database file into the own database: a regular file of at most
    // doc::gcMaxDocumentFileBytes, read through the descriptor opened without following a
    // link (doc::ReadDocumentFile). A link in the place of a side folder ("Thumbnails/",
    // "GeocacheLogs/", "TrackSegments/"), whose files the records read, is refused. Throws
    // adv::FailedRead_t naming the database file path.
    void ReadDatabaseFile();
    // Makes the package folder when missing and replaces the database file whole
    // (odb::Database_t::Save), side folders beside it, reached without following a link (a
    // link in a side folder's place is refused). Throws adv::FailedWrite_t.
    void WriteDatabaseFile() const;
    // Write(), then a zip archive at the path of every regular file below the root folder,
    // named by its path below it; symbolic links are neither followed nor packed, and a file
    // that goes before it is packed is left out. An existing archive is replaced.
    // adv::FailedWrite_t passes on before any archive is made; the archive writer's errors
    // (the zip::Exception_t family, file errors) pass on unchanged.
    void WriteArchive(const std::wstring& path) const;

    // ---- Derived properties (adv_AdventureProperties.cpp) ----
    // The track properties, then the database properties.
    void CalculateProperties();
    // Length, duration, ascent, descent and maximum elevation cleared, then, from the main
    // track when it has points: start position, length (rounded), duration (capped at
    // gcMaxDurationSeconds), ascent and descent, maximum elevation.
    void CalculateTrackProperties();
    // The bounding box (the database's extents) and the score (adv::DatabaseScore). The box
    // is taken when it is next read: every completed transaction comes here, and the walk
    // over every record would be most of an edit's cost.
    void CalculateDatabaseProperties();
    // Every waypoint of a user's kind (0, 14 to 17, 19, 20: the kinds an insertion enters
    // into the order), by FindDistanceIntoTrack against the track; no route-only waypoint.
    WaypointOrder_t CalculateWaypointOrder(const odb::Track_t& track) const;
    // FindDistanceIntoTrack against the main track; without it, a log line and 0.
    std::uint32_t FindDistanceIntoMainTrack(const odb::Waypoint_t& waypoint) const;
    // The distances of adv_TrackDistances.h; the main-track ones on this database's main track.
    std::uint32_t FindDistanceIntoTrack(const odb::Waypoint_t& waypoint,
                                        const odb::Track_t& track) const;
    std::uint32_t FindDistanceIntoTrackByTime(const odb::Waypoint_t& waypoint,
                                              const odb::Track_t& track) const;
    std::uint32_t FindDistanceIntoTrackByLocation(const geo::Position_t& position,
                                                  const odb::Track_t& track) const;
    glo::Optional_t<double> FindDistanceIntoMainTrackByTime(const glo::TimeSpan_t& offset) const;
    glo::Optional_t<glo::TimeSpan_t> FindTimeIntoMainTrackByDistance(double metres) const;

    // ---- Metadata and what the sharing service says ----
    const AdventureMetadata_t& Metadata() const { return mMetadata; }
    // The stored title, or the localised "<New Adventure>" (table "ADV") while it is empty.
    std::wstring Title() const;
    const std::wstring& Description() const { return mMetadata.Description(); }
    const std::wstring& Type() const { return mMetadata.Type(); }
    const std::vector<std::wstring>& Tags() const { return mMetadata.Tags(); }
    std::uint32_t Difficulty() const { return mMetadata.Difficulty(); }
    const odb::TrackId_t& MainTrackId() const { return mMetadata.MainTrackId(); }
    const glo::Optional_t<odb::WaypointId_t>& CoverPhotoId() const
    {
        return mMetadata.CoverPhotoId();
    }
    PublishedState_t PublishedState() const { return mPublishedState; }
    const glo::Optional_t<ServerState_t>& ServerState() const { return mServerState; }
    const std::wstring& WebPreviewUrl() const { return mWebPreviewUrl; }
    const glo::Optional_t<glo::Time_t>& DatePosted() const { return mDatePosted; }
    const std::wstring& BrandedIconUrl() const { return mBrandedIconUrl; }
    const std::wstring& BrandedLinkUrl() const { return mBrandedLinkUrl; }
    // By order number (WaypointOrderByIndexTag_t) and by waypoint key (WaypointOrderByIdTag_t).
    const WaypointOrder_t& WaypointOrder() const { return *mWaypointOrder; }
    const std::wstring& BaseUrl() const { return mBaseUrl; }
    const std::wstring& CoverArtImageName() const { return mCoverArtImageName; }
    // Whole metres of the main track.
    std::uint32_t Length() const { return mLength; }
    const glo::Optional_t<glo::TimeSpan_t>& Duration() const { return mDuration; }
    const glo::Optional_t<double>& Ascent() const { return mAscent; }
    const glo::Optional_t<double>& Descent() const { return mDescent; }
    const glo::Optional_t<double>& MaxElevation() const { return mMaxElevation; }
    // The extents of the database, taken at the first read after a property calculation;
    // unknown for an empty database.
    const glo::Optional_t<geo::Box_t>& BoundingBox() const;
    // The first point of the main track.
    const geo::Position_t& StartPosition() const { return mStartPosition; }
    std::uint32_t Score() const { return mScore; }
    const std::wstring& DeviceName() const { return mDeviceName; }
    // Always upper case.
    const std::wstring& AuthorId() const { return mAuthorId; }
    // Stores the text with every character mapped to upper case (ICU, code point by code
    // point); a change announces Author.
    void AuthorId(const std::wstring& authorId);
    const std::wstring& AuthorDisplayName() const { return mAuthorDisplayName; }
    const std::vector<Comment_t>& Comments() const { return mComments; }
    const glo::Optional_t<float>& OverallRating() const { return mOverallRating; }
    std::uint32_t RatingsCount() const { return mRatingsCount; }
    const glo::Optional_t<float>& UserRating() const { return mUserRating; }
    bool IsDeleted() const { return mDeleted; }
    // Narrow UTF-8; names the package folder.
    const std::string& Id() const { return mId; }
    // Replaces the id; nothing is journaled or announced and the package paths stay.
    void Id(const std::string& id) { mId = id; }
    const UserDataFiles_t& DeviceUserDataFiles() const { return mDeviceUserDataFiles; }
    // Narrow UTF-8; empty while unpublished.
    const std::string& ServerId() const { return mServerId; }
    bool IsPublished() const { return !mServerId.empty(); }

    // ---- Metadata changes recorded for undo (adv_AdventureMetadataChanges.cpp) ----
    // Each does nothing for the value held; otherwise it stores the value, opens a
    // transaction of the database (left open), records the metadata before as
    // adv::MetadataChanged_t while the database records, and announces its kind (Description,
    // Title, Type, Tags, Difficulty). Texts are stored whole; none marks the adventure unsaved.
    void Description(const std::wstring& description);
    void Title(const std::wstring& title);
    void Type(const std::wstring& type);
    void Tags(const std::vector<std::wstring>& tags);
    void Difficulty(std::uint32_t difficulty);
    // The English activity type whose display name (table "ADV") the text is, compared
    // without regard to case; any other text as it stands. Through Type.
    void SetTypeForLocalizedString(const std::wstring& text);
    // Replaces the whole metadata and announces the kind, then opens a transaction of the
    // database (left open) and, while the database records, pushes an adv::MetadataChanged_t
    // holding the metadata it replaced: the undo of a metadata change, which records its own
    // inverse. No equality test. A changed main track id has the track's values and the
    // waypoint order computed again first.
    void Metadata(const AdventureMetadata_t& metadata, MetadataType_t kind);
    // An unchanged id does nothing; otherwise it is stored, a transaction of the database is
    // opened (left open), the metadata before is recorded as adv::MetadataChanged_t while
    // the database records, and CoverPhoto is announced.
    void CoverPhotoId(const glo::Optional_t<odb::WaypointId_t>& id);
    // That waypoint as the cover photo, as above.
    void CoverPhotoId(const odb::WaypointId_t& id)
    {
        CoverPhotoId(glo::Optional_t<odb::WaypointId_t>(id));
    }

    // ---- What the sharing service reports (adv_AdventureServiceValues.cpp) ----
    // Each stores a changed value and announces its kind (Author, Comments, OverallRating,
    // RatingsCount, UserRating, PublishedState); an equal value does nothing. Nothing is
    // journaled.
    void AuthorDisplayName(const std::wstring& name);
    void Comments(const std::vector<Comment_t>& comments);
    void OverallRating(const glo::Optional_t<float>& rating);
    void RatingsCount(std::uint32_t count);
    void UserRating(const glo::Optional_t<float>& rating);
    // A changed state is stored and announced as PublishedState.
    void PublishedState(PublishedState_t state);
    // A changed id announces ServerId, and PublishedState as well when the adventure turns
    // published or unpublished by it.
    void ServerId(const std::string& serverId);
    // Each stores a changed value and announces its kind (ServerState, WebPreviewUrl,
    // BrandedLinks for both branded addresses, DeviceName).
    void ServerState(const glo::Optional_t<ServerState_t>& state);
    void WebPreviewUrl(const std::wstring& url);
    void BrandedIconUrl(const std::wstring& url);
    void BrandedLinkUrl(const std::wstring& url);
    void DeviceName(const std::wstring& name);
    // The values the sharing service keeps about a published adventure: stored as given,
    // neither announced nor journaled.
    void BaseUrl(const std::wstring& url) { mBaseUrl = url; }
    void CoverArtImageName(const std::wstring& name) { mCoverArtImageName = name; }
    void DatePosted(const glo::Optional_t<glo::Time_t>& date) { mDatePosted = date; }
    const glo::Optional_t<std::uint32_t>& DownloadCount() const { return mDownloadCount; }
    void DownloadCount(const glo::Optional_t<std::uint32_t>& count) { mDownloadCount = count; }

    // ---- Texts (adv_AdventureTexts.cpp) ----
    // Lines "Title: ", "Description: ", "MainTrackId: ", "Type: ", "Difficulty: ",
    // "DeviceName: ", "Author: ", "Tags: " (joined by ", "; "none" for an empty device name,
    // author or tag list), and "DatePosted: " with the local short date when it is known, each
    // ended by a line feed.
    std::wstring Str() const;
    // The author's display name, or the author id without one.
    const std::wstring& Author() const;
    // adv::DatabaseSynopsis of the database and the main track.
    std::wstring Synopsis() const;
    // The pictures of the activity type (adv::ActivityTypeImageName and
    // ActivityTypeSmallImageName).
    std::wstring TypeImageName() const;
    std::wstring TypeSmallImageName() const;

    // ---- The collection's mark ----
    // A changed mark is stored, then an adv::DeletedAdventure_t (set) or adv::AddedAdventure_t
    // (cleared) is recorded while the database records, in a transaction of the database
    // opened and completed here. Announces nothing itself; while the mark is set the
    // adventure's DatabaseUpdated and MetadataUpdated reach no observer.
    void IsDeleted(bool deleted);

    // ---- Files that go to a device with the adventure ----
    // Neither announces nor journals. The list keeps its order and may hold equal entries.
    void DeviceUserDataFiles(const UserDataFiles_t& files);
    void AddUserDataFilePath(const UserDataFile_t& file);
    // Removes the first entry whose location equals the path normalised (win::NormalizePath),
    // without regard to case; the stored locations are compared as they stand. Whether one
    // was removed.
    bool RemoveUserDataFilePath(const std::wstring& path);

    // ---- Content questions ----
    // The waypoint's order number, 0 when the order does not hold it.
    std::uint32_t OrderForWaypoint(const odb::WaypointId_t& id) const;
    // A title of its own (not the default) and a description and an activity type.
    bool IsComplete() const;
    // A waypoint of the photo type (14).
    bool HasPhotos() const;
    bool HasRoutes() const { return !mDatabase.rte_empty(); }
    // A track of more than gcMaxSmallTrackPoints points.
    bool HasLargeTracks() const;

    // Deletes the publish folder with its contents when it exists (a link at its place is
    // removed, not followed). Throws the win::FileError_t family.
    void RemovePublishFolder();

    // ---- Custom maps and satellite imagery (adv_CustomMaps.cpp) ----
    // Imports every KMZ file of the package folder itself (its name taken as it stands, its
    // extension ".kmz" in any case; one that is a link or no regular file, whose name holds a
    // backslash, or whose name before it is only dots or empty is left out with a log line)
    // into a temporary database, unpacked into "KmlOverlays/<base>/<base>/", whose folders are
    // reached without following a link (a link in the place of one throws win::LinkRefused_t
    // before anything is unpacked or removed); a non-empty import is merged into the own
    // database, which completes its transaction, and DatabaseUpdated is announced. The
    // importer's status is not looked at; its exceptions and the merge's pass on, the files
    // merged before stay.
    void UpdateDatabaseFromKmzFiles();
    // One line per custom map that breaks a limit of adv_CustomMapLimits.h or has an image
    // that cannot be read, in key order: "- <name>: " and the localised texts (table "ADV")
    // "Too many images", "Image has too many pixels", "Incorrect image type", "Image file is
    // too large", "Image cannot be read" that apply, in this order, joined by ", ". Image
    // sizes come from the files' headers. Throws odb::InvalidOverlay_t for a ground overlay
    // without a usable image path and the database's key error for a missing one.
    std::list<std::wstring> GetCustomMapWarnings() const;
    // Whether the database holds a JNX overlay.
    bool HasCorvaineImage() const;
    // Per JNX overlay in key order: "Image Name: <name>\nProvider: <provider>\n".
    std::vector<std::wstring> CorvaineImageDetails() const;

    // ---- The publish folder (adv_AdventurePublish.cpp) ----
    // Long steps test the cancel request and end with glo::Terminate_t; what they wrote
    // before stays.
    //
    // Every folder and file of the publish folder is reached from the package folder without
    // following a link (win_PackageFolder.h): a link in a folder's place or at a file is
    // refused with win::LinkRefused_t, and nothing outside the package is written, listed or
    // removed.
    //
    // The publish folder made afresh, holding only an empty "WebPreview/"; a link in its place
    // is removed itself, never followed. Throws the win::FileError_t family.
    void CreatePublishFolder();
    // One KMZ file per custom map that meets the limits and whose images all read, named
    // after the map as one safe file name (numbered on a clash) that stays inside the publish
    // folder. Returns the names of the maps left out for a failed write or a name that leads
    // outside; the maps that break a limit are those GetCustomMapWarnings names. Tests the
    // cancel request before each map, each image and the write.
    std::vector<std::wstring> CreatePublishKmls(const thr::CancelRequested_t& cancel);
    // Writes "metadata.adv" into the publish folder with the order and, as its user-data
    // files, every regular file of the publish folder itself (links are not listed) in listing
    // order (".gpx" GpsData, ".kmz" CustomMaps, any other GeotaggedPhotos, compared without
    // case), by file name. The adventure's own list of user-data files is not changed. Tests
    // the cancel request before each entry. Throws adv::FailedWrite_t as WriteAdvFile does,
    // and the win::FileError_t family for a publish folder that cannot be listed.
    void CreatePublishMetadata(const WaypointOrder_t& order, const thr::CancelRequested_t& cancel);

    // ---- The publish GPX file and preview track (adv_AdventurePublishFiles.cpp) ----
    // The ground elevation at a position from a product's elevation data (map::GetDemElevation).
    using DemElevation_t = std::function<glo::Optional_t<double>(
        const geo::Position_t&, const tdb::Product_t&, const map::MapCache_t&)>;
    // Writes "adventure.gpx" into the publish folder (GPX 1.1, extension mode 0) from a
    // prepared copy of the database, and returns the waypoint order that fits it. The copy:
    // each route also as a track of its course (3 m filter, elevations from the product of
    // the cache's base map, only the first point timed) and cut to its vias with the Direct
    // profile (6); tracks without links, the main track thinned to gcMaxSmallTrackPoints
    // (the order recomputed against it) and every other long track too; photo paths cut to
    // file names; links dropped from every waypoint but photos and videos, a geocache keeping
    // only a link to its listing site; a cache of the geocaching site as a user waypoint (the
    // same key, so routes keep it) whose description is the latest visit of the visits
    // database (adv_VisitsDatabase.h). The file is replaced whole (win::SafeReplace); a failed
    // write throws adv::FailedWrite_t. Throws glo::Terminate_t on cancellation (no file is
    // touched) and tdb::ProductDir_t::ProductNotFound_t for a base map of no installed product.
    WaypointOrder_t CreateGpxFile(const map::MapCache_t& mapCache,
                                  const thr::CancelRequested_t& cancel) const;
    WaypointOrder_t CreateGpxFile(const map::MapCache_t& mapCache,
                                  const thr::CancelRequested_t& cancel,
                                  const DemElevation_t& elevation) const;
    // Writes "previewTrack.odb" into the publish folder (made when missing): a database of
    // the own one's name and waypoint name length holding only the main track, without links,
    // thinned to gcMaxPreviewTrackPoints. Without a main track nothing is written. The file
    // is replaced whole; a failure throws adv::FailedWrite_t and leaves the old file.
    // glo::Terminate_t on cancellation, before the file is touched.
    void CreatePreviewTrack(const thr::CancelRequested_t& cancel) const;

    // ---- Photos for publishing and the main track's elevations (adv_AdventurePhotos.cpp) ----
    // The photos of both are read only from the package's photos folder, or the shared photo
    // cache of an adventure made from an id, without following a link (adv_PackagePhotos.h);
    // any other is skipped with one log line.
    //
    // For every geotagged photo whose file exists, in table order: a JPEG copy whose longer
    // side is at most 1200 pixels in the publish folder and a preview in its "WebPreview/"
    // (decoded at 266 and cut to the 200 x 200 square at the left or top offset that centres
    // the longer side; a photo of 200 or less uncut), both with the photo's EXIF data and
    // named as PublishPhotoNames says (without EXIF data when the photo's cannot be read). A
    // photo that does not decode is skipped. Tests the cancel request before each photo, after
    // reading its size and after its copy (glo::Terminate_t). Throws adv::ResampleException_t for a
    // photo that cannot be rendered and adv::FailedWrite_t for a file that cannot be written
    // (replaced whole).
    void ResamplePhotos(const thr::CancelRequested_t& cancel);
    // Writes each geotagged photo's position, altitude and description into its file's EXIF
    // data, the file replaced whole where it was reached; one log line per photo that could not
    // be updated.
    void GeotagPhotos();
    // Every point of the main track takes the product's elevation at its position; a point
    // without one keeps its altitude. The track is replaced in one update. True when every
    // point got an elevation; false, and nothing changed, without a main track.
    bool AddElevationToMainTrack(const tdb::Product_t& product, const map::MapCache_t& cache);
    bool AddElevationToMainTrack(const tdb::Product_t& product, const map::MapCache_t& cache,
                                 const DemElevation_t& elevation);

    // ---- The package's GPX file read back (adv_AdventureGpxFile.cpp) ----
    // Without "adventure.gpx" at the package root nothing happens. Otherwise the file (GPX
    // 1.1) is read into a database of its own: photo paths become the file names in the
    // photos folder, their thumbnails and EXIF capture times taken from the files there
    // (reached as adv_PackagePhotos.h says, none for a photo skipped); a video without
    // address takes its first link as address and drops its links, and one without thumbnail
    // gets the picture of its address (display mode 3): one the adventure holds, else the
    // site's (vid::DownloadYouTubeVideoThumbnail) as "VideoThumbnails/<GUID>.jpg", that folder
    // reached without following a link and each picture read from it as photos are. One read
    // fetches at most 50 pictures within 30 s in all; the rest get none, with one log line. Routes
    // and their vias are dropped. The rest is merged (its transaction completed), the track values
    // computed and DatabaseUpdated announced. Throws adv::FailedRead_t when the file cannot be read
    // or merged; the transaction is then closed, what was merged stays.
    void UpdateDatabaseFromGpxFile();

    // ---- Observers ----
    // The broadcaster holds them by reference; they are not owned.
    void Attach(odb::Observer_t& observer) { mBroadcaster.Attach(&observer); }
    void Detach(odb::Observer_t& observer) { mBroadcaster.Detach(&observer); }

    // ---- Transactions, undo and redo (adv_AdventureJournals.cpp) ----
    // The database's: every observer hears the start (the adventure empties its redo journal
    // then, except while it plays a journal back) and the completion (the adventure computes
    // its database properties, marks itself unsaved and announces DatabaseUpdated).
    void StartTransaction() { mDatabase.StartTransaction(); }
    void TransactionComplete() { mDatabase.transaction_complete(); }
    // Undoes the actions of a transaction still open, recording them nowhere.
    void RollbackTransaction() { mUndoJournal.rollback(); }
    // On: the database records into the undo journal; off: into no journal, the metadata
    // setters record nothing and Undo and Redo do nothing.
    void JournalingEnabled(bool enabled);
    bool JournalingEnabled() const { return mJournalingEnabled; }
    // Each plays one transaction back while journaling is on and its journal is not empty,
    // recording into the other journal; the undo journal records again and the playing-back
    // flag is clear afterwards, also when an action throws (which passes on).
    void Undo() override;
    void Redo() override;
    virtual bool IsUndoEmpty() const;
    virtual bool IsRedoEmpty() const;
    void ClearUndoJournal() override;
    // Does nothing while a journal is played back.
    void ClearRedoJournal() override;
    jnl::Journal_t& RedoJournal() override { return mRedoJournal; }
    jnl::Journal_t& UndoJournal() override { return mUndoJournal; }

private:
    // ---- As observer of its own database (adv_AdventureObserver.cpp) ----
    // Each passes the notification on to the adventure's observers, after keeping the main
    // track, the cover photo, the waypoint order and the derived values current (those that
    // keep nothing only pass it on). Vehicle, map, route-0 and volume notifications are
    // neither handled nor passed on.
    void visit_clear() override;
    void visit_insert(const std::int64_t& key, const odb::GeocacheVisit_t& visit) override;
    void visit_update(const std::int64_t& key, const odb::GeocacheVisit_t& visit) override;
    void visit_erase(const std::int64_t& key) override;
    void govl_clear() override;
    void govl_erase(const odb::KmlGroundOverlayId_t& key) override;
    void govl_update(const odb::KmlGroundOverlayId_t& key,
                     const odb::KmlGroundOverlay_t& overlay) override;
    void kovl_change_key(const odb::KmlOverlayDataId_t& oldKey,
                         const odb::KmlOverlayDataId_t& newKey) override;
    void kovl_clear() override;
    void kovl_erase(const odb::KmlOverlayDataId_t& key) override;
    void kovl_insert(const odb::KmlOverlayDataId_t& key, const odb::KmlOverlayData_t& data,
                     const odb::GroundOverlayMap_t& groundOverlays) override;
    void kovl_update(const odb::KmlOverlayDataId_t& key,
                     const odb::KmlOverlayData_t& data) override;
    void jovl_change_key(const odb::JnxOverlayDataId_t& oldKey,
                         const odb::JnxOverlayDataId_t& newKey) override;
    void jovl_clear() override;
    void jovl_erase(const odb::JnxOverlayDataId_t& key) override;
    void jovl_insert(const odb::JnxOverlayDataId_t& key,
                     const odb::JnxOverlayData_t& data) override;
    void jovl_update(const odb::JnxOverlayDataId_t& key,
                     const odb::JnxOverlayData_t& data) override;
    void rte_change_key(const odb::RouteId_t& oldKey, const odb::RouteId_t& newKey) override;
    void rte_clear() override;
    void rte_erase(const odb::RouteId_t& key) override;
    void rte_insert(const odb::RouteId_t& key, const odb::Route_t& route) override;
    void rte_update(const odb::RouteId_t& key, const odb::Route_t& route) override;
    void trk_append(const odb::TrackId_t& key, const odb::Trackpoint_t& point) override;
    void trk_change_key(const odb::TrackId_t& oldKey, const odb::TrackId_t& newKey) override;
    void trk_clear() override;
    void trk_erase(const odb::TrackId_t& key) override;
    void trk_insert(const odb::TrackId_t& key, const odb::Track_t& track) override;
    void trk_remove_endpoint(const odb::TrackId_t& key) override;
    void trk_update(const odb::TrackId_t& key, const odb::Track_t& track) override;
    void wpt_change_key(const odb::WaypointId_t& oldKey, const odb::WaypointId_t& newKey) override;
    void wpt_clear() override;
    void wpt_erase(const odb::WaypointId_t& key) override;
    void wpt_insert(const odb::WaypointId_t& key, const odb::Waypoint_t& waypoint) override;
    void wpt_update(const odb::WaypointId_t& key, const odb::Waypoint_t& waypoint) override;
    // Passed on, then the redo journal emptied (not while a journal is played back).
    void start_transaction() override;
    // The database properties, the unsaved-changes flag, DatabaseUpdated, then the
    // notification passed on.
    void transaction_complete(const odb::TableChanges_t& changes) override;
    // Each erased waypoint as a wpt_erase of its own (passed on too), the main track as
    // trk_erase keeps it, then the bulk erase passed on.
    void bulk_erase(const std::set<odb::WaypointId_t>& waypoints,
                    const std::set<odb::RouteId_t>& routes, const std::set<odb::TrackId_t>& tracks,
                    const std::set<odb::KmlOverlayDataId_t>& kmlOverlays,
                    const std::set<odb::JnxOverlayDataId_t>& jnxOverlays,
                    const std::set<odb::KmlGroundOverlayId_t>& groundOverlays) override;

    // The upkeep's changes of the main track and the cover photo: recorded for undo while the
    // database records (the database change that caused them does not bring them back), then
    // announced. The main track's values and the waypoint order follow it.
    void UpkeepMainTrack(const odb::TrackId_t& id);
    void UpkeepCoverPhoto(const glo::Optional_t<odb::WaypointId_t>& id);
    // A photo waypoint with a photo becomes the cover photo while there is none.
    void AdoptCoverPhoto(const odb::WaypointId_t& id, const odb::Waypoint_t& waypoint);
    // The main track's record came, went or changed, or the main track id did: its values and
    // the waypoint order are computed again (an empty order without the track), and with
    // announce WaypointOrder is announced.
    void MainTrackChanged(bool announce);
    // The main track moved to the first remaining track after its erase; without tracks it
    // stays and its values are cleared.
    void MainTrackErased();
    // The index of the main track's points for placing waypoints, made when first needed.
    const TrackPlacement_t* MainTrackPlacement() const;
    // The order of CalculateWaypointOrder, against the points of the placement.
    WaypointOrder_t WaypointOrderAlong(const TrackPlacement_t& placement) const;

    // Opens a transaction of the database (left open) and, while it records, pushes an
    // adv::MetadataChanged_t of the metadata before a change of the kind.
    void RecordMetadataChange(const AdventureMetadata_t& before, MetadataType_t kind);
    // The metadata becomes the changed one, recorded and announced as the recorded setters do.
    void ChangeMetadata(const AdventureMetadata_t& changed, MetadataType_t kind);
    // The metadata document with the order and the user-data files, as WriteAdvFile writes it.
    std::string AdvDocument(const WaypointOrder_t& order, const UserDataFiles_t& files) const;
    // WriteAdvFile into the entry at the path below the package folder, reached without
    // following a link (win::PackageEntry).
    void WritePackageAdvFile(const std::wstring& path, const WaypointOrder_t& order,
                             const UserDataFiles_t& files) const;
    // Inserts the waypoint under the key, or under the database's unique variant of it; with
    // an incoming database, under a variant free in both (odb::Database_t::GloballyUniqueWptKey).
    odb::WaypointId_t InsertWaypoint(odb::WaypointId_t id, const odb::Waypoint_t& waypoint,
                                     const odb::Database_t* incoming = nullptr);
    // The key and record AddWaypoint inserts for the waypoint: a video's, a photo's (the photo
    // copied into the photos folder), an annotation's, or the waypoint as it is.
    std::pair<odb::WaypointId_t, odb::Waypoint_t>
    ShapedWaypoint(const odb::WaypointId_t& id, const odb::Waypoint_t& waypoint) const;
    // The records AddPhoto and AddAnnotation insert.
    odb::Waypoint_t PhotoRecord(const geo::Position_t& position, const std::wstring& photoPath,
                                const std::wstring& description) const;
    static odb::Waypoint_t AnnotationRecord(const geo::Position_t& position,
                                            const std::wstring& description);
    // The photo copied to the destination in the photos folder (made when missing): only a
    // regular file opened without following a link, into a photos folder that is no link. The
    // photo path itself when the copy fails (one log line when the photo was there).
    std::wstring CopyIntoPhotosFolder(const std::wstring& photoPath,
                                      const std::wstring& destination) const;
    // The name of a new file in the photos folder for the photo: its name cut to
    // gcMaxFileNameByteLength bytes and made unique there.
    std::wstring NewPhotoDestination(const std::wstring& photoPath) const;
    void AddRouteThroughStaging(odb::RouteId_t& id, const odb::Route_t& route,
                                const odb::Database_t& source, bool autoName);
    // Moves the files of the JNX overlays into root + "JnxFiles/", then those of the KML
    // overlays into root + "KmlOverlays/<name>/", and stores the new paths (recorded). Only
    // files that lie, links resolved, in the workspace's overlay folders, the application's
    // temporary folder or the package are moved: an overlay naming any other file keeps it
    // where it is (one log line), so that merging a database never packs a user's file. The
    // folders they go to are reached without following a link: a link there leaves the files
    // where they are too (one log line).
    void MoveOverlayFiles();
    // An empty database with the name and waypoint name length of the waypoint preferences.
    static odb::Database_t EmptyDatabase();
    // The common start of every constructor but the copy.
    Adventure_t(PublishedState_t publishedState, bool journaling);
    // The bundle folder of the id (adv::HollowmereAdventureBundlePath); adv::FailedWrite_t
    // for an id that IsValidAdventureId refuses.
    void InitializeBundlePaths();
    // The recipe's waypoints (with the cover photo and the order), routes and overlays, each
    // table in key order, under the unique variant of a taken key.
    void AddRecipeItems(const AdventureRecipe_t& recipe);
    // Attaches the adventure to its own database: the constructors' last step.
    void AttachToDatabase();
    // Every character mapped to upper case on its own (ICU), so the length stays.
    static std::wstring UpperCase(const std::wstring& text);

    odb::Database_t mDatabase;
    AdventureMetadata_t mMetadata;
    PublishedState_t mPublishedState;
    glo::Optional_t<ServerState_t> mServerState;
    std::wstring mWebPreviewUrl;
    glo::Optional_t<glo::Time_t> mDatePosted;
    std::wstring mBrandedIconUrl;
    std::wstring mBrandedLinkUrl;
    std::unique_ptr<WaypointOrder_t> mWaypointOrder;
    std::wstring mBaseUrl;
    std::wstring mCoverArtImageName;
    std::uint32_t mLength = 0;
    glo::Optional_t<glo::TimeSpan_t> mDuration;
    glo::Optional_t<double> mAscent;
    glo::Optional_t<double> mDescent;
    glo::Optional_t<double> mMaxElevation;
    mutable glo::Optional_t<geo::Box_t> mBoundingBox;
    // The box is to be taken from the database when next read.
    mutable bool mBoundingBoxStale = false;
    geo::Position_t mStartPosition;
    std::uint32_t mScore = 0;
    std::wstring mDeviceName;
    std::wstring mAuthorId;
    std::wstring mAuthorDisplayName;
    std::vector<Comment_t> mComments;
    glo::Optional_t<float> mOverallRating;
    std::uint32_t mRatingsCount = 0;
    glo::Optional_t<float> mUserRating;
    glo::Optional_t<std::uint32_t> mDownloadCount;
    Broadcaster_t mBroadcaster;
    bool mDeleted = false;
    std::string mId;
    UserDataFiles_t mDeviceUserDataFiles;
    std::string mServerId;
    glo::Optional_t<TransferProgress_t> mServerTransferProgress;
    std::wstring mRootFolderPath;
    std::wstring mPhotosFolderPath;
    std::wstring mAdvFilePath;
    std::wstring mDatabaseFilePath;
    std::wstring mPublishFolderPath;
    jnl::UndoJournal_t mUndoJournal;
    jnl::Journal_t mRedoJournal;
    bool mPlayingBack = false;
    mutable bool mDirty = false;
    bool mJournalingEnabled = true;
    // Made from the main track when a waypoint is placed, dropped whenever that track's record
    // or the main track id changes.
    mutable std::unique_ptr<TrackPlacement_t> mMainTrackPlacement;
};

// The largest metadata document read, in bytes.
inline constexpr std::uint64_t gcMaxMetadataFileBytes = 16 * 1024 * 1024;
// The duration derived from the main track is capped at this many seconds.
inline constexpr double gcMaxDurationSeconds = 99999999.0;
// Byte lengths (UTF-8) that validation cuts texts to, and the longest name of a photo
// copied into the package.
inline constexpr std::size_t gcMaxTitleByteLength = 80;
inline constexpr std::size_t gcMaxTypeByteLength = 45;
inline constexpr std::size_t gcMaxTagByteLength = 45;
inline constexpr std::size_t gcMaxCommentByteLength = 1000;
inline constexpr std::size_t gcMaxFileNameByteLength = 45;
// The most points of a track that HasLargeTracks does not count as large; the adventure's
// GPX file thins a longer track to this many.
inline constexpr std::size_t gcMaxSmallTrackPoints = 40000;
// The most points of the preview track.
inline constexpr std::size_t gcMaxPreviewTrackPoints = 1000;
// The hosts of the geocache listing sites: a geocache's first link keeps its place in the
// publish GPX file only when it points at its site's host (the opencaching site for an open
// cache, the geocaching site for every other).
inline constexpr wchar_t gcGeocachingListingHost[] = L"www.geocaching.example";
inline constexpr wchar_t gcOpenCachingListingHost[] = L"www.opencaching.example";
} // namespace adv
