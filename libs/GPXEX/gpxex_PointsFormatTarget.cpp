/*
 * Passes formatted bytes to a stream and calls the points writer, with a running index from
 * mMarkers, in place of each marker. A marker may be split between two writeChars calls, so a
 * possible beginning waits in mHeld until the next call or flush.
 */
#include "GPXEX/gpxex_PointsFormatTarget.h"

#include <algorithm>
#include <ostream>
#include <string_view>
#include <utility>

namespace gpxex
{
PointsFormatTarget_t::PointsFormatTarget_t(std::ostream& out, WritePoints_t writePoints)
    : mOut(out), mWritePoints(std::move(writePoints))
{
}

void PointsFormatTarget_t::writeChars(const XMLByte* const bytes, const XMLSize_t count,
                                      xercesc::XMLFormatter* const)
{
    constexpr std::string_view marker = gcPointsMarker;
    mHeld.append(reinterpret_cast<const char*>(bytes), count);
    std::string_view text = mHeld;
    for (std::size_t at; (at = text.find(marker)) != std::string_view::npos;)
    {
        mOut.write(text.data(), static_cast<std::streamsize>(at));
        mWritePoints(mMarkers++, mOut);
        text.remove_prefix(at + marker.size());
    }
    // Held back: the longest end that begins the marker.
    std::size_t held = std::min(text.size(), marker.size() - 1);
    // For a marker of five characters at most four are held; the loop shortens that until the end
    // of the text begins the marker, or nothing is held.
    while (held > 0 && !marker.starts_with(text.substr(text.size() - held)))
        --held;
    mOut.write(text.data(), static_cast<std::streamsize>(text.size() - held));
    mHeld = std::string(text.substr(text.size() - held));
}

void PointsFormatTarget_t::flush()
{
    mOut.write(mHeld.data(), static_cast<std::streamsize>(mHeld.size()));
    mHeld.clear();
    mOut.flush();
}
} // namespace gpxex
