/*
 * Fills a fixed table of image slots on demand. GetImage goes through the virtual Load, which can
 * work on a const list because the slots and the size are mutable.
 */
#include "GDI/gdi_ImageList.h"

#include "GDI/gdi_ImageResource.h"

#include "GLO/glo_Exception.h"

namespace gdi
{
ImageList_t::ImageList_t(const std::wstring& baseName, const std::wstring& folder,
                         unsigned long count, const std::wstring& type)
    : mBaseName(baseName), mFolder(folder), mType(type), mImages(count)
{
}

ImageList_t::~ImageList_t() = default;

void ImageList_t::Load(unsigned long index) const
{
    if (index >= mImages.size())
        throw glo::OutOfRange_t(__FILE__, __LINE__,
                                L"Image " + std::to_wstring(index) + L" of a list of " +
                                    std::to_wstring(mImages.size()));
    if (mImages[index])
        return;
    glo::AutoPtr<CoreGraphicsImage_t> image =
        LoadImageResource(mFolder, mBaseName + std::to_wstring(index), mType);
    // The slot is filled only after the read has succeeded, so a Load that throws leaves it empty
    // and a later call tries again.
    mImages[index] = std::make_unique<CoreGraphicsImage_t>(std::move(*image));
    if (mWidth == 0 && mHeight == 0)
    {
        mWidth = mImages[index]->Width();
        mHeight = mImages[index]->Height();
    }
}

const CoreGraphicsImage_t& ImageList_t::GetImage(unsigned long index) const
{
    Load(index);
    return *mImages[index];
}
} // namespace gdi
