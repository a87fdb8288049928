/*
 * Reaches the photo's tags without the code under test, so that expected and actual values do not
 * come from the same source. Each call opens the file anew and therefore sees what is on disk, not
 * what an Image_t still holds unsaved.
 */
#pragma once
// Photos for the tests: an 8x8 JPEG made with Qt, and EXIF tags set and read straight through
// Exiv2.
#include <QColor>
#include <QImage>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <exiv2/exiv2.hpp>

#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

namespace xif::test
{
inline void MakeJpeg(const std::filesystem::path& path)
{
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(QColor(40, 120, 200));
    if (!image.save(QString::fromStdString(path.string()), "JPG"))
        throw std::runtime_error("cannot write " + path.string());
}

inline std::unique_ptr<Exiv2::Image> Open(const std::filesystem::path& path)
{
    // Calling release() works for std::auto_ptr and std::unique_ptr alike, whichever Exiv2
    // returns.
    std::unique_ptr<Exiv2::Image> image(Exiv2::ImageFactory::open(path.string()).release());
    image->readMetadata();
    return image;
}

// Edits the photo's EXIF block in place.
inline void SetTags(const std::filesystem::path& path,
                    const std::function<void(Exiv2::ExifData&)>& edit)
{
    const std::unique_ptr<Exiv2::Image> image = Open(path);
    Exiv2::ExifData exif = image->exifData();
    // Works on a copy: if the edit throws, the file is not written.
    edit(exif);
    image->setExifData(exif);
    image->writeMetadata();
}

inline Exiv2::ExifData Tags(const std::filesystem::path& path)
{
    // Returned by value, since the opened image is gone after this statement.
    return Open(path)->exifData();
}

// Appends even when the key exists, and findKey then gives the earlier entry; erase the old tag
// first to replace it.
inline void AddRationals(Exiv2::ExifData& exif, const char* key,
                         std::initializer_list<Exiv2::URational> entries)
{
    Exiv2::URationalValue value;
    value.value_.assign(entries);
    exif.add(Exiv2::ExifKey(key), &value);
}
} // namespace xif::test
#pragma GCC diagnostic pop
