#pragma once
// Fixtures: a 2 × 2 bitmap and WAV headers written byte by byte, a small GPX file.

#include "GLO/glo_String.h"
#include "GPXEX/gpxex_Constants.h"
#include "XML/xml_XercesString.h"

#include <cstdint>
#include <string>

namespace poi::test
{
inline void Le(std::string& bytes, std::uint32_t value, int width)
{
    for (int i = 0; i < width; ++i)
        bytes.push_back(static_cast<char>(value >> (8 * i) & 0xFF));
}

// A 24-bit bitmap of 2 × 2 pixels: file header, information header, two rows of 8 bytes.
inline std::string Bmp2x2()
{
    std::string bytes = "BM";
    Le(bytes, 14 + 40 + 16, 4);
    Le(bytes, 0, 4);
    Le(bytes, 14 + 40, 4);
    Le(bytes, 40, 4);
    Le(bytes, 2, 4);
    Le(bytes, 2, 4);
    Le(bytes, 1, 2);
    Le(bytes, 24, 2);
    Le(bytes, 0, 4);
    Le(bytes, 16, 4);
    Le(bytes, 2835, 4);
    Le(bytes, 2835, 4);
    Le(bytes, 0, 4);
    Le(bytes, 0, 4);
    for (int row = 0; row < 2; ++row)
        bytes += std::string("\x00\x00\xFF\xFF\xFF\xFF\x00\x00", 8);
    return bytes;
}

// A WAV file: RIFF header, format chunk, data chunk of four sample bytes.
inline std::string Wav(std::uint16_t format, std::uint16_t channels, std::uint16_t bits)
{
    const std::uint32_t rate = 8000;
    std::string bytes = "RIFF";
    Le(bytes, 4 + 24 + 12, 4);
    bytes += "WAVEfmt ";
    Le(bytes, 16, 4);
    Le(bytes, format, 2);
    Le(bytes, channels, 2);
    Le(bytes, rate, 4);
    Le(bytes, rate * channels * bits / 8, 4);
    Le(bytes, channels * bits / 8, 2);
    Le(bytes, bits, 2);
    bytes += "data";
    Le(bytes, 4, 4);
    bytes += std::string(4, '\0');
    return bytes;
}
inline std::string U8(const xml::XercesString_t& text)
{
    return glo::Utf8(xml::XercesToWide(text));
}

// Two waypoints: one with both extensions, one with v3 only and no comment.
inline std::string TwoWaypoints()
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<gpx xmlns=\"" +
           U8(gpxex::gcGpx11Namespace) + "\" version=\"1.1\" creator=\"test\" xmlns:gpxx=\"" +
           U8(gpxex::gcGpxx3Namespace) + "\" xmlns:gpxx2=\"" + U8(gpxex::gcGpxx2Namespace) +
           "\">"
           "<wpt lat=\"52.5\" lon=\"13.4\"><name>Gate</name><cmt>north side</cmt><desc>d</desc>"
           "<extensions><gpxx2:WaypointExtension><gpxx2:Proximity>50</gpxx2:Proximity>"
           "</gpxx2:WaypointExtension><gpxx:WaypointExtension><gpxx:Proximity>80</gpxx:Proximity>"
           "<gpxx:Address><gpxx:StreetAddress>1 Main St</gpxx:StreetAddress></gpxx:Address>"
           "<gpxx:PhoneNumber>+49 30 "
           "1</gpxx:PhoneNumber></gpxx:WaypointExtension></extensions></wpt>"
           "<wpt lat=\"-33.5\" lon=\"151.25\"><name>Tower</name><desc>only a description</desc>"
           "<extensions><gpxx:WaypointExtension><gpxx:Proximity>80</gpxx:Proximity>"
           "</gpxx:WaypointExtension></extensions></wpt></gpx>\n";
}

} // namespace poi::test
