#pragma once
// One published adventure as the sharing service lists it in the results of a search, and,
// once downloaded, its preview track. Made complete by the connected-services client and
// shared through glo::SmartPtr_t; afterwards only the preview track changes.
//
// The server id comes from the service: it names the preview track's cache file only when
// it passes the one adventure-id rule (adv_AdventureId.h); otherwise there is no such file.

#include "GEO/geo_Box.h"
#include "GEO/geo_Position.h"
#include "GLO/glo_NonCopyable.h"
#include "GLO/glo_Optional.h"
#include "GLO/glo_RefCounter.h"
#include "GLO/glo_Time.h"
#include "GLO/glo_TimeSpan.h"
#include "ODB/tracks/odb_Track.h"

#include <cstdint>
#include <string>

namespace adv
{
class AdventureSummary_t : public glo::ThreadSafeRefCounter_t, private glo::NonCopyable_t
{
public:
    // The box and the start position come right after the duration, before the author.
    AdventureSummary_t(std::string serverId, std::wstring title, std::wstring description,
                       std::wstring type, std::uint32_t difficulty, std::uint32_t length,
                       const glo::Optional_t<glo::TimeSpan_t>& duration,
                       const geo::Box_t& boundingBox, const geo::Position_t& startPosition,
                       std::wstring authorId, std::wstring authorDisplayName,
                       const glo::Optional_t<float>& overallRating, std::uint32_t ratingsCount,
                       const glo::Optional_t<glo::Time_t>& datePosted, std::wstring webPreviewUrl,
                       std::wstring baseUrl, std::wstring coverArtImageName);
    // Difficulty 1, length 0, no ratings, every other field empty or unknown.
    explicit AdventureSummary_t(const std::string& serverId);
    ~AdventureSummary_t() override;

    const odb::Track_t& PreviewTrack() const { return mPreviewTrack; }
    const std::string& ServerId() const { return mServerId; }
    const std::wstring& Title() const { return mTitle; }
    const std::wstring& Description() const { return mDescription; }
    // The activity type, in English.
    const std::wstring& Type() const { return mType; }
    std::uint32_t Difficulty() const { return mDifficulty; }
    // Metres of the main track.
    std::uint32_t Length() const { return mLength; }
    const glo::Optional_t<glo::TimeSpan_t>& Duration() const { return mDuration; }
    const std::wstring& AuthorId() const { return mAuthorId; }
    const std::wstring& AuthorDisplayName() const { return mAuthorDisplayName; }
    const glo::Optional_t<float>& OverallRating() const { return mOverallRating; }
    std::uint32_t RatingsCount() const { return mRatingsCount; }
    const glo::Optional_t<glo::Time_t>& DatePosted() const { return mDatePosted; }
    const std::wstring& WebPreviewUrl() const { return mWebPreviewUrl; }
    const std::wstring& BaseUrl() const { return mBaseUrl; }
    const std::wstring& CoverArtImageName() const { return mCoverArtImageName; }

    // The display name, or the author id when there is none.
    const std::wstring& Author() const;
    // Both the base address and the cover-art name are given.
    bool HasCoverArtImage() const;
    std::wstring CoverArtImageUrl() const;
    std::wstring TypeImageName() const;
    std::wstring TypeSmallImageName() const;
    // The base address, one "/" and "previewTrack.odb".
    std::wstring PreviewTrackUrl() const;
    // "<caches>/com.orvelt.Kelvane/AdventurePreviewTracks/<server id>.odb", the folder made
    // when missing. Empty when the id breaks the adventure-id rule, when there is no cache
    // folder, or when the path would lead out of it (a link in its place). Throws the
    // platform's file errors when the folder cannot be made.
    std::wstring PreviewTrackFilePath() const;
    // Takes the first track (in the database's track order) of the preview track file. The
    // file is read as outside input: only a regular file, never through a link, of bounded
    // size. A missing, unreadable or damaged file raises nothing: the preview track stays
    // as it was unless a track was read before the damage.
    void SetPreviewTrackFromFile();

    // The server ids are equal byte for byte; no other field counts.
    bool Equals(const AdventureSummary_t& other) const;

private:
    odb::Track_t mPreviewTrack;
    std::string mServerId;
    std::wstring mTitle;
    std::wstring mDescription;
    std::wstring mType;
    std::uint32_t mDifficulty = 1;
    std::uint32_t mLength = 0;
    glo::Optional_t<glo::TimeSpan_t> mDuration;
    std::wstring mAuthorId;
    std::wstring mAuthorDisplayName;
    glo::Optional_t<float> mOverallRating;
    std::uint32_t mRatingsCount = 0;
    geo::Box_t mBoundingBox;
    geo::Position_t mStartPosition;
    glo::Optional_t<glo::Time_t> mDatePosted;
    std::wstring mWebPreviewUrl;
    std::wstring mBaseUrl;
    std::wstring mCoverArtImageName;
};
} // namespace adv
