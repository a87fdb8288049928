#pragma once
// The kind of metadata change that an adventure announces to its observers
// (adv::Observer_t::MetadataUpdated).

#include <cstdint>

namespace adv
{
enum class MetadataType_t : std::uint32_t
{
    ServerId = 0,
    MainTrack = 1,
    Description = 2,
    Title = 3,
    // The activity type.
    Type = 4,
    Tags = 5,
    Difficulty = 6,
    ServerState = 7,
    DeviceName = 8,
    // The author id or the author's display name.
    Author = 9,
    Comments = 10,
    OverallRating = 11,
    RatingsCount = 12,
    UserRating = 13,
    PublishedState = 14,
    CoverPhoto = 15,
    WaypointOrder = 16,
    TransferProgress = 17,
    WebPreviewUrl = 18,
    // The branded icon or the branded link address.
    BrandedLinks = 19
};
} // namespace adv
