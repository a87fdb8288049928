#pragma once
// The serializer's output into a stream, with the points of the track segments written where
// their markers stand: the document is serialized with a marker (gcPointsMarker, a processing
// instruction) as the only child of each trkseg that has points, and the target writes the
// points in its place as it goes, so that no DOM of all points is ever built.

#include <xercesc/framework/XMLFormatter.hpp>

#include <cstddef>
#include <functional>
#include <iosfwd>
#include <string>

namespace gpxex
{
inline constexpr char gcPointsTarget[] = "gpxex-trkpt";
inline constexpr char gcPointsMarker[] = "<?gpxex-trkpt?>";

class PointsFormatTarget_t : public xercesc::XMLFormatTarget
{
public:
    // Writes the points of the index-th marker (counted from 0) into the stream.
    using WritePoints_t = std::function<void(std::size_t index, std::ostream& out)>;

    PointsFormatTarget_t(std::ostream& out, WritePoints_t writePoints);

    void writeChars(const XMLByte* const bytes, const XMLSize_t count,
                    xercesc::XMLFormatter* const formatter) override;
    // Writes what was held back in case a marker began there.
    void flush() override;

private:
    std::ostream& mOut;
    WritePoints_t mWritePoints;
    // The end of the bytes, held back while it may be the start of a marker.
    std::string mHeld;
    std::size_t mMarkers = 0;
};
} // namespace gpxex
