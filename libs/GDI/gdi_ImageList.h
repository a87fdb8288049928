#pragma once
// A fixed list of images read on first use from numbered image resources: image i is the
// resource named base name + i in decimal. Used by one thread at a time.

#include "GDI/gdi_CoreGraphicsImage.h"

#include <memory>
#include <string>
#include <vector>

namespace gdi
{
class ImageList_t
{
public:
    // count entries, none loaded yet.
    ImageList_t(const std::wstring& baseName, const std::wstring& folder, unsigned long count,
                const std::wstring& type);
    ImageList_t(const ImageList_t&) = delete;
    ImageList_t& operator=(const ImageList_t&) = delete;
    virtual ~ImageList_t();

    // Reads image index unless it is loaded; the first image read sets the list's size.
    // Throws glo::OutOfRange_t for an index at or beyond the count, InvalidImage_t when the
    // resource is missing or is not an image.
    virtual void Load(unsigned long index) const;
    // Loads the image on first use.
    const CoreGraphicsImage_t& GetImage(unsigned long index) const;

    unsigned long Count() const { return static_cast<unsigned long>(mImages.size()); }
    // The size of the first image read; 0 × 0 before.
    unsigned Width() const { return mWidth; }
    unsigned Height() const { return mHeight; }

private:
    std::wstring mBaseName;
    std::wstring mFolder;
    std::wstring mType;
    mutable std::vector<std::unique_ptr<CoreGraphicsImage_t>> mImages;
    mutable unsigned mWidth = 0;
    mutable unsigned mHeight = 0;
};
} // namespace gdi
