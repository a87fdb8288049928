/*
 * Checks loading single images by resource id, a fixed list that reads its entries on demand, and
 * a dynamic list that can grow and shrink while other threads read it. The fixture writes a small
 * tree of images and points KELVANE_RESOURCES at it, so ids resolve to files made here. The images
 * differ in size, and the tests mostly recognise an image by its width. A derived list exposes
 * adding and shrinking, taking the list's mutex around each.
 */
#include "GDI/gdi_ImageList.h"
#include "GDI/gdi_DynamicImageList.h"
#include "GDI/gdi_Exception.h"
#include "GDI/gdi_ImageResource.h"

#include "gdi_TestImages.h"

#include "GLO/glo_Exception.h"
#include "WIN/win_FsPath.h"
#include "WIN/win_ResourceId.h"

#include <gtest/gtest.h>

#include <QtGui/QImage>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <vector>

using namespace gdi;
using namespace gdi::test;

namespace
{
// Image resources in a temporary resource folder, in force while the fixture lives.
class ImageResources : public testing::Test
{
protected:
    ImageResources()
    {
        // The old value is copied before setenv, which may invalidate the pointer from getenv.
        if (const char* old = std::getenv("KELVANE_RESOURCES"))
            mOld = old;
        ::setenv("KELVANE_RESOURCES", win::FsPath(mFolder.Path("")).c_str(), 1);
        Save(mFolder, Filled(24, 20, Qt::red), "0.png", "PNG");
        Save(mFolder, Filled(10, 12, Qt::green), "Shields/1.png", "PNG");
        Save(mFolder, Filled(16, 24, Qt::blue), "Shields/2.png", "PNG");
        Save(mFolder, Filled(30, 8, Qt::yellow), "Points/noaa/12.tiff", "TIFF");
        // This file exists but does not decode, which is a different failure from a file that is
        // absent.
        MakeFile(mFolder, "Shields/3.png", "not an image");
    }
    ~ImageResources() override
    {
        if (mOld.empty())
            ::unsetenv("KELVANE_RESOURCES");
        else
            ::setenv("KELVANE_RESOURCES", mOld.c_str(), 1);
    }

    // Members are destroyed after the destructor's body, so the variable stops naming this folder
    // before the folder object goes.
    TestFolder_t mFolder;
    std::string mOld;
};

// Opens the writer's side of the list to the tests.
class TestList_t : public DynamicImageList_t
{
public:
    using DynamicImageList_t::DynamicImageList_t;

    // Returns the index of the new entry. The image is built before the lock is taken, so the
    // mutex is held just for the insertion.
    unsigned long Add(const QImage& pixels, const glo::Optional_t<Size_t>& maxSize)
    {
        glo::AutoPtr<CoreGraphicsImage_t> image(new CoreGraphicsImage_t);
        image->SetImage(pixels);
        win::SmartReadWriteMutex_t lock(mMutex, true);
        return AddImpl(image, maxSize);
    }
    // The count is the number of entries kept from the front: Shrink(1) leaves index 0 alone.
    void Shrink(unsigned long count)
    {
        win::SmartReadWriteMutex_t lock(mMutex, true);
        ShrinkImpl(count);
    }
};

// A pixel of 0 is fully transparent; opaque black is 0xFF000000 and does not count as blank. An
// image without pixels would pass, so the caller checks the size first.
bool IsBlank(const CoreGraphicsImage_t& image)
{
    for (int y = 0; y < image.Image().height(); ++y)
        for (int x = 0; x < image.Image().width(); ++x)
            if (image.Image().pixel(x, y) != 0)
                return false;
    return true;
}
} // namespace

TEST_F(ImageResources, ImageFromResourceReadsFoldersAndTypes)
{
    const glo::AutoPtr<CoreGraphicsImage_t> png =
        ImageFromResource(win::ResourceId_t(L"0"), gcPngResourceType);
    EXPECT_EQ(24u, png->Width());
    // A slash in the id leads into subfolders, and the type selects the file's extension.
    const glo::AutoPtr<CoreGraphicsImage_t> tiff =
        ImageFromResource(win::ResourceId_t(L"Points/noaa/12"), L"tiff");
    EXPECT_EQ(30u, tiff->Width());
    EXPECT_EQ(8u, tiff->Height());
    EXPECT_EQ(qRgb(255, 255, 0), tiff->Image().pixel(0, 0));
}

TEST_F(ImageResources, ImageFromResourceGivesABlankImageForWhatDoesNotRead)
{
    // In turn: no such file, a file that does not decode, a trailing slash, an empty name, and an
    // image that exists under another type.
    for (const wchar_t* name : {L"missing", L"Shields/3", L"Shields/1/", L"", L"0"})
    {
        SCOPED_TRACE(testing::PrintToString(std::wstring(name)));
        // Just 0.png was saved, so asking for "0" as tiff must not fall back to it.
        const std::wstring type = std::wstring(name) == L"0" ? L"tiff" : gcPngResourceType;
        const glo::AutoPtr<CoreGraphicsImage_t> image =
            ImageFromResource(win::ResourceId_t(name), type);
        ASSERT_NE(nullptr, image.get());
        EXPECT_EQ(16u, image->Width());
        EXPECT_EQ(16u, image->Height());
        EXPECT_TRUE(IsBlank(*image));
    }
}

TEST_F(ImageResources, ImageListLoadsOnFirstUseAndChecksItsCount)
{
    // The index is the file's name in the folder: 1 and 2 are images, 0 has no file and 3 does not
    // decode.
    const ImageList_t list(L"", L"Shields", 4, gcPngResourceType);
    EXPECT_EQ(4u, list.Count());
    EXPECT_EQ(0u, list.Width());
    // Entry 2 is read before entry 1 on purpose: the list's size then comes from 16 × 24 and must
    // not change when the 10 × 12 image is read.
    EXPECT_EQ(16u, list.GetImage(2).Width());
    EXPECT_EQ(10u, list.GetImage(1).Width());
    EXPECT_EQ(16u, list.Width()); // the first image read
    EXPECT_EQ(24u, list.Height());
    // Index 4 equals the count and is out of range, while 0 and 3 are in range but have no
    // readable image. Here that throws, where ImageFromResource gives a blank image.
    EXPECT_THROW(list.Load(4), glo::OutOfRange_t);
    EXPECT_THROW(list.Load(0), InvalidImage_t);
    EXPECT_THROW(list.Load(3), InvalidImage_t);

    // The file now holds a 5 × 5 image, so a second read would show as a width of 5.
    Save(mFolder, Filled(5, 5, Qt::black), "Shields/2.png", "PNG");
    list.Load(2); // a loaded entry is left alone
    EXPECT_EQ(16u, list.GetImage(2).Width());
}

TEST_F(ImageResources, DynamicImageListHoldsTheIdsImagesInOrder)
{
    const win::ResourceId_t ids[] = {win::ResourceId_t(L"Shields/1"), win::ResourceId_t(L"missing"),
                                     win::ResourceId_t(L"0")};
    TestList_t list(24, 24, ids, 3, gcPngResourceType);
    EXPECT_EQ(24u, list.MaxWidth());
    EXPECT_EQ(gcPngResourceType, list.ResourceType());
    // The missing id keeps its place as a blank image 16 wide, so the ids after it do not shift.
    const float widths[] = {10, 16, 24};
    for (unsigned long i = 0; i < 3; ++i)
    {
        const glo::SmartPtr_t<DynamicImageListItem_t> item = list.ImageItem(i);
        ASSERT_NE(nullptr, item.Get());
        EXPECT_EQ(widths[i], item->Size().width);
        EXPECT_EQ(widths[i], item->Rect().width);
        EXPECT_EQ(0.0f, item->Rect().x);
        EXPECT_EQ(static_cast<unsigned>(widths[i]), item->Image().Width());
    }
    // An index past the end gives a null pointer, not an exception; the reader threads in the race
    // test rely on this.
    EXPECT_EQ(nullptr, list.ImageItem(3).Get());

    // The image shrinks in proportion to fit: 24 / 100 = 0.24, and 50 × 0.24 = 12. Without a
    // maximum, as in the next call, it keeps its 100.
    EXPECT_EQ(3u, list.Add(Filled(100, 50, Qt::red), Size_t(24, 24)));
    EXPECT_EQ(24.0f, list.ImageItem(3)->Size().width);
    EXPECT_EQ(12.0f, list.ImageItem(3)->Size().height);
    EXPECT_EQ(4u, list.Add(Filled(100, 50, Qt::red), glo::Optional_t<Size_t>()));
    EXPECT_EQ(100.0f, list.ImageItem(4)->Size().width);

    // Taken before the shrink, so this pointer still refers to the item once the list has dropped
    // it.
    const glo::SmartPtr_t<DynamicImageListItem_t> kept = list.ImageItem(1);
    list.Shrink(1);
    EXPECT_EQ(nullptr, list.ImageItem(1).Get());
    EXPECT_EQ(16u, kept->Image().Width()); // a holder keeps a dropped item alive
}

TEST_F(ImageResources, ReadersOfItemsRaceNotWithAWriter)
{
    TestList_t list(24, 24, nullptr, 0, gcPngResourceType);
    const QImage pixels = Filled(30, 30, Qt::red);
    std::atomic<bool> done = false;
    std::vector<std::thread> readers;
    std::atomic<unsigned long> seen = 0;
    for (int r = 0; r < 3; ++r)
        readers.emplace_back(
            [&]
            {
                // Readers probe all 50 indices the writer will fill, so they meet entries not yet
                // added as well as dropped ones. The smart pointer holds the item while its width
                // is read, even if the list shrinks meanwhile.
                while (!done)
                    for (unsigned long i = 0; i < 50; ++i)
                        if (const glo::SmartPtr_t<DynamicImageListItem_t> item = list.ImageItem(i);
                            item.Get() != nullptr)
                            seen += static_cast<unsigned long>(item->Image().Width());
            });
    for (int i = 0; i < 50; ++i)
        list.Add(pixels, Size_t(24, 24));
    list.Shrink(10);
    // Must come before the joins, since the readers loop until they see it.
    done = true;
    for (std::thread& reader : readers)
        reader.join();
    // Indices 0 to 9 remain, each scaled from 30 × 30 to 24 × 24.
    EXPECT_EQ(nullptr, list.ImageItem(10).Get());
    EXPECT_EQ(24u, list.ImageItem(9)->Image().Width());
}
