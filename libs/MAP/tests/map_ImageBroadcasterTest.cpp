// The image broadcaster: per-thread point-symbol and road-shield lists and the shared trail
// icons, fetched from a named-trail database made with the engine's schema.
#include "MAP/linux/map_ImageBroadcaster.h"

#include "MPL/core/mpl_NamedTrail.h"

#include "GLO/glo_Exception.h"
#include "TDB/tdb_ProductDir.h"
#include "TST/tst_ScratchFolder.h"
#include "UNT/MDB/sql/tests/mdb_SqlTestDb.h"
#include "WIN/tests/win_TestTree.h"

#include <gtest/gtest.h>

#include <QtCore/QBuffer>
#include <QtGui/QImage>

#include <cstdio>
#include <string>
#include <thread>

namespace
{
// The upper 16 bits are the family id that IconFamily registers: 0x0A500001 belongs to family
// 0x0A50 and 0x0A510001 to 0x0A51, so the two products never share a family.
constexpr std::uint32_t gcIconProduct = 0x0A500001;
constexpr std::uint32_t gcNoTrailsProduct = 0x0A510001;

// The bytes as an SQL blob literal.
std::string IconBlob(const QByteArray& bytes)
{
    // The buffer holds two hex digits and the terminator. Without the cast a byte such as 0x89
    // would be sign-extended where char is signed, print as FFFFFF89 and be cut to "FF".
    std::string text = "X'";
    char hex[3];
    for (const char byte : bytes)
    {
        std::snprintf(hex, sizeof hex, "%02X", static_cast<unsigned char>(byte));
        text += hex;
    }
    return text + "'";
}

QByteArray IconPng(QRgb colour)
{
    // The width of 3 is what the trail test later reads back, so it shows that the icon came from
    // this PNG.
    QImage image(3, 2, QImage::Format_ARGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "png");
    return bytes;
}

// Registers a one-product family in the process-wide product directory. An unknown trails value
// leaves the family without a trails file, which is the case of a product that can have no icons
// at all.
void IconFamily(std::uint32_t productId, const glo::Optional_t<std::wstring>& trails)
{
    win::test::TestTree();
    tdb::ProductDir_t::AllowNoMap(true);
    tdb::Family_t family;
    family.mId = static_cast<std::uint16_t>(productId >> 16);
    if (trails.IsKnown())
        family.mExtraFiles = tdb::Family_t::ExtraFiles_t{{tdb::gcTrailsKey, trails.Value()}};
    tdb::Product_t product(L"Trails", L"", L"", L"", {}, {}, {}, false, 0, tdb::eBundle, {}, false);
    product.mId = productId;
    tdb::ProductDir().AddProduct(family, product);
}
} // namespace

TEST(ImageBroadcaster, EachThreadHasListsOfItsOwn)
{
    map::ImageBroadcaster_t* const broadcaster = map::ImageBroadcaster();
    EXPECT_EQ(map::ImageBroadcaster(), broadcaster);
    map::ImageList_t& mine = broadcaster->GetMapImageList();
    EXPECT_EQ(&broadcaster->GetMapImageList(), &mine);
    const map::RoadShieldImages_t& shields = broadcaster->GetRoadIconImageList();
    const map::ImageList_t* other = nullptr;
    const map::RoadShieldImages_t* otherShields = nullptr;
    // The thread is joined before its results are read, and they are compared as addresses only:
    // the lists belong to a thread that has ended and must not be dereferenced.
    std::thread(
        [&]
        {
            other = &broadcaster->GetMapImageList();
            otherShields = &broadcaster->GetRoadIconImageList();
        })
        .join();
    EXPECT_NE(other, &mine);
    EXPECT_NE(otherShields, &shields);

    // The built-in symbols; an index past the end is an empty item.
    EXPECT_EQ(mine.ImageItem(291)->Size().width, 24.0f);
    EXPECT_EQ(mine.ImageItem(map::gcBuiltInSymbolImages).Get(), nullptr);
}

TEST(ImageBroadcaster, RoadShieldsAreTheNineShieldResources)
{
    const map::RoadShieldImages_t& shields = map::ImageBroadcaster()->GetRoadIconImageList();
    EXPECT_EQ(shields.Count(), 9u);
    // Indexes 0 to 8 are valid. Load(9) is the first one past the end and throws.
    for (unsigned long i = 0; i < 9; ++i)
        EXPECT_EQ(shields.GetImage(i).Width(), 24u) << i;
    EXPECT_EQ(shields.Width(), 24u);
    EXPECT_THROW(shields.Load(9), glo::OutOfRange_t);
}

// Trail 1 has a PNG icon, trail 2 bytes that are no image, trail 3 none.
TEST(TrailImageList, IconsAreFetchedOnceAndFailuresKeepNothing)
{
    const tst::ScratchFolder_t folder;
    const std::filesystem::path trails = folder.Path("trails.db");
    // Trail 3 gets no UPDATE, so its icon stays as the insert leaves it. The bytes of trail 2
    // begin like a PNG but hold no picture, so the row is found and the decoding fails.
    mdbt::SqlTestExec(
        trails, mdbt::SqlTestMetadata(13, "006-D1234-00") + mdbt::SqlTestTrailTables() +
                    mdbt::SqlTestTrail(1, "Loop", 0, 0, 1000, 1000) +
                    mdbt::SqlTestTrail(2, "Ridge", 0, 0, 1000, 1000) +
                    mdbt::SqlTestTrail(3, "Creek", 0, 0, 1000, 1000) +
                    "UPDATE trails SET icon = " + IconBlob(IconPng(0xFF20A040)) + " WHERE id = 1;" +
                    "UPDATE trails SET icon = X'89504E470D0A1A0A0000' WHERE id = 2;");
    IconFamily(gcIconProduct, folder.W("trails.db"));
    IconFamily(gcNoTrailsProduct, glo::Optional_t<std::wstring>());
    map::TrailImageList_t icons;

    ASSERT_TRUE(icons.HasImage(gcIconProduct, 1));
    const gdi::CoreGraphicsImage_t& icon = icons.ImageItem(gcIconProduct, 1);
    EXPECT_EQ(icon.Width(), 3u);
    // Fetched once: a changed database changes nothing.
    mdbt::SqlTestExec(trails, "UPDATE trails SET icon = X'00' WHERE id = 1;");
    EXPECT_TRUE(icons.HasImage(gcIconProduct, 1));
    // The same address is expected, not just an equal picture: a reference handed out earlier must
    // survive later requests.
    EXPECT_EQ(&icons.ImageItem(gcIconProduct, 1), &icon);
    EXPECT_EQ(icon.Image().pixel(0, 0), 0xFF20A040u);

    // Trail 9 has no row at all. Each trail is asked twice because the second answer comes after a
    // recorded or repeated failure and must still be false.
    for (const unsigned int trail : {2u, 3u, 9u})
    {
        EXPECT_FALSE(icons.HasImage(gcIconProduct, trail)) << trail;
        EXPECT_FALSE(icons.HasImage(gcIconProduct, trail)) << trail;
    }
    EXPECT_FALSE(icons.HasImage(gcNoTrailsProduct, 1));
    // ImageItem may only be called for a trail whose HasImage is true; otherwise the process ends.
    // The death test runs the call in a child process, so this one goes on.
    EXPECT_DEATH(icons.ImageItem(gcIconProduct, 2), "");
    // The manager outlives the test, so it is closed while the scratch folder still exists.
    mpl::NamedTrailDbManager()->Close();
}
