/*
 * Holds reference-counted image items in a vector guarded by one read/write mutex. The constructor
 * and ImageItem take the lock themselves and then call the Impl methods, which do no locking, so
 * that derived lists can combine several of them under a single write lock.
 */
#include "GDI/gdi_DynamicImageList.h"

#include "GDI/gdi_ImageResource.h"
#include "GDI/gdi_QtImage.h"

#include "WIN/win_ResourceId.h"

#include <cmath>

namespace gdi
{
DynamicImageListItem_t::DynamicImageListItem_t(glo::AutoPtr<CoreGraphicsImage_t>& image)
    : mImage(std::move(image))
{
    // A null image leaves the size at 0 × 0.
    if (mImage.get() != nullptr)
        mSize = Size_t(static_cast<float>(mImage->Width()), static_cast<float>(mImage->Height()));
}

const CoreGraphicsImage_t& DynamicImageListItem_t::Image() const
{
    return *mImage;
}

DynamicImageList_t::DynamicImageList_t(unsigned long maxWidth, unsigned long maxHeight,
                                       const win::ResourceId_t* ids, unsigned long count,
                                       const std::wstring& type)
    : mMaxWidth(maxWidth), mMaxHeight(maxHeight), mType(type)
{
    for (unsigned long i = 0; i < count; ++i)
    {
        // The image is read before the lock is taken, so the lock covers just the append.
        glo::AutoPtr<CoreGraphicsImage_t> image = ImageFromResource(ids[i], type);
        win::SmartReadWriteMutex_t lock(mMutex, true);
        AddImpl(image, glo::Optional_t<Size_t>());
    }
}

DynamicImageList_t::~DynamicImageList_t() = default;

glo::SmartPtr_t<DynamicImageListItem_t> DynamicImageList_t::ImageItem(unsigned long index) const
{
    // The lock lasts until the returned pointer has been made; the caller's reference then keeps
    // the item alive even if the list shrinks.
    win::SmartReadWriteMutex_t lock(mMutex, false);
    return ItemImpl(index);
}

glo::SmartPtr_t<DynamicImageListItem_t> DynamicImageList_t::ItemImpl(unsigned long index) const
{
    return index < mItems.size() ? mItems[index] : glo::SmartPtr_t<DynamicImageListItem_t>();
}

unsigned long DynamicImageList_t::AddImpl(glo::AutoPtr<CoreGraphicsImage_t>& image,
                                          const glo::Optional_t<Size_t>& maxSize)
{
    if (maxSize.IsKnown() && image.get() != nullptr)
    {
        const QImage& full = image->Image();
        // Rounding down keeps the result within a fractional maximum: 100.7 allows 100 pixels, not
        // 101.
        const QSize bounds(static_cast<int>(std::floor(maxSize.Value().width)),
                           static_cast<int>(std::floor(maxSize.Value().height)));
        const QSize fit = detail::FitSize(full.size(), bounds);
        if (fit != full.size())
            image->SetImage(full.scaled(fit, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    }
    mItems.emplace_back(new DynamicImageListItem_t(image));
    return static_cast<unsigned long>(mItems.size() - 1);
}

void DynamicImageList_t::ShrinkImpl(unsigned long count)
{
    // Without this test a larger count would make resize append empty pointers.
    if (count < mItems.size())
        mItems.resize(count);
}
} // namespace gdi
