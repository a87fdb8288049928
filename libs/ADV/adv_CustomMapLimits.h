#pragma once
// The limits a custom map (a KML overlay of ground overlays) must meet to be published, and
// the check of one custom map against them. The warnings (Adventure_t::GetCustomMapWarnings)
// and the publishing of custom maps (Adventure_t::CreatePublishKmls) share the check.

#include "ODB/database/odb_Observer.h"

#include <cstddef>
#include <cstdint>

namespace thr
{
class CancelRequested_t;
}

namespace adv
{
// Ground overlays per custom map.
inline constexpr std::size_t gcMaxCustomMapImageCount = 100;
// Width × height of one image (1024 × 1024).
inline constexpr std::uint64_t gcMaxCustomMapImagePixels = 1024 * 1024;
// Bytes of one image file (3 MiB).
inline constexpr std::uint64_t gcMaxCustomMapImageFileSize = 3 * 1024 * 1024;

// Which limits a custom map breaks. An image that cannot be read (missing, not an image, no
// usable path) is counted apart: it breaks no limit, but the map cannot be published.
struct CustomMapFaults_t
{
    bool mTooManyImages = false;
    bool mTooManyPixels = false;
    bool mWrongType = false;
    bool mFileTooLarge = false;
    bool mUnreadableImage = false;

    bool BreaksLimit() const
    {
        return mTooManyImages || mTooManyPixels || mWrongType || mFileTooLarge;
    }
    bool Publishable() const { return !BreaksLimit() && !mUnreadableImage; }
};

// The custom map of the count of ground overlays and the ground overlays resolved. Image
// sizes come from the files' headers. With a cancel request, it is tested before each image
// (glo::Terminate_t). Throws odb::InvalidOverlay_t for a ground overlay without a usable
// image path.
CustomMapFaults_t CheckCustomMap(std::size_t imageCount, const odb::GroundOverlayMap_t& images,
                                 const thr::CancelRequested_t* cancel);
} // namespace adv
