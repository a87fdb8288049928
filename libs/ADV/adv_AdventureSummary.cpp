#include "ADV/adv_AdventureSummary.h"

#include "ADV/adv_ActivityTypes.h"
#include "ADV/adv_AdventureId.h"
#include "ADV/adv_DisplayStrings.h"
#include "ADV/adv_PackageNames.h"
#include "BIN/bin_stringstream.h"
#include "DOC/doc_Input.h"
#include "GLO/glo_Exception.h"
#include "ODB/core/odb_Name.h"
#include "ODB/database/odb_Database.h"
#include "ODB/settings/odb_Registry.h"
#include "WIN/win_FileOperations.h"
#include "WIN/win_FsPath.h"
#include "WIN/win_PathContainment.h"
#include "WIN/win_RegularFile.h"
#include "WIN/win_SpecialFolders.h"
#include "WIN/win_WPath.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <filesystem>
#include <utility>
#include <vector>

namespace adv
{
namespace
{
// A preview track holds one track of at most 1,000 points: a few tens of kilobytes.
constexpr std::uint64_t gcMaxPreviewTrackFileSize = 16u << 20;

// The whole file when it is a regular file of at most the cap, opened without following a
// link; false for anything else.
bool ReadPreviewTrackFile(const std::wstring& path, std::vector<unsigned char>& bytes)
{
    std::uint64_t size = 0;
    const int fd = win::OpenRegularFile(path, size, O_NOFOLLOW);
    if (fd < 0)
        return false;
    bool read = size <= gcMaxPreviewTrackFileSize;
    bytes.resize(read ? static_cast<std::size_t>(size) : 0);
    std::size_t done = 0;
    while (read && done < bytes.size())
    {
        const ssize_t got = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
        {
            read = got == 0;
            break;
        }
        done += static_cast<std::size_t>(got);
    }
    ::close(fd);
    bytes.resize(done);
    return read;
}
} // namespace

AdventureSummary_t::AdventureSummary_t(
    std::string serverId, std::wstring title, std::wstring description, std::wstring type,
    std::uint32_t difficulty, std::uint32_t length,
    const glo::Optional_t<glo::TimeSpan_t>& duration, const geo::Box_t& boundingBox,
    const geo::Position_t& startPosition, std::wstring authorId, std::wstring authorDisplayName,
    const glo::Optional_t<float>& overallRating, std::uint32_t ratingsCount,
    const glo::Optional_t<glo::Time_t>& datePosted, std::wstring webPreviewUrl,
    std::wstring baseUrl, std::wstring coverArtImageName)
    : mServerId(std::move(serverId)), mTitle(std::move(title)),
      mDescription(std::move(description)), mType(std::move(type)), mDifficulty(difficulty),
      mLength(length), mDuration(duration), mAuthorId(std::move(authorId)),
      mAuthorDisplayName(std::move(authorDisplayName)), mOverallRating(overallRating),
      mRatingsCount(ratingsCount), mBoundingBox(boundingBox), mStartPosition(startPosition),
      mDatePosted(datePosted), mWebPreviewUrl(std::move(webPreviewUrl)),
      mBaseUrl(std::move(baseUrl)), mCoverArtImageName(std::move(coverArtImageName))
{
}

AdventureSummary_t::AdventureSummary_t(const std::string& serverId) : mServerId(serverId) {}

AdventureSummary_t::~AdventureSummary_t() = default;

const std::wstring& AdventureSummary_t::Author() const
{
    return mAuthorDisplayName.empty() ? mAuthorId : mAuthorDisplayName;
}

bool AdventureSummary_t::HasCoverArtImage() const
{
    return !mBaseUrl.empty() && !mCoverArtImageName.empty();
}

std::wstring AdventureSummary_t::CoverArtImageUrl() const
{
    return adv::CoverArtImageUrl(mBaseUrl, mCoverArtImageName);
}

std::wstring AdventureSummary_t::TypeImageName() const
{
    return ActivityTypeImageName(mType);
}

std::wstring AdventureSummary_t::TypeSmallImageName() const
{
    return ActivityTypeSmallImageName(mType);
}

std::wstring AdventureSummary_t::PreviewTrackUrl() const
{
    std::wstring url = mBaseUrl;
    if (url.empty() || url.back() != L'/')
        url += L'/';
    return url + gcAdventurePreviewTrackOdbFilename;
}

std::wstring AdventureSummary_t::PreviewTrackFilePath() const
{
    if (!IsValidAdventureId(mServerId))
        return std::wstring();
    const std::wstring folder = win::ApplicationCachePath(L"AdventurePreviewTracks");
    if (folder.empty())
        return std::wstring();
    const std::wstring path = folder + win::WidePath(std::filesystem::path(mServerId)) + L".odb";
    win::EnsureValidPath(path);
    return win::LiesInside(folder, path) ? path : std::wstring();
}

void AdventureSummary_t::SetPreviewTrackFromFile()
{
    const std::wstring path = PreviewTrackFilePath();
    if (path.empty())
        return;
    odb::WaypointPreferences_t& preferences = odb::Registry().WaypointPreferences();
    odb::Database_t database(odb::Name_t(preferences.Name()), preferences.WptNameLength());
    std::vector<unsigned char> bytes;
    if (!ReadPreviewTrackFile(path, bytes))
        return;
    try
    {
        bin::stringstream stream(bytes);
        const doc::Input_t header(stream);
        // Read as the file itself would be, with its folder for the side files it names.
        doc::Input_t in(stream, header.Info(), win::WPath_t(path).Folder());
        database.read(in);
    }
    catch (const glo::Exception_t&)
    {
        // A damaged file: what was read before the damage counts.
    }
    if (!database.trk_empty())
        mPreviewTrack = database.trk_begin()->second;
}

bool AdventureSummary_t::Equals(const AdventureSummary_t& other) const
{
    return mServerId == other.mServerId;
}
} // namespace adv
