/*
 * Pairs a bitmap whose pixels are written in place with an image copy made on demand. Creating a
 * bitmap or addressing a pixel drops the copy, and GetImage makes it again from the current
 * pixels. A pointer kept from before a GetImage call does not drop the copy, so address the pixel
 * again before writing more.
 */
#include "GDI/gdi_DibSection.h"

#include "GDI/gdi_Bitmap.h"

#include "GLO/glo_Assert.h"

#include <QtGui/QImage>
#include <QtGui/QPainter>

namespace gdi
{
DibSection_t::DibSection_t() = default;

DibSection_t::~DibSection_t() = default;

void DibSection_t::Create(unsigned long width, unsigned long height)
{
    mImage.reset();
    mBitmap = std::make_unique<Bitmap_t>(width, height);
}

void DibSection_t::CreateFromBitmap(const CoreGraphicsImage_t& image)
{
    Create(image.Width(), image.Height());
    if (image.IsEmpty())
        return;
    QPainter painter(&mBitmap->CoreGraphicsBitmap().Image());
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(0, 0, image.Image());
}

std::uint32_t* DibSection_t::operator[](unsigned long index)
{
    glo::Assert(mBitmap && index < mBitmap->Width() * mBitmap->Height(), __FILE__, __LINE__);
    mImage.reset();
    return reinterpret_cast<std::uint32_t*>(mBitmap->CoreGraphicsBitmap().RasterData()) + index;
}

std::uint32_t* DibSection_t::At(unsigned long column, unsigned long row)
{
    // The column needs its own check: in a bitmap 10 wide, column 12 of row 0 would pass the index
    // check and land in row 1.
    glo::Assert(mBitmap && column < mBitmap->Width() && row < mBitmap->Height(), __FILE__,
                __LINE__);
    return (*this)[column + row * mBitmap->Width()];
}

const CoreGraphicsImage_t& DibSection_t::GetImage() const
{
    if (!mImage)
        mImage = mBitmap ? std::make_unique<CoreGraphicsImage_t>(*mBitmap)
                         : std::make_unique<CoreGraphicsImage_t>();
    return *mImage;
}

unsigned long DibSection_t::Width() const
{
    return mBitmap ? mBitmap->Width() : 0;
}

unsigned long DibSection_t::Height() const
{
    return mBitmap ? mBitmap->Height() : 0;
}
} // namespace gdi
