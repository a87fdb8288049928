/*
 * Keeps the fields of one waypoint, changes and compares them, looks after the files that belong
 * to it, and streams it as a versioned record. Copies and moves share two helpers that list the
 * stored fields one by one, so a new field has to be added to both, and to the reading and the
 * writing at the same place in the record. Many setters end by stamping the modification time,
 * while reading a record and assigning a waypoint carry the times over unstamped. Thumbnail,
 * geocache data and photo have files on disk, which are deleted by explicit cleanup calls and not
 * by the destructor.
 */
#include "ODB/waypoints/odb_Waypoint.h"

#include "DOC/doc_Optional.h"
#include "GEO/geo_Stream.h"
#include "GLO/glo_Assert.h"
#include "GLO/glo_Exception.h"
#include "ODB/core/odb_Stream.h"
#include "ODB/core/odb_String.h"
#include "ODB/waypoints/odb_WaypointCategoryNames.h"
#include "ODB/workspace/odb_GeotaggedPhotos.h"
#include "ODB/workspace/odb_ImageFile.h"
#include "WIN/win_Encoding.h"
#include "WIN/win_FileOperations.h"
#include "WIN/win_PathNames.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <type_traits>
#include <utility>

namespace odb
{
namespace
{
// Data versions count in hundredths, so 154 is 1.54. Read and Write test the same constants;
// changing one would make records already stored be read with the wrong layout.
constexpr std::uint16_t gcBothMapIdsVersion = 154;
constexpr std::uint16_t gcCreationTimeVersion = 158;
constexpr std::uint16_t gcPhotoVersion = 160;
constexpr std::uint16_t gcSourceNameVersion = 161;
constexpr std::uint16_t gcAdventureVersion = 174;
constexpr double gcAltitudeTolerance = 1.0;
// One bound for proximity, temperature and depth alike, in whatever unit each is stored.
constexpr double gcFuzzyTolerance = 0.0001;

// Only the space character is cut; tabs and line breaks at the end stay. "ab  " has its last other
// character at index 1 and gives the first 2 characters; a text of spaces alone gives an empty
// one.
std::wstring WithoutTrailingSpaces(const std::wstring& text)
{
    const std::size_t end = text.find_last_not_of(L' ');
    return end == std::wstring::npos ? std::wstring() : text.substr(0, end + 1);
}

// An unknown value matches any other, so matching does not carry over: 5 matches unknown and
// unknown matches 7, yet 5 and 7 differ.
bool WithinFuzzy(const glo::Optional_t<double>& a, const glo::Optional_t<double>& b)
{
    return !a.IsKnown() || !b.IsKnown() || std::fabs(a.Value() - b.Value()) < gcFuzzyTolerance;
}

// Stricter than WithinFuzzy about missing values: known against unknown is a mismatch, and only
// two unknowns match freely. The bound is inclusive, so 100.0 and 101.0 match while 100.0 and
// 101.5 do not.
bool AltitudesMatch(const glo::Optional_t<double>& a, const glo::Optional_t<double>& b)
{
    if (a.IsKnown() != b.IsKnown())
        return false;
    return !a.IsKnown() || std::fabs(a.Value() - b.Value()) <= gcAltitudeTolerance;
}

bool BothNonEmptyDiffer(const std::wstring& a, const std::wstring& b)
{
    return !a.empty() && !b.empty() && a != b;
}

template <class T> bool BothKnownDiffer(const glo::Optional_t<T>& a, const glo::Optional_t<T>& b)
{
    return a.IsKnown() && b.IsKnown() && !(a.Value() == b.Value());
}

// The order of the entries counts: the same contacts listed in another order are not equal.
bool ContactsEqual(const std::vector<ContactInfo_t>& a, const std::vector<ContactInfo_t>& b)
{
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(),
                      [](const ContactInfo_t& x, const ContactInfo_t& y) { return x.Equals(y); });
}

// Semicircles apart, taken around the circle.
std::int64_t SemicirclesApart(const geo::Semicircle_t& a, const geo::Semicircle_t& b)
{
    // The unsigned subtraction wraps instead of overflowing, and the signed result is the short
    // way round. For 2147483647 and -2147483648, neighbours across the 180th meridian, it gives
    // 4294967295, which reads as -1, so they are 1 apart.
    const auto difference = static_cast<std::int32_t>(static_cast<std::uint32_t>(a.Value()) -
                                                      static_cast<std::uint32_t>(b.Value()));
    // Widened first, because the half circle, -2147483648, has no positive counterpart in 32 bits.
    return std::llabs(static_cast<long long>(difference));
}

// Walks both texts, passing over carriage returns.
bool DescriptionsMatch(const std::wstring& a, const std::wstring& b)
{
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < a.size() && j < b.size())
    {
        if (a[i] == L'\r' || b[j] == L'\r')
        {
            // Only a side that stands on a carriage return moves on, and the other waits for its
            // counterpart. Thus "a\r\nb" matches "a\nb".
            i += a[i] == L'\r' ? 1 : 0;
            j += b[j] == L'\r' ? 1 : 0;
            continue;
        }
        if (a[i] != b[j])
            return false;
        ++i;
        ++j;
    }
    return i == a.size() && j == b.size();
}
} // namespace

// Sets no times: creation and modification time stay unknown until a stamping setter runs.
Waypoint_t::Waypoint_t(const geo::Position_t& position, const std::wstring& description,
                       const glo::Optional_t<double>& proximity, const DisplayMode_t& mode,
                       const Symbol_t& symbol)
    : mPosition(position), mDescription(WithoutTrailingSpaces(description)), mProximity(proximity),
      mDisplayMode(mode), mSymbol(symbol)
{
}

// The reference counter starts afresh, since a new object has its own holders. The stack role and
// id are taken here because CopyStoredFields leaves them out.
Waypoint_t::Waypoint_t(const Waypoint_t& other)
    : glo::RefCounter_t(), glo::Extensible_t(other), mStackRole(other.mStackRole),
      mStackId(other.mStackId)
{
    CopyStoredFields(other);
}

// Handing other to the base moves only the base part, so its own fields are still there for
// MoveStoredFields. The stack role and id are copied, and other keeps them too.
Waypoint_t::Waypoint_t(Waypoint_t&& other) noexcept
    : glo::RefCounter_t(), glo::Extensible_t(std::move(other)), mStackRole(other.mStackRole),
      mStackId(other.mStackId)
{
    MoveStoredFields(other);
}

Waypoint_t& Waypoint_t::operator=(const Waypoint_t& other)
{
    if (&other == this)
        return *this;
    // The reference counter base is left out on purpose: holders count this object, not the value
    // in it.
    glo::Extensible_t::operator=(other);
    CopyStoredFields(other);
    return *this;
}

Waypoint_t& Waypoint_t::operator=(Waypoint_t&& other) noexcept
{
    // Standard strings and vectors promise no particular content after being moved onto
    // themselves, so a self-move has to stop here.
    if (&other == this)
        return *this;
    glo::Extensible_t::operator=(std::move(other));
    MoveStoredFields(other);
    return *this;
}

void Waypoint_t::CopyStoredFields(const Waypoint_t& other)
{
    mPosition = other.mPosition;
    mDescription = other.mDescription;
    mProximity = other.mProximity;
    mDisplayMode = other.mDisplayMode;
    mSymbol = other.mSymbol;
    mTemperature = other.mTemperature;
    mCreationTime = other.mCreationTime;
    mModificationTime = other.mModificationTime;
    mCity = other.mCity;
    mState = other.mState;
    mAltitude = other.mAltitude;
    mDepth = other.mDepth;
    mStreetAddress = other.mStreetAddress;
    mLinks = other.mLinks;
    mCategories = other.mCategories;
    mContactInfos = other.mContactInfos;
    mCountry = other.mCountry;
    mPostalCode = other.mPostalCode;
    // The geocache data is owned through a unique pointer, so each waypoint needs an object of its
    // own. A null in other clears whatever this waypoint had.
    mGeocacheData =
        other.mGeocacheData ? std::make_unique<GeocacheData_t>(*other.mGeocacheData) : nullptr;
    mThumbnail = other.mThumbnail;
    mSamples = other.mSamples;
    mExpiration = other.mExpiration;
    mDestinationMapIds = other.mDestinationMapIds;
    mShapingMapIds = other.mShapingMapIds;
    mPhotoPath = other.mPhotoPath;
    mVideoUrl = other.mVideoUrl;
    mSourceName = other.mSourceName;
    mAdventureMetadata = other.mAdventureMetadata;
}

// What the move takes over must move without throwing, as the moves promise.
static_assert(std::is_nothrow_move_assignable_v<Links_t> &&
              std::is_nothrow_move_assignable_v<std::vector<ContactInfo_t>> &&
              std::is_nothrow_move_assignable_v<Thumbnail_t> &&
              std::is_nothrow_move_assignable_v<MapIds_t> &&
              std::is_nothrow_move_assignable_v<glo::Optional_t<std::wstring>> &&
              std::is_nothrow_move_assignable_v<glo::Optional_t<AdventureMetadata_t>> &&
              std::is_nothrow_move_constructible_v<glo::Extensible_t> &&
              std::is_nothrow_move_assignable_v<glo::Extensible_t>);

// Plain values are copied and stay in other; texts, lists and the geocache pointer are handed
// over, which leaves that pointer null in other. Anything that throws in here would end the
// program, so the type of a new field belongs in the assertion above.
void Waypoint_t::MoveStoredFields(Waypoint_t& other) noexcept
{
    mPosition = other.mPosition;
    mDescription = std::move(other.mDescription);
    mProximity = other.mProximity;
    mDisplayMode = other.mDisplayMode;
    mSymbol = other.mSymbol;
    mTemperature = other.mTemperature;
    mCreationTime = other.mCreationTime;
    mModificationTime = other.mModificationTime;
    mCity = std::move(other.mCity);
    mState = std::move(other.mState);
    mAltitude = other.mAltitude;
    mDepth = other.mDepth;
    mStreetAddress = std::move(other.mStreetAddress);
    mLinks = std::move(other.mLinks);
    mCategories = other.mCategories;
    mContactInfos = std::move(other.mContactInfos);
    mCountry = std::move(other.mCountry);
    mPostalCode = std::move(other.mPostalCode);
    mGeocacheData = std::move(other.mGeocacheData);
    mThumbnail = std::move(other.mThumbnail);
    mSamples = other.mSamples;
    mExpiration = other.mExpiration;
    mDestinationMapIds = std::move(other.mDestinationMapIds);
    mShapingMapIds = std::move(other.mShapingMapIds);
    mPhotoPath = std::move(other.mPhotoPath);
    mVideoUrl = std::move(other.mVideoUrl);
    mSourceName = std::move(other.mSourceName);
    mAdventureMetadata = std::move(other.mAdventureMetadata);
}

void Waypoint_t::UpdateTimeStamp()
{
    // One reading of the clock serves both fields, so a point stamped for the first time gets
    // equal creation and modification times.
    const glo::Time_t now;
    mModificationTime = now;
    if (!mCreationTime.IsKnown())
        mCreationTime = now;
}

void Waypoint_t::Position(const geo::Position_t& position)
{
    mPosition = position;
    UpdateTimeStamp();
}

void Waypoint_t::Description(const std::wstring& text)
{
    // Trimmed as in the constructor, so that Equals, which compares descriptions exactly, sees no
    // difference between a text set here and one given at construction.
    mDescription = WithoutTrailingSpaces(text);
    UpdateTimeStamp();
}

void Waypoint_t::Proximity(const glo::Optional_t<double>& proximity)
{
    mProximity = proximity;
    UpdateTimeStamp();
}

void Waypoint_t::DisplayMode(const DisplayMode_t& mode)
{
    mDisplayMode = mode;
    UpdateTimeStamp();
}

void Waypoint_t::Symbol(const Symbol_t& symbol)
{
    mSymbol = symbol;
    UpdateTimeStamp();
}

void Waypoint_t::Temperature(const glo::Optional_t<double>& temperature)
{
    mTemperature = temperature;
    UpdateTimeStamp();
}

void Waypoint_t::City(const std::wstring& city)
{
    mCity = city;
    UpdateTimeStamp();
}

void Waypoint_t::State(const std::wstring& state)
{
    mState = state;
    UpdateTimeStamp();
}

void Waypoint_t::Altitude(const glo::Optional_t<double>& altitude)
{
    mAltitude = altitude;
    UpdateTimeStamp();
}

void Waypoint_t::Depth(const glo::Optional_t<double>& depth)
{
    mDepth = depth;
    UpdateTimeStamp();
}

void Waypoint_t::StreetAddress(const std::wstring& address)
{
    mStreetAddress = address;
    UpdateTimeStamp();
}

void Waypoint_t::Country(const std::wstring& country)
{
    mCountry = country;
    UpdateTimeStamp();
}

void Waypoint_t::PostalCode(const std::wstring& code)
{
    mPostalCode = code;
    UpdateTimeStamp();
}

void Waypoint_t::Samples(const glo::Optional_t<std::int32_t>& samples)
{
    mSamples = samples;
    UpdateTimeStamp();
}

void Waypoint_t::Expiration(const glo::Optional_t<glo::Time_t>& expiration)
{
    mExpiration = expiration;
    UpdateTimeStamp();
}

void Waypoint_t::Links(const Links_t& links)
{
    mLinks = links;
    UpdateTimeStamp();
}

void Waypoint_t::AddLinks(const Links_t& links)
{
    auto& own = mLinks.Vector();
    own.insert(own.end(), links.Vector().begin(), links.Vector().end());
    UpdateTimeStamp();
}

// Stamps the time even when no link matched, as ReplaceLink does when it finds nothing to replace.
void Waypoint_t::RemoveLinks(const Links_t& links)
{
    auto& own = mLinks.Vector();
    for (const std::wstring& link : links.Vector())
        own.erase(std::remove(own.begin(), own.end(), link), own.end());
    UpdateTimeStamp();
}

void Waypoint_t::ReplaceLink(const std::wstring& from, const std::wstring& to)
{
    auto& own = mLinks.Vector();
    const auto found = std::find(own.begin(), own.end(), from);
    if (found != own.end())
        *found = to;
    UpdateTimeStamp();
}

void Waypoint_t::ContactInfos(const std::vector<ContactInfo_t>& entries)
{
    mContactInfos = entries;
    UpdateTimeStamp();
}

void Waypoint_t::AddContactInfos(const std::vector<ContactInfo_t>& entries)
{
    mContactInfos.insert(mContactInfos.end(), entries.begin(), entries.end());
    UpdateTimeStamp();
}

// Unlike RemoveLinks, this takes out one entry for each one given: from A, A, B, removing A leaves
// A, B, and removing A, A leaves B. Entries that are not found are passed over.
void Waypoint_t::RemoveContactInfos(const std::vector<ContactInfo_t>& entries)
{
    for (const ContactInfo_t& entry : entries)
    {
        const auto found = std::find(mContactInfos.begin(), mContactInfos.end(), entry);
        if (found != mContactInfos.end())
            mContactInfos.erase(found);
    }
    UpdateTimeStamp();
}

void Waypoint_t::Categories(std::uint16_t categories)
{
    mCategories = categories;
    UpdateTimeStamp();
}

std::vector<std::wstring> Waypoint_t::CategoryNames() const
{
    const std::vector<std::wstring> all = WaypointCategoryNames().CategoryNames();
    // The loop below uses the bit number as an index into this list, so the list must hold a name
    // for each category.
    glo::Assert(all.size() == gcCategoryCount, __FILE__, __LINE__);
    std::vector<std::wstring> names;
    // A value of 5 has bits 0 and 2 set and yields the first and third names. Bits from
    // gcCategoryCount upward are ignored.
    for (int bit = 0; bit < gcCategoryCount; ++bit)
        if ((mCategories & (1u << bit)) != 0)
            names.push_back(all[static_cast<std::size_t>(bit)]);
    return names;
}

// Does not stamp the modification time; a caller who wants the change dated calls UpdateTimeStamp.
void Waypoint_t::GeocacheData(const GeocacheData_t& data)
{
    if (mGeocacheData)
        mGeocacheData->Cleanup();
    mGeocacheData = std::make_unique<GeocacheData_t>(data);
}

void Waypoint_t::Thumbnail(const Thumbnail_t& thumbnail)
{
    // Has to come before the assignment, after which this waypoint no longer knows the old
    // thumbnail.
    mThumbnail.Cleanup();
    mThumbnail = thumbnail;
}

void Waypoint_t::RefreshThumbnail()
{
    // The copy remembers the old file while the member is replaced. Deletion comes last because,
    // without a photo, the new thumbnail is made from the old one's image, which must still exist
    // at that point.
    Thumbnail_t old(mThumbnail);
    RefreshThumbnailKeepingFile();
    old.Cleanup();
}

// The caller takes over the returned path and decides when that file may go.
std::wstring Waypoint_t::RefreshThumbnailKeepingFile()
{
    std::wstring source = mPhotoPath;
    // The photo path wins whenever it is not empty, even if its file is gone. With neither a photo
    // path nor an image, the new thumbnail is built from an empty path.
    if (source.empty() && mThumbnail.HasImage())
        source = mThumbnail.ImagePath();
    const std::wstring old = mThumbnail.ImagePath();
    mThumbnail = Thumbnail_t(source);
    return old;
}

void Waypoint_t::DestinationMapIds(const MapIds_t& ids)
{
    mDestinationMapIds = ids;
    UpdateTimeStamp();
}

void Waypoint_t::ShapingMapIds(const MapIds_t& ids)
{
    mShapingMapIds = ids;
    UpdateTimeStamp();
}

const MapIds_t& Waypoint_t::BestMapIds() const
{
    // Returns a reference to a member, so a later change of the ids shows through it.
    return mDestinationMapIds.IsValid() ? mDestinationMapIds : mShapingMapIds;
}

// The other five values come from the destination ids, even while the getters are reporting the
// shaping ids. If the destination ids are still not valid afterwards, MapId() goes on returning
// the shaping one. The new value is complete before it is assigned over d. The setters below work
// the same way.
void Waypoint_t::MapId(unsigned id)
{
    const MapIds_t& d = mDestinationMapIds;
    DestinationMapIds(MapIds_t(d.FeatureType(), d.FeatureSubtype(), id, d.LinkId(), d.FeatureId(),
                               d.ExtFeatureId()));
}

void Waypoint_t::FeatureId(unsigned id)
{
    const MapIds_t& d = mDestinationMapIds;
    DestinationMapIds(
        MapIds_t(d.FeatureType(), d.FeatureSubtype(), d.MapId(), d.LinkId(), id, d.ExtFeatureId()));
}

void Waypoint_t::ExtFeatureId(const odb::ExtFeatureId_t& id)
{
    const MapIds_t& d = mDestinationMapIds;
    DestinationMapIds(
        MapIds_t(d.FeatureType(), d.FeatureSubtype(), d.MapId(), d.LinkId(), d.FeatureId(), id));
}

void Waypoint_t::FeatureClass(unsigned short featureClass)
{
    const MapIds_t& d = mDestinationMapIds;
    DestinationMapIds(MapIds_t(featureClass, d.FeatureSubtype(), d.MapId(), d.LinkId(),
                               d.FeatureId(), d.ExtFeatureId()));
}

void Waypoint_t::FeatureSubClass(unsigned char subClass)
{
    const MapIds_t& d = mDestinationMapIds;
    DestinationMapIds(MapIds_t(d.FeatureType(), subClass, d.MapId(), d.LinkId(), d.FeatureId(),
                               d.ExtFeatureId()));
}

// The link id is the fourth argument and the feature id the fifth; both are plain unsigned
// numbers, so the compiler would not notice a swap.
void Waypoint_t::LinkId(unsigned id)
{
    const MapIds_t& d = mDestinationMapIds;
    DestinationMapIds(MapIds_t(d.FeatureType(), d.FeatureSubtype(), d.MapId(), id, d.FeatureId(),
                               d.ExtFeatureId()));
}

// Role and id change together in these three methods, so a point made top or child here has a
// known id. None of them stamps the time, as membership is not stored.
void Waypoint_t::MakeStackTop(const unsigned& stackId)
{
    mStackRole = eStackTop;
    mStackId = stackId;
}

void Waypoint_t::MakeStackChild(const unsigned& stackId)
{
    mStackRole = eStackChild;
    mStackId = stackId;
}

void Waypoint_t::ClearStackInfo()
{
    mStackRole = eNoStack;
    mStackId.MakeUnknown();
}

bool Waypoint_t::HasPhoto() const
{
    // Asked anew on each call, so the answer can change with the disk while the waypoint stays the
    // same.
    return IsSupportedImageFile(mPhotoPath);
}

void Waypoint_t::ResetPhotoImage(const std::wstring& path)
{
    // An unusable path is ignored silently. The same path again is ignored too, so this does not
    // rebuild the thumbnail of a photo that was edited in place; RefreshThumbnail does.
    if (!IsSupportedImageFile(path) || path == mPhotoPath)
        return;
    // Set before the refresh, which takes its source from this field.
    mPhotoPath = path;
    RefreshThumbnail();
}

bool Waypoint_t::FixPhotoPath()
{
    if (HasPhoto())
        return false;
    const std::wstring path = win::NormalizePath(mPhotoPath);
    // The file can be reached once the path is normalized, so there is nothing to look for, and
    // the stored path stays as it was.
    if (IsSupportedImageFile(path))
        return false;
    const glo::Optional_t<std::wstring> moved = AdjustGeotaggedPhotoPath(path);
    if (!moved.IsKnown() || !IsSupportedImageFile(moved.Value()))
        return false;
    // This path has just passed the check that mPhotoPath failed, so the two differ and
    // ResetPhotoImage takes it.
    ResetPhotoImage(moved.Value());
    return true;
}

// Only files go; the paths and the geocache data stay in the object. The photo step swallows its
// own file errors, so a photo that cannot be deleted does not keep the others from being cleaned
// up.
void Waypoint_t::CleanupFilesOnDisk()
{
    CleanupPhotoFile();
    mThumbnail.Cleanup();
    if (mGeocacheData)
        mGeocacheData->Cleanup();
}

void Waypoint_t::CleanupPhotoFile()
{
    try
    {
        // The folder test protects the user's own pictures: a waypoint may point at a photo
        // anywhere on the disk, and only those in the geotagged-photos folder are deleted.
        if (HasPhoto() && IsInGeoTaggedPhotosFolder(mPhotoPath))
            win::RemoveFile(mPhotoPath);
    }
    catch (const glo::Exception_t&)
    {
        // The photo stays where it is.
    }
}

// The photo is not duplicated: both waypoints go on naming the same file.
void Waypoint_t::Duplicate()
{
    mThumbnail.Duplicate();
    if (mGeocacheData)
        mGeocacheData->Duplicate();
}

// Coordinates must agree exactly, but altitudes have a tolerance, so equality does not carry over:
// 100 equals 101 and 101 equals 102, yet 100 and 102 differ. Geocache data takes no part, while
// the expiration does, although it is a time.
bool Waypoint_t::Equals(const Waypoint_t& other) const
{
    return mPosition.Lat() == other.mPosition.Lat() && mPosition.Lon() == other.mPosition.Lon() &&
           mDescription == other.mDescription && mProximity.Equal(other.mProximity) &&
           mDisplayMode == other.mDisplayMode && mSymbol == other.mSymbol &&
           mTemperature.Equal(other.mTemperature) && mCity == other.mCity &&
           mState == other.mState && AltitudesMatch(mAltitude, other.mAltitude) &&
           mDepth.Equal(other.mDepth) && mStreetAddress == other.mStreetAddress &&
           mLinks == other.mLinks && mCategories == other.mCategories &&
           ContactsEqual(mContactInfos, other.mContactInfos) && mCountry == other.mCountry &&
           mPostalCode == other.mPostalCode && mSamples.Equal(other.mSamples) &&
           mExpiration.Equal(other.mExpiration) &&
           mDestinationMapIds.Equals(other.mDestinationMapIds) &&
           mShapingMapIds.Equals(other.mShapingMapIds);
}

// The axes are tested apart, which makes the area a box and not a circle. With 2^31 semicircles to
// 180 degrees, 325 are about 0.000027 degrees, roughly 3 metres of latitude; in longitude the same
// number covers less ground towards the poles.
bool Waypoint_t::PositionFuzzyEquals(const Waypoint_t& other) const
{
    return SemicirclesApart(mPosition.Lat(), other.mPosition.Lat()) <= gcFuzzyPositionSemicircles &&
           SemicirclesApart(mPosition.Lon(), other.mPosition.Lon()) <= gcFuzzyPositionSemicircles;
}

bool Waypoint_t::FuzzyEquals(const Waypoint_t& other) const
{
    // An empty list on either side matches anything; two filled ones must be equal.
    const bool linksMatch =
        mLinks.Vector().empty() || other.mLinks.Vector().empty() || mLinks == other.mLinks;
    const bool contactsMatch = mContactInfos.empty() || other.mContactInfos.empty() ||
                               ContactsEqual(mContactInfos, other.mContactInfos);
    // Not every field is lenient: display mode, symbol, photo path and video address must be the
    // same, so an empty photo path does not match a set one, and a known altitude does not match
    // an unknown one. Map ids and geocache data are not compared.
    return PositionFuzzyEquals(other) && WithinFuzzy(mProximity, other.mProximity) &&
           mDisplayMode == other.mDisplayMode && mSymbol == other.mSymbol &&
           WithinFuzzy(mTemperature, other.mTemperature) &&
           !BothNonEmptyDiffer(mCity, other.mCity) && !BothNonEmptyDiffer(mState, other.mState) &&
           AltitudesMatch(mAltitude, other.mAltitude) && WithinFuzzy(mDepth, other.mDepth) &&
           !BothNonEmptyDiffer(mStreetAddress, other.mStreetAddress) && linksMatch &&
           (mCategories == 0 || other.mCategories == 0 || mCategories == other.mCategories) &&
           contactsMatch && !BothNonEmptyDiffer(mCountry, other.mCountry) &&
           !BothNonEmptyDiffer(mPostalCode, other.mPostalCode) &&
           DescriptionsMatch(mDescription, other.mDescription) &&
           !BothKnownDiffer(mSamples, other.mSamples) &&
           !BothKnownDiffer(mExpiration, other.mExpiration) && mPhotoPath == other.mPhotoPath &&
           mVideoUrl == other.mVideoUrl && !BothKnownDiffer(mSourceName, other.mSourceName);
}

void Waypoint_t::Read(doc::Input_t& in)
{
    const std::uint16_t version = DataVersion(in);
    glo::Assert(version >= gcCurrentLayoutDataVersion, __FILE__, __LINE__);
    bin::istream& stream = in.Stream();
    // Has to be set before the first text is read; the texts of the adventure metadata at the end
    // depend on it too.
    stream.encodingg(win::Utf8Encoding());
    Waypoint_t read;
    in >> read.mPosition;
    stream >> read.mDescription;
    in >> read.mProximity;
    std::int32_t mode = 0;
    stream >> mode;
    // Compared as unsigned, so one test also catches negative modes: -1 becomes 4294967295, which
    // is above 5. Setting the fail bit does not leave the method; the check at the end then
    // discards the whole record.
    if (static_cast<std::uint32_t>(mode) > static_cast<std::uint32_t>(gcLastDisplayMode))
        stream.setstate(bin::ios::gcFail);
    read.mDisplayMode = mode;
    stream >> read.mSymbol;
    if (!IsValidSymbol(read.mSymbol))
        stream.setstate(bin::ios::gcFail);
    stream >> read.mStreetAddress >> read.mCity >> read.mState >> read.mCountry >> read.mPostalCode;
    if (version >= gcBothMapIdsVersion)
    {
        read.mDestinationMapIds.Read(in);
        read.mShapingMapIds.Read(in);
    }
    else
    {
        MapIds_t ids;
        ids.Read(in);
        // The older layout holds one set of ids without saying which it is, so the ids themselves
        // decide. Invalid ids go to the destination, which leaves the shaping ids at their
        // default.
        if (ids.IsValid() && ids.IsShapingPoint())
            read.mShapingMapIds = ids;
        else
            read.mDestinationMapIds = ids;
    }
    in >> read.mAltitude >> read.mDepth;
    read.mLinks.Read(in);
    in >> read.mTemperature;
    ReadTime(in, read.mModificationTime);
    bool hasGeocacheData = false;
    stream >> hasGeocacheData;
    if (hasGeocacheData && !stream.fail())
    {
        read.mGeocacheData = std::make_unique<GeocacheData_t>();
        read.mGeocacheData->Read(in);
    }
    else if (!stream.fail() && doc::detail::HasPlaceholder(in.Info()))
    {
        // Headers before 1.02 follow absent data with an empty record.
        GeocacheData_t placeholder;
        // Read only to bring the stream to the thumbnail that follows; the values are thrown away
        // and mGeocacheData stays null.
        placeholder.Read(in);
    }
    read.mThumbnail.Read(in);
    in >> read.mSamples;
    ReadTime(in, read.mExpiration);
    stream >> read.mCategories;
    std::uint32_t count = 0;
    if (ReadCount(stream, count, 2))
    {
        for (std::uint32_t i = 0; i < count; ++i)
        {
            ContactInfo_t entry;
            entry.Read(in);
            // Stops at the first entry that fails, so a wrong count neither fills the list with
            // empty entries nor keeps the loop running to its end.
            if (stream.fail())
                break;
            read.mContactInfos.push_back(entry);
        }
    }
    // From here on the fields are in the order in which the versions added them, and an older
    // record simply ends sooner. A new field belongs at the end, behind a version of its own.
    if (version >= gcCreationTimeVersion)
        ReadTime(in, read.mCreationTime);
    if (version >= gcPhotoVersion)
    {
        std::wstring photo;
        stream >> photo >> read.mVideoUrl;
        read.mPhotoPath = PathFromStore(photo, version);
    }
    if (version >= gcSourceNameVersion)
    {
        OptionalString_t name;
        name.Read(in);
        read.mSourceName = name.Str();
    }
    if (version >= gcAdventureVersion)
        in >> read.mAdventureMetadata;
    // Covers records older than 1.58 as well as newer ones stored with an unknown creation time.
    // If the modification time is unknown too, both stay unknown.
    if (!read.mCreationTime.IsKnown())
        read.mCreationTime = read.mModificationTime;
    // The stack role and id of this waypoint survive, as in any assignment. After a failure
    // nothing here has changed.
    if (!stream.fail())
        *this = std::move(read);
}

// Mirrors Read step by step. Fields newer than the output's version are left out without notice:
// at 1.57 the creation time is not written, and reading that record back gives the modification
// time in its place.
void Waypoint_t::Write(doc::Output_t& out) const
{
    const std::uint16_t version = DataVersion(out);
    glo::Assert(version >= gcCurrentLayoutDataVersion, __FILE__, __LINE__);
    bin::ostream& stream = out.Stream();
    stream.encodingp(win::Utf8Encoding());
    out << mPosition;
    stream << mDescription;
    out << mProximity;
    stream << mDisplayMode << mSymbol << mStreetAddress << mCity << mState << mCountry
           << mPostalCode;
    if (version >= gcBothMapIdsVersion)
    {
        mDestinationMapIds.Write(out);
        mShapingMapIds.Write(out);
    }
    else
        BestMapIds().Write(out);
    out << mAltitude << mDepth;
    mLinks.Write(out);
    out << mTemperature;
    WriteTime(out, mModificationTime);
    stream << (mGeocacheData != nullptr);
    // The flag above tells a reader whether real data follows. Headers with a placeholder expect a
    // record in either case, so an empty one is written to keep the thumbnail where Read looks for
    // it.
    if (mGeocacheData)
        mGeocacheData->Write(out);
    else if (doc::detail::HasPlaceholder(out.Info()))
        GeocacheData_t().Write(out);
    mThumbnail.Write(out);
    out << mSamples;
    WriteTime(out, mExpiration);
    // The count must come directly before the entries, since Read uses it to know how many to
    // take.
    stream << mCategories << static_cast<std::uint32_t>(mContactInfos.size());
    for (const ContactInfo_t& entry : mContactInfos)
        entry.Write(out);
    if (version >= gcCreationTimeVersion)
        WriteTime(out, mCreationTime);
    if (version >= gcPhotoVersion)
        stream << PathToStore(mPhotoPath) << mVideoUrl;
    if (version >= gcSourceNameVersion)
        OptionalString_t(mSourceName).Write(out);
    if (version >= gcAdventureVersion)
        out << mAdventureMetadata;
}
} // namespace odb
