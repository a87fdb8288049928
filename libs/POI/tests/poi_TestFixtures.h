#pragma once
// Fixtures: a 2 × 2 bitmap and WAV headers written byte by byte, a small GPX file, and a file
// written over in place.

#include "GLO/glo_String.h"
#include "GPXEX/gpxex_Constants.h"
#include "TST/tst_LeBytes.h"
#include "XML/xml_XercesString.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace poi::test
{
// A 24-bit bitmap of 2 × 2 pixels: file header, information header, two rows of 8 bytes.
inline std::string Bmp2x2()
{
    tst::LeBytes_t bytes;
    bytes.Text("BM").U32(14 + 40 + 16).U32(0).U32(14 + 40);
    bytes.U32(40).U32(2).U32(2).U16(1).U16(24).U32(0).U32(16).U32(2835).U32(2835).U32(0).U32(0);
    // Each row: a red and a white pixel (blue, green, red), then two bytes of padding.
    for (int row = 0; row < 2; ++row)
        bytes.U24(0xFF0000).U24(0xFFFFFF).U16(0);
    return bytes.Str();
}

// A WAV file: RIFF header, format chunk, data chunk of four sample bytes.
inline std::string Wav(std::uint16_t format, std::uint16_t channels, std::uint16_t bits)
{
    const std::uint32_t rate = 8000;
    tst::LeBytes_t bytes;
    bytes.Text("RIFF").U32(4 + 24 + 12).Text("WAVEfmt ").U32(16);
    bytes.U16(format).U16(channels).U32(rate).U32(rate * channels * bits / 8);
    bytes.U16(static_cast<std::uint16_t>(channels * bits / 8)).U16(bits);
    bytes.Text("data").U32(4).Fill(4);
    return bytes.Str();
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

// Writes bytes over the file at offset, in place; keepTime gives the file back its
// modification time, as a tool that keeps times does.
inline void WriteOver(const std::filesystem::path& path, std::uint64_t offset,
                      const std::string& bytes, bool keepTime)
{
    struct stat before = {};
    ASSERT_EQ(::stat(path.c_str(), &before), 0);
    {
        std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(static_cast<std::streamoff>(offset));
        file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    if (keepTime)
    {
        const struct timespec times[2] = {before.st_atim, before.st_mtim};
        ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    }
}
} // namespace poi::test
