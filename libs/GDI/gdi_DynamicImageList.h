#pragma once
// A growable list of shared images. Readers take the read lock, writers (the derived lists)
// the write lock of the list's mutex.

#include "GDI/gdi_CoreGraphicsImage.h"
#include "GDI/gdi_Geometry.h"

#include "GLO/glo_AutoPtr.h"
#include "GLO/glo_Optional.h"
#include "GLO/glo_RefCounter.h"
#include "GLO/glo_SmartPtr.h"
#include "WIN/win_ReadWriteMutex.h"

#include <string>
#include <vector>

namespace win
{
class ResourceId_t;
}

namespace gdi
{
// One image of a dynamic image list, shared between threads.
class DynamicImageListItem_t : public glo::ThreadSafeRefCounter_t
{
public:
    // Takes the image over, leaving the holder empty.
    explicit DynamicImageListItem_t(glo::AutoPtr<CoreGraphicsImage_t>& image);

    // An item without image halts the program.
    const CoreGraphicsImage_t& Image() const;
    // The image's width and height in pixels.
    const Size_t& Size() const { return mSize; }
    // Origin (0, 0) and the size.
    Rect_t Rect() const { return Rect_t(0, 0, mSize.width, mSize.height); }

private:
    glo::AutoPtr<CoreGraphicsImage_t> mImage;
    Size_t mSize;
};

class DynamicImageList_t
{
public:
    // Keeps the maximum size and the type, then appends the image resource of each of the
    // count ids in order (ImageFromResource, unscaled): item i is the image of ids[i].
    DynamicImageList_t(unsigned long maxWidth, unsigned long maxHeight,
                       const win::ResourceId_t* ids, unsigned long count, const std::wstring& type);
    DynamicImageList_t(const DynamicImageList_t&) = delete;
    DynamicImageList_t& operator=(const DynamicImageList_t&) = delete;
    virtual ~DynamicImageList_t();

    // Under the read lock: the item, or an empty pointer past the end.
    glo::SmartPtr_t<DynamicImageListItem_t> ImageItem(unsigned long index) const;

    unsigned long MaxWidth() const { return mMaxWidth; }
    unsigned long MaxHeight() const { return mMaxHeight; }
    const std::wstring& ResourceType() const { return mType; }

protected:
    // These take no lock: the caller holds the write lock.
    // Takes the image over and appends it; an image wider or taller than a given maximum is
    // first scaled down to fit, keeping its aspect ratio. Returns the new item's index.
    unsigned long AddImpl(glo::AutoPtr<CoreGraphicsImage_t>& image,
                          const glo::Optional_t<Size_t>& maxSize);
    // Drops the items beyond the first count.
    void ShrinkImpl(unsigned long count);
    // The item, or an empty pointer past the end.
    glo::SmartPtr_t<DynamicImageListItem_t> ItemImpl(unsigned long index) const;

    mutable win::ReadWriteMutex_t mMutex;

private:
    unsigned long mMaxWidth;
    unsigned long mMaxHeight;
    std::wstring mType;
    std::vector<glo::SmartPtr_t<DynamicImageListItem_t>> mItems;
};
} // namespace gdi
