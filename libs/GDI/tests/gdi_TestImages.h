#pragma once
// Images made by the tests: written into a test folder, or built byte by byte as
// embedded-image streams.

#include "BIN/tests/bin_TestFolder.h"
#include "WIN/win_FsPath.h"

#include <QtCore/QBuffer>
#include <QtGui/QColor>
#include <QtGui/QImage>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace gdi::test
{
// Saves the image under the folder in the format ("PNG", "JPEG", "BMP", "TIFF"), making
// the folders on the way.
inline std::wstring Save(const TestFolder_t& folder, const QImage& image, const std::string& name,
                         const char* format)
{
    const std::filesystem::path path = win::FsPath(folder.Path(name));
    std::filesystem::create_directories(path.parent_path());
    image.save(QString::fromStdString(path.string()), format);
    return win::WidePath(path);
}

inline std::wstring MakeFile(const TestFolder_t& folder, const std::string& name,
                             const std::string& bytes)
{
    return folder.MakeFile(name, std::vector<unsigned char>(bytes.begin(), bytes.end()));
}

inline QImage Filled(int width, int height, QColor colour)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

// 4 × 3, grey, with a distinct opaque colour in each corner.
inline QImage Corners()
{
    QImage image = Filled(4, 3, QColor(128, 128, 128));
    image.setPixel(0, 0, qRgb(255, 0, 0));
    image.setPixel(3, 0, qRgb(0, 255, 0));
    image.setPixel(0, 2, qRgb(0, 0, 255));
    image.setPixel(3, 2, qRgb(255, 255, 0));
    return image;
}

inline std::vector<unsigned char> Encoded(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return std::vector<unsigned char>(bytes.begin(), bytes.end());
}

// An embedded image: the signed 32-bit count, then the bytes.
inline std::vector<unsigned char> Embedded(std::int32_t count,
                                           const std::vector<unsigned char>& bytes)
{
    std::vector<unsigned char> stream(4 + bytes.size());
    for (std::size_t i = 0; i < 4; ++i)
        stream[i] = static_cast<unsigned char>(static_cast<std::uint32_t>(count) >> (8 * i));
    std::copy(bytes.begin(), bytes.end(), stream.begin() + 4);
    return stream;
}
} // namespace gdi::test
