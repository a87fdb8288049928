#pragma once
// The editable description of an adventure: its main track and cover photo in its own
// database, and the title, description, activity type, tags and difficulty the user gives.
// A plain value: nothing is checked, limited or announced here.

#include "ODB/tracks/odb_TrackId.h"
#include "ODB/waypoints/odb_WaypointId.h"

#include "GLO/glo_Optional.h"

#include <cstdint>
#include <string>
#include <vector>

namespace adv
{
class AdventureMetadata_t
{
public:
    // An unnamed user track as main track, no cover photo, empty texts and tags, difficulty 1.
    AdventureMetadata_t();

    const odb::TrackId_t& MainTrackId() const { return mMainTrackId; }
    void MainTrackId(const odb::TrackId_t& id) { mMainTrackId = id; }
    const glo::Optional_t<odb::WaypointId_t>& CoverPhotoId() const { return mCoverPhotoId; }
    void CoverPhotoId(const glo::Optional_t<odb::WaypointId_t>& id) { mCoverPhotoId = id; }
    const std::wstring& Description() const { return mDescription; }
    void Description(const std::wstring& text) { mDescription = text; }
    const std::wstring& Title() const { return mTitle; }
    void Title(const std::wstring& text) { mTitle = text; }
    // The activity type, in English.
    const std::wstring& Type() const { return mType; }
    void Type(const std::wstring& type) { mType = type; }
    const std::vector<std::wstring>& Tags() const { return mTags; }
    void Tags(const std::vector<std::wstring>& tags) { mTags = tags; }
    std::uint32_t Difficulty() const { return mDifficulty; }
    void Difficulty(std::uint32_t difficulty) { mDifficulty = difficulty; }

private:
    odb::TrackId_t mMainTrackId;
    glo::Optional_t<odb::WaypointId_t> mCoverPhotoId;
    std::wstring mDescription;
    std::wstring mTitle;
    std::wstring mType;
    std::vector<std::wstring> mTags;
    std::uint32_t mDifficulty = 1;
};
} // namespace adv
