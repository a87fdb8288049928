#pragma once
// Custom maps for the tests: JPEG and other images of exact sizes and file sizes, ground
// overlays naming them, and custom maps of such images put straight into a database.

#include "GLO/glo_String.h"
#include "ODB/database/odb_Database.h"
#include "ODB/database/tests/odb_TestOverlays.h"
#include "ODB/overlays/odb_DegreesBox.h"
#include "ODB/overlays/odb_KmlGroundOverlay.h"
#include "ODB/overlays/odb_KmlOverlayData.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>

#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace adv::test
{
// An image of the size in the format ("JPG", "PNG"), padded after its end to the byte
// count when one is given (readers stop at the end marker); returns its path.
inline std::wstring WriteImage(const std::filesystem::path& path, int width, int height,
                               const char* format = "JPG", std::size_t bytes = 0)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(0x336699);
    QByteArray encoded;
    QBuffer buffer(&encoded);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, format));
    std::string content(encoded.constData(), static_cast<std::size_t>(encoded.size()));
    EXPECT_LE(content.size(), bytes == 0 ? content.size() : bytes);
    if (bytes != 0)
        content.resize(bytes, '\0');
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << content;
    return glo::FromUtf8(path.string());
}

// A ground overlay over 0 to 1 degrees whose image is the file (an absolute path).
inline odb::KmlGroundOverlay_t GroundOverlayOf(const std::wstring& image)
{
    using Degrees_t = glo::Optional_t<double>;
    const odb::KmlGroundOverlay_t boxed({}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {},
                                        odb::DegreesBox_t(Degrees_t(1.0), Degrees_t(0.0),
                                                          Degrees_t(1.0), Degrees_t(0.0),
                                                          Degrees_t()));
    // This constructor reads nothing of the image, which may be missing or no image.
    return odb::KmlGroundOverlay_t(boxed, std::wstring(), image);
}

// A custom map of the name whose ground overlays show the images in turn ("<name>-001", ...).
inline void InsertCustomMap(odb::Database_t& database, const std::wstring& name,
                            const std::vector<std::wstring>& images)
{
    odb::GroundOverlayMap_t overlays;
    for (std::size_t i = 0; i < images.size(); ++i)
    {
        const std::string number = std::to_string(1000 + i).substr(1);
        overlays.emplace(odb::KmlGroundOverlayId_t(glo::Utf8(name) + "-" + number),
                         GroundOverlayOf(images[i]));
    }
    database.kovl_insert(odb::test::K(name), odb::test::Listing(overlays), overlays);
}
} // namespace adv::test
