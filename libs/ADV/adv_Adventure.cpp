// The adventure's construction, its package paths, its main track and saving.

#include "ADV/adv_Adventure.h"

#include "ADV/adv_ActivityTypes.h"
#include "ADV/adv_AdventureId.h"
#include "ADV/adv_AdventureRecipe.h"
#include "ADV/adv_AdventureSummary.h"
#include "ADV/adv_BundlePaths.h"
#include "ADV/adv_Exception.h"
#include "ADV/adv_PackageNames.h"
#include "ADV/adv_TrackDistances.h"
#include "ADV/adv_WaypointOrder.h"
#include "GLO/glo_Exception.h"
#include "ODB/core/odb_Key.h"
#include "ODB/settings/odb_Registry.h"
#include "WIN/win_FileOperations.h"
#include "WIN/win_PathNames.h"

#include <unicode/uchar.h>

namespace adv
{
// Static because it supplies the initialiser of the first data member, when no other member exists
// yet.
odb::Database_t Adventure_t::EmptyDatabase()
{
    const odb::WaypointPreferences_t& preferences = odb::Registry().WaypointPreferences();
    return odb::Database_t(odb::Name_t(preferences.Name()), preferences.WptNameLength());
}

// The members are built in the order of their declaration, so the database exists before the undo
// journal is bound to it. Each delegating constructor fills the adventure only after this body has
// run.
Adventure_t::Adventure_t(PublishedState_t publishedState, bool journaling)
    : mDatabase(EmptyDatabase()), mPublishedState(publishedState),
      mWaypointOrder(std::make_unique<WaypointOrder_t>()), mUndoJournal(mDatabase),
      mJournalingEnabled(journaling)
{
    // The undo journal made itself the recording journal.
    JournalingEnabled(journaling);
}

Adventure_t::Adventure_t(const std::wstring& path) : Adventure_t(PublishedState_t::Stored, true)
{
    if (win::IsDirectory(path))
    {
        // Both reads below take their file from the paths set here, so this comes first.
        InitializePaths(path);
        ReadAdvFileImpl(mAdvFilePath);
        ReadDatabaseFile();
    }
    else
    {
        // A metadata document copied off a device: no package around it.
        mAdvFilePath = path;
        ReadAdvFileImpl(path);
        mDirty = true;
    }
    // EnsureHasMainTrack also returns true for a main track that was there already. Without the
    // first test, opening an unchanged package would mark it unsaved.
    if (!HasMainTrack() && EnsureHasMainTrack())
        mDirty = true;
    CalculateProperties();
    AttachToDatabase();
}

Adventure_t::Adventure_t(const AdventureSummary_t& summary)
    : Adventure_t(PublishedState_t::SearchResult, true)
{
    // The server id becomes the id, which names the package folder.
    try
    {
        // Checked before the first value is taken, and turned into the read error that callers of
        // this constructor expect.
        CheckAdventureId(summary.ServerId(), __FILE__, __LINE__);
    }
    catch (const glo::InvalidInput_t& e)
    {
        throw FailedRead_t(__FILE__, __LINE__, summary.BaseUrl(), e.Message());
    }
    mWebPreviewUrl = summary.WebPreviewUrl();
    mDatePosted = summary.DatePosted();
    mBaseUrl = summary.BaseUrl();
    mCoverArtImageName = summary.CoverArtImageName();
    mAuthorDisplayName = summary.AuthorDisplayName();
    mOverallRating = summary.OverallRating();
    mRatingsCount = summary.RatingsCount();
    mId = summary.ServerId();
    mServerId = summary.ServerId();
    // Goes through the setter, unlike the fields around it, because the author id must be held in
    // upper case. Its announcement reaches nobody, as no observer can be attached during
    // construction.
    AuthorId(summary.AuthorId());
    mMetadata.Description(summary.Description());
    mMetadata.Title(summary.Title());
    mMetadata.Type(LocalizeType(summary.Type()));
    // The document holds a positive difficulty: 0 from the service would make the adventure
    // one that can never be saved.
    mMetadata.Difficulty(summary.Difficulty() == 0 ? 1 : summary.Difficulty());
    InitializePaths(HollowmereAdventureBundlePath(mId));
    AttachToDatabase();
}

Adventure_t::Adventure_t(const odb::TrackId_t& trackId, const odb::Track_t& track,
                         const std::wstring& deviceName, const std::string& adventureId)
    : Adventure_t(PublishedState_t::Created, true)
{
    mDeviceName = deviceName;
    mId = adventureId;
    InitializeBundlePaths();
    AddTrack(trackId, track);
    // The database was empty, so AddTrack stored the track under exactly this key. The id goes
    // straight into the metadata because the adventure's own setter would open a transaction and
    // record a change.
    mMetadata.MainTrackId(trackId);
    mDirty = true;
    CalculateProperties();
    AttachToDatabase();
}

Adventure_t::Adventure_t(const AdventureRecipe_t& recipe, const std::string& adventureId)
    : Adventure_t(PublishedState_t::Created, true)
{
    mServerState = ServerState_t::Draft;
    mDeviceName = recipe.DeviceName();
    mId = adventureId;
    InitializeBundlePaths();
    // Set before the write, so that the first saved document already names the main track although
    // its record follows later.
    mMetadata.MainTrackId(recipe.MainTrackId());
    // The package exists before the first item is added.
    Write();
    const odb::Database_t& source = recipe.Database();
    // The source's keys are distinct and no track is held yet, so each track keeps its key and the
    // main track id set above still fits.
    for (auto track = source.trk_begin(); track != source.trk_end(); ++track)
        AddTrack(track->first, track->second);
    AddRecipeItems(recipe);
    // The write above cleared the flag while the package was still without items; the items added
    // since are unsaved.
    mDirty = true;
    CalculateProperties();
    AttachToDatabase();
}

Adventure_t::Adventure_t(const std::string& adventureId, const std::wstring& folder)
    : Adventure_t(PublishedState_t::Created, false)
{
    mServerState = ServerState_t::Draft;
    mId = adventureId;
    InitializePaths(folder);
    // Must follow InitializePaths, which sets the photos folder to the package's own and would
    // undo this.
    SetPhotosPathForBulkImport();
    AttachToDatabase();
}

// The undo journal is bound to this copy's database, not to the other's, and the waypoint order is
// cloned because each adventure owns its order. The placement index is left out and made again
// when needed.
Adventure_t::Adventure_t(const Adventure_t& other)
    : glo::ThreadSafeRefCounter_t(other), odb::StdObserver_t(other), jnl::SuperjournalDbIntf_t(
                                                                         other),
      mDatabase(other.mDatabase), mMetadata(other.mMetadata),
      mPublishedState(other.mPublishedState), mServerState(other.mServerState),
      mWebPreviewUrl(other.mWebPreviewUrl), mDatePosted(other.mDatePosted),
      mBrandedIconUrl(other.mBrandedIconUrl), mBrandedLinkUrl(other.mBrandedLinkUrl),
      mWaypointOrder(std::make_unique<WaypointOrder_t>(*other.mWaypointOrder)),
      mBaseUrl(other.mBaseUrl), mCoverArtImageName(other.mCoverArtImageName),
      mLength(other.mLength), mDuration(other.mDuration), mAscent(other.mAscent),
      mDescent(other.mDescent), mMaxElevation(other.mMaxElevation),
      mBoundingBox(other.mBoundingBox), mBoundingBoxStale(other.mBoundingBoxStale),
      mStartPosition(other.mStartPosition), mScore(other.mScore), mDeviceName(other.mDeviceName),
      mAuthorId(other.mAuthorId), mAuthorDisplayName(other.mAuthorDisplayName),
      mComments(other.mComments), mOverallRating(other.mOverallRating),
      mRatingsCount(other.mRatingsCount), mUserRating(other.mUserRating), mDeleted(other.mDeleted),
      mId(other.mId), mDeviceUserDataFiles(other.mDeviceUserDataFiles), mServerId(other.mServerId),
      mServerTransferProgress(other.mServerTransferProgress),
      mRootFolderPath(other.mRootFolderPath), mPhotosFolderPath(other.mPhotosFolderPath),
      mAdvFilePath(other.mAdvFilePath), mDatabaseFilePath(other.mDatabaseFilePath),
      mPublishFolderPath(other.mPublishFolderPath), mUndoJournal(mDatabase), mDirty(other.mDirty),
      mJournalingEnabled(other.mJournalingEnabled)
{
    // The new undo journal has made itself the recording journal, so a copied "off" must be
    // applied again.
    JournalingEnabled(mJournalingEnabled);
    AttachToDatabase();
}

// Defined here because the header only declares the types its unique pointers own, and deleting
// them needs the complete types.
Adventure_t::~Adventure_t() = default;

void Adventure_t::InitializePaths(const std::wstring& folder)
{
    // A folder "/a/b" and a folder "/a/b/" both give the root "/a/b/", so the names below can be
    // appended without a separator, as in "/a/b/metadata.adv".
    mRootFolderPath = win::NormalizePath(folder + L"/");
    mPhotosFolderPath = mRootFolderPath + gcPackagePhotosFolder;
    mAdvFilePath = mRootFolderPath + gcAdventureAdvFilename;
    mDatabaseFilePath = mRootFolderPath + gcPackageDatabaseFilename;
    mPublishFolderPath = mRootFolderPath + gcPackagePublishFolder;
}

void Adventure_t::SetPhotosPathForBulkImport()
{
    // With the root "/w/p/x/" this is "/w/p/x/../../photos-cache/", which names
    // "/w/photos-cache/".
    mPhotosFolderPath = mRootFolderPath + gcBulkImportPhotosFolder;
}

void Adventure_t::InitializeBundlePaths()
{
    std::wstring folder;
    try
    {
        folder = HollowmereAdventureBundlePath(mId);
    }
    catch (const glo::InvalidInput_t& e)
    {
        // The path is given as empty because none could be formed from the id.
        throw FailedWrite_t(__FILE__, __LINE__, mId, std::wstring(), e.Message());
    }
    InitializePaths(folder);
}

void Adventure_t::AttachToDatabase()
{
    // Filled without the adventure observing: an index of the main track may be out of date.
    mMainTrackPlacement.reset();
    // From here on every change of the database reaches the adventure's upkeep, and a completed
    // transaction marks it unsaved. Attached earlier, that would run while the constructors are
    // still filling it.
    mDatabase.attach(*this);
}

bool Adventure_t::HasMainTrack() const
{
    return mDatabase.trk_find(mMetadata.MainTrackId()) != mDatabase.trk_end();
}

// A main track id whose track is gone counts as no main track. With no tracks or with two, the id
// stays as it is and the result is false; with one, that track's key replaces it.
bool Adventure_t::EnsureHasMainTrack()
{
    if (HasMainTrack())
        return true;
    if (mDatabase.trk_size() != 1)
        return false;
    MainTrackId(mDatabase.trk_begin()->first);
    return true;
}

void Adventure_t::Write() const
{
    WriteAdvFile();
    WriteDatabaseFile();
    // Reached only when neither write has thrown. The flag is mutable, so saving works on a const
    // adventure.
    mDirty = false;
}

std::wstring Adventure_t::UpperCase(const std::wstring& text)
{
    std::wstring upper(text);
    // Maps one character to one character: "ab1" becomes "AB1", while a sharp s stays, as its
    // upper case would need two letters.
    for (wchar_t& c : upper)
        c = static_cast<wchar_t>(u_toupper(static_cast<UChar32>(c)));
    return upper;
}

void Adventure_t::AuthorId(const std::wstring& authorId)
{
    const std::wstring upper = UpperCase(authorId);
    // Compared after the mapping, so "ab1" changes and announces nothing while "AB1" is held.
    if (upper == mAuthorId)
        return;
    mAuthorId = upper;
    mBroadcaster.MetadataUpdated(*this, MetadataType_t::Author);
}
} // namespace adv
