/*
 * Tests the waypoint image list on real files in a scratch symbol folder: index mapping, fallback
 * to the default symbol, image sizes, the colour key, and symbol swaps with their undo. Each test
 * writes its files first and then builds a list, because the constructor is what reads the folder.
 * The swap tests look at both the folder and the list, which have to agree after success and after
 * failure.
 */
#include "ODB/symbols/odb_WaypointImages.h"

#include "ODB/symbols/tests/odb_SymbolImagesFixture.h"

#include "GDI/gdi_Exception.h"
#include "TST/tst_LeBytes.h"

#include <cstdint>
#include <fstream>

namespace
{
using WaypointImages = odb::test::SymbolFolder_t;

TEST_F(WaypointImages, EmptyFolderGivesTheBuiltInImagesOnly)
{
    const odb::WaypointImages_t list;
    // The test has not made the folder itself, so this shows that the list's constructor did.
    EXPECT_TRUE(std::filesystem::is_directory(Folder()));
    EXPECT_EQ(list.Count(), 254U);
    EXPECT_FALSE(list.IsValidCustomIndex(254));
    EXPECT_FALSE(list.CustomSymbolExists(500));
    // 254 and 499 border the gap between built-in and custom numbers, 564 is past the end, and 500
    // is valid but has no file. They all end at 141.
    for (const auto& [symbol, index] : std::vector<std::pair<odb::Symbol_t, std::uint32_t>>{
             {0, 0}, {253, 253}, {-1, 141}, {254, 141}, {499, 141}, {500, 141}, {564, 141}})
        EXPECT_EQ(list.SymbolToImageIndex(symbol), index) << symbol;
    for (const auto& [index, symbol] : std::vector<std::pair<std::uint32_t, odb::Symbol_t>>{
             {0, 0}, {253, 253}, {254, 141}, {100000, 141}})
        EXPECT_EQ(list.ImageIndexToSymbol(index), symbol) << index;
}

TEST_F(WaypointImages, BuiltInImagesAreTheDrawnResources)
{
    const odb::WaypointImages_t list;
    for (odb::Symbol_t symbol = 0; symbol < 254; ++symbol)
    {
        const QImage& image = list.ImageItem(symbol)->Image().Image();
        ASSERT_EQ(image.size(), QSize(24, 24)) << symbol;
        // One pixel that is not fully transparent is enough, and the loops stop there; a blank
        // image fails the test.
        bool drawn = false;
        for (int y = 0; y < 24 && !drawn; ++y)
            for (int x = 0; x < 24 && !drawn; ++x)
                drawn = qAlpha(image.pixel(x, y)) != 0;
        EXPECT_TRUE(drawn) << symbol;
    }
}

// A Targa file: uncompressed true colour, 32 bits, top-left origin, BGRA pixels.
void WriteTga(const std::filesystem::path& path, int width, int height)
{
    tst::LeBytes_t tga;
    // No image id or colour map; image type 2; origin (0, 0).
    tga.U8(0).U8(0).U8(2).Fill(9);
    tga.U16(static_cast<std::uint16_t>(width)).U16(static_cast<std::uint16_t>(height));
    // 32 bits per pixel, then the descriptor: 0x20 puts the origin at the top and 0x08 gives the
    // eight alpha bits.
    tga.U8(32).U8(0x28);
    // In little-endian order 0xfff08010 is stored as 10 80 f0 ff, that is blue 0x10, green 0x80,
    // red 0xf0 and alpha 0xff.
    for (int i = 0; i < width * height; ++i)
        tga.U32(0xfff08010);
    // The TGA 2.0 footer: no extension area, no developer area, the signature.
    tga.Fill(8).CText("TRUEVISION-XFILE.");
    std::ofstream file(path, std::ios::binary);
    file.write(tga.Str().data(), static_cast<std::streamsize>(tga.Size()));
}

TEST_F(WaypointImages, CustomImagesGetIndexesSizesAndTheColourKey)
{
    // The first two files differ only in alpha: opaque magenta has to vanish, the half-transparent
    // one has to stay.
    WriteImage("1.png", 32, 32, QColor(255, 0, 255));
    WriteImage("2.png", 32, 32, QColor(255, 0, 255, 128));
    // 20 pixels is wider than 16, so this becomes 16 × 16 although it is only 8 high. The next
    // file is exactly 16 wide and keeps its height of 40.
    WriteImage("3.bmp", 20, 8, Qt::red);
    WriteImage("4.jpg", 16, 40, Qt::green);
    WriteImage("5.tiff", 12, 12, Qt::blue);
    WriteTga(File("0063.tga"), 8, 8);
    // 64 is out of range and the extension check is case-sensitive. Both files hold plain text, so
    // taking either one in would make the constructor throw.
    WriteText("64.png", "not a symbol");
    WriteText("1.PNG", "not a symbol");
    const odb::WaypointImages_t list;
    ASSERT_EQ(list.Count(), 254U + 6);
    const std::vector<std::pair<odb::Symbol_t, QSize>> sizes = {{501, {16, 16}}, {502, {16, 16}},
                                                                {503, {16, 16}}, {504, {16, 40}},
                                                                {505, {12, 12}}, {563, {8, 8}}};
    for (const auto& [symbol, size] : sizes)
    {
        ASSERT_TRUE(list.CustomSymbolExists(symbol)) << symbol;
        const std::uint32_t index = list.SymbolToImageIndex(symbol);
        EXPECT_TRUE(list.IsValidCustomIndex(index));
        EXPECT_EQ(list.ImageIndexToSymbol(index), symbol);
        EXPECT_EQ(list.ImageItem(symbol)->Image().Image().size(), size) << symbol;
    }
    EXPECT_EQ(qAlpha(odb::test::Pixel(list, 501, 8, 8)), 0);
    // A tolerance of 1 leaves room for rounding when the image is drawn and scaled.
    EXPECT_NEAR(qAlpha(odb::test::Pixel(list, 502, 8, 8)), 128, 1);
    const QRgb tga = odb::test::Pixel(list, 563, 4, 4);
    EXPECT_EQ(qRed(tga), 0xf0);
    EXPECT_EQ(qGreen(tga), 0x80);
    EXPECT_EQ(qBlue(tga), 0x10);
    // Count() is one past the last index, here 260, and so already invalid.
    EXPECT_FALSE(list.IsValidCustomIndex(list.Count()));
    EXPECT_EQ(list.ImageIndexToSymbol(list.Count()), 141);
}

TEST_F(WaypointImages, FileThatIsNoImageFailsTheList)
{
    // The name is accepted, so the content is what makes the constructor throw.
    WriteText("5.png", "plain text");
    EXPECT_THROW(odb::WaypointImages_t(), gdi::InvalidImage_t);
}

TEST_F(WaypointImages, SwapOfTwoCustomSymbolsRenamesBothFiles)
{
    WriteImage("5.png", 8, 8, Qt::red);
    WriteImage("7.jpg", 8, 8, Qt::blue);
    // An unrelated file with a likely name for a temporary one; the swap must neither use nor
    // replace it.
    WriteText("temp", "the user's own file");
    odb::WaypointImages_t list;
    const std::uint32_t indexOf505 = list.SymbolToImageIndex(505);
    const std::uint32_t indexOf507 = list.SymbolToImageIndex(507);
    ASSERT_TRUE(list.ChangeCustomSymbolId(505, 507));
    EXPECT_TRUE(std::filesystem::exists(File("7.png")));
    EXPECT_TRUE(std::filesystem::exists(File("5.jpg")));
    EXPECT_FALSE(std::filesystem::exists(File("5.png")));
    EXPECT_FALSE(std::filesystem::exists(File("7.jpg")));
    // The images keep their places in the list and the symbols exchange indexes.
    EXPECT_EQ(list.SymbolToImageIndex(505), indexOf507);
    EXPECT_EQ(list.SymbolToImageIndex(507), indexOf505);
    EXPECT_EQ(list.CustomSymbols().FindSymbol(505)->mFileName, L"5.jpg");
    std::ifstream temp(File("temp"));
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(temp), {}), "the user's own file");
    // 7.png, 5.jpg and temp: a parked file left behind would make it four.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Folder()), {}), 3);
}

TEST_F(WaypointImages, SwapWithASymbolWithoutFileMovesTheImage)
{
    WriteImage("7.jpg", 8, 8, Qt::blue);
    odb::WaypointImages_t list;
    const std::uint32_t index = list.SymbolToImageIndex(507);
    // The first symbol is the one without a file here, so the file of the second moves to the
    // first one's number.
    ASSERT_TRUE(list.ChangeCustomSymbolId(505, 507));
    EXPECT_TRUE(std::filesystem::exists(File("5.jpg")));
    EXPECT_FALSE(std::filesystem::exists(File("7.jpg")));
    // The image was not loaded again; it is found under the new symbol at its old index.
    EXPECT_EQ(list.SymbolToImageIndex(505), index);
    EXPECT_FALSE(list.CustomSymbolExists(507));
    EXPECT_EQ(list.SymbolToImageIndex(507), 141U);
    EXPECT_TRUE(list.ChangeCustomSymbolId(505, 505));
    // Neither symbol has a file, so there is nothing to rename and the call succeeds.
    EXPECT_TRUE(list.ChangeCustomSymbolId(510, 511));
}

// A file that appears at a rename's target after the list was built makes the rename fail:
// nothing is replaced, earlier renames are undone, the list keeps its mapping.
TEST_F(WaypointImages, FailingRenameLeavesFilesAndListUnchanged)
{
    struct Case_t
    {
        std::vector<std::string> files;
        std::string blocker;
    };
    std::filesystem::create_directories(Folder());
    // The first case blocks the single move to a free number. The second blocks 5.png on its way
    // to 7.png, when only 7.jpg has been parked. The third blocks the last step, from the parked
    // name to 5.jpg, so both earlier renames must be undone.
    for (const Case_t& test : {Case_t{{"5.png"}, "7.png"}, Case_t{{"5.png", "7.jpg"}, "7.png"},
                               Case_t{{"5.png", "7.jpg"}, "5.jpg"}})
    {
        for (const auto& entry : std::filesystem::directory_iterator(Folder()))
            std::filesystem::remove(entry.path());
        for (const std::string& name : test.files)
            WriteImage(name, 8, 8, Qt::red);
        odb::WaypointImages_t list;
        const std::uint32_t before505 = list.SymbolToImageIndex(505);
        const std::uint32_t before507 = list.SymbolToImageIndex(507);
        // Written after the list is built: 7.png would otherwise win over 7.jpg, and its text
        // would make the constructor throw.
        WriteText(test.blocker, "blocker");
        EXPECT_FALSE(list.ChangeCustomSymbolId(505, 507)) << test.blocker;
        for (const std::string& name : test.files)
            EXPECT_TRUE(std::filesystem::exists(File(name))) << name;
        std::ifstream blocker(File(test.blocker));
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(blocker), {}), "blocker");
        // The original files and the blocker; a higher count would mean that a parked file was
        // left in the folder.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Folder()), {}),
                  static_cast<long>(test.files.size() + 1));
        EXPECT_EQ(list.SymbolToImageIndex(505), before505);
        EXPECT_EQ(list.SymbolToImageIndex(507), before507);
    }
}
} // namespace
