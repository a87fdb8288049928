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
// adv_AdventureProperties.cpp (derived properties, distances along tracks, title),
// adv_AdventureJournals.cpp (undo and redo), adv_AdventureObserver.cpp (the adventure as
// observer of its own database), adv_AdventureServiceValues.cpp (the service's values, the
// deleted mark, the device files, content questions), adv_AdventureMetadataFile.cpp,
// adv_AdventureDatabaseFile.cpp.

#include "ADV/adv_AdventureMetadata.h"
#include "ADV/adv_Broadcaster.h"
#include "ADV/adv_Comment.h"
#include "ADV/adv_MetadataType.h"
#include "ADV/adv_PublishedState.h"
#include "ADV/adv_ServerState.h"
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
#include "ODB/odb_Database.h"
#include "ODB/odb_Observer.h"
#include "ODB/odb_Tables.h"
#include "ODB/odb_Track.h"
#include "ODB/odb_TrackId.h"
#include "ODB/odb_Waypoint.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace adv
{
class AdventureRecipe_t;
class AdventureSummary_t;
// Boost.MultiIndex: adv_WaypointOrder.h is included only where an order is walked.
class WaypointOrder_t;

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
    // journaling off (changes are still recorded). Nothing is read or written. Published
    // state Created, server state Draft.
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
    // recomputes the track properties and the waypoint order, announces MainTrack. The
    // current id does nothing.
    void MainTrackId(const odb::TrackId_t& trackId);

    // ---- Saving (the metadata document first, then the database file) ----
    // Clears the unsaved-changes flag when both are written; an adv::FailedWrite_t passes on
    // and leaves the flag, and a failed metadata document leaves the database file unwritten.
    void Write() const;
    bool Dirty() const { return mDirty; }
    void Dirty(bool dirty) const { mDirty = dirty; }

    // ---- The metadata document (adv_AdventureMetadataFile.cpp) ----
    // Each replaces the file whole (win::SafeReplace): a failed write leaves the file that
    // was there. Throws adv::FailedWrite_t with the id and the path.
    void WriteAdvFile() const;
    void WriteAdvFile(const std::wstring& path) const;
    // With an order of the caller's instead of the adventure's own.
    void WriteAdvFile(const std::wstring& path, const WaypointOrder_t& order) const;
    // Reads the document at the path into the adventure: a regular file, never through a
    // link, of at most gcMaxMetadataFileBytes, validated against the adventure schema. A
    // GlobalId that IsValidAdventureId refuses fails before any field is taken. Throws
    // adv::FailedRead_t; what was taken before a later failure stays. Announces nothing.
    void ReadAdvFileImpl(const std::wstring& path);
    // The stored title is empty (Title() then gives the default title).
    bool TitleIsDefault() const { return mMetadata.Title().empty(); }

    // ---- The database file and the archive (adv_AdventureDatabaseFile.cpp) ----
    // Reads the database file (a regular file, never through a link) into the own database.
    // Throws adv::FailedRead_t naming the database file path.
    void ReadDatabaseFile();
    // Makes the package folder when missing and replaces the database file whole
    // (odb::Database_t::Save), side folders beside it. Throws adv::FailedWrite_t.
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
    // The bounding box (the database's extents) and the score (adv::DatabaseScore).
    void CalculateDatabaseProperties();
    // Every waypoint of the database, by FindDistanceIntoTrack against the track.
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
    // Empty for an empty database.
    const geo::Box_t& BoundingBox() const { return mBoundingBox; }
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
    const UserDataFiles_t& DeviceUserDataFiles() const { return mDeviceUserDataFiles; }
    // Narrow UTF-8; empty while unpublished.
    const std::string& ServerId() const { return mServerId; }
    bool IsPublished() const { return !mServerId.empty(); }

    // ---- Metadata changes recorded for undo ----
    // Replaces the whole metadata and announces the kind, then opens a transaction of the
    // database (left open) and, while the database records, pushes an adv::MetadataChanged_t
    // holding the metadata it replaced: the undo of a metadata change, which records its own
    // inverse. No equality test.
    void Metadata(const AdventureMetadata_t& metadata, MetadataType_t kind);
    // An unchanged id does nothing; otherwise it is stored, a transaction of the database is
    // opened (left open), the metadata before is recorded as adv::MetadataChanged_t while
    // the database records, and CoverPhoto is announced.
    void CoverPhotoId(const glo::Optional_t<odb::WaypointId_t>& id);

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
    // removed, not followed). Throws what win::RemoveFolderAndContents throws.
    void RemovePublishFolder();

    // ---- Observers ----
    // The broadcaster holds them by reference; they are not owned.
    void Attach(odb::Observer_t& observer) { mBroadcaster.Attach(&observer); }
    void Detach(odb::Observer_t& observer) { mBroadcaster.Detach(&observer); }

    // ---- Undo and redo (adv_AdventureJournals.cpp) ----
    // Each plays one transaction back while journaling is on and its journal is not empty,
    // recording into the other journal; the recording journal and the playing-back flag are
    // restored when an action throws.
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
    // The database properties, the unsaved-changes flag, DatabaseUpdated, then the
    // notification passed on.
    void transaction_complete(const odb::TableChanges_t& changes) override;

    // Opens a transaction of the database (left open) and, while it records, pushes an
    // adv::MetadataChanged_t of the metadata before a change of the kind.
    void RecordMetadataChange(const AdventureMetadata_t& before, MetadataType_t kind);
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
    geo::Box_t mBoundingBox;
    geo::Position_t mStartPosition;
    std::uint32_t mScore = 0;
    std::wstring mDeviceName;
    std::wstring mAuthorId;
    std::wstring mAuthorDisplayName;
    std::vector<Comment_t> mComments;
    glo::Optional_t<float> mOverallRating;
    std::uint32_t mRatingsCount = 0;
    glo::Optional_t<float> mUserRating;
    Broadcaster_t mBroadcaster;
    bool mDeleted = false;
    std::string mId;
    UserDataFiles_t mDeviceUserDataFiles;
    std::string mServerId;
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
};

// The largest metadata document read, in bytes.
inline constexpr std::uint64_t gcMaxMetadataFileBytes = 16 * 1024 * 1024;
// The duration derived from the main track is capped at this many seconds.
inline constexpr double gcMaxDurationSeconds = 99999999.0;
// The most points of a track that HasLargeTracks does not count as large; the adventure's
// GPX file thins a longer track to this many.
inline constexpr std::size_t gcMaxSmallTrackPoints = 40000;
} // namespace adv
