/*
 * Checks the TYP reader from opening a file to giving back colours, pixels, labels and draw order.
 * A test describes a file with mdbw::TypFile_t, has TypTestFile_t serve the bytes as A.TYP and
 * opens it. An info call then finds a record by type and subtype, a symbol call reads a point's
 * colours and pixels into the caller's buffers, and an expand call turns a record into one colour
 * a pixel. Status 0 is success, 1 data or arguments that cannot be used, 2 a buffer too small and
 * 3 nothing found. Where a call takes a day argument, 1 selects day and 0 night.
 */
#include "UNT/MDB/sidefiles/mdb_Typ.h"

#include "mapwriter/mdbw_TileHost.h"
#include "mapwriter/mdbw_Typ.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

using mdbw::Bytes_t;
using mdbw::operator+;

namespace
{
// A TYP file served by the tests' host, opened into a work area.
struct TypTestFile_t
{
    explicit TypTestFile_t(const Bytes_t& bytes, std::uint32_t page_size = 4096)
        : host({{"A.TYP", bytes}}, false, page_size)
    {
        wa.iterator = -1;
    }
    // Runs before the members are destroyed, so the host is still there for the close. A file that
    // was refused after it was opened needs this too.
    ~TypTestFile_t() { MDB_typ_close(&wa); }
    int Open(const char* name = "A.TYP") { return MDB_typ_open(&wa, name, host.Handle()); }

    mdbw::TileHost_t host;
    mdbw::TypFileHook_t plainOpener;
    MDB_typ_wa_type wa{};
};

Bytes_t TypTestSolidArea(std::uint32_t colour)
{
    return Bytes_t{0x02} + mdbw::TypColour(colour);
}

// A point record with one bitmap and no night part.
Bytes_t TypTestPoint(std::uint8_t width, std::uint8_t height, std::uint16_t word,
                     const Bytes_t& table, const Bytes_t& pixels)
{
    // The word goes low byte first. Its low 12 bits count the stored colours and the top 4 give
    // the colour mode, so 0x1002 is mode 1 with 2 colours.
    return Bytes_t{0x01, width, height, static_cast<std::uint8_t>(word),
                   static_cast<std::uint8_t>(word >> 8)} +
           table + pixels;
}
} // namespace

TEST(TypOpen, HeaderLengthsSignatureVersionAndNames)
{
    for (const std::uint16_t length : {200, 174, 120})
    {
        mdbw::TypFile_t writer;
        writer.headerLength = length;
        writer.codePage = 1250;
        writer.AddArea(0x2003, TypTestSolidArea(0x123456));
        // The low 16 bits are the ordinary line key, 0xA0 for type 5; the two bytes above hold
        // key1 and key2, 1 and 2 here.
        writer.AddExtLine(0x0201'00A0, Bytes_t{0x00, 0x00, 1, 2, 3, 4, 5, 6, 2, 1});
        TypTestFile_t file(writer.Bytes());
        ASSERT_EQ(0, file.Open()) << length;
        EXPECT_EQ(1250, file.wa.code_page);
        EXPECT_EQ(-1, file.wa.iterator);
        MDB_typ_carea_tag_type area{};
        EXPECT_EQ(0, MDB_typ_get_carea_info(&file.wa, 0x80, 3, &area));
        EXPECT_EQ(0x123456u, area.day_colour1);
        // The extended line index stands at 164: beyond a header of 120 it reads 0.
        EXPECT_EQ(length >= 174 ? 1u : 0u, file.wa.ext_line_ndx.count) << length;
    }

    mdbw::TypFile_t writer;
    Bytes_t bytes = writer.Bytes();
    bytes[0] = 90;
    TypTestFile_t shortHeader(bytes);
    EXPECT_EQ(1, shortHeader.Open());
    EXPECT_NE(nullptr, shortHeader.wa.file); // open until closed
    EXPECT_EQ(0, MDB_typ_close(&shortHeader.wa));
    EXPECT_EQ(nullptr, shortHeader.wa.file);

    bytes = writer.Bytes();
    bytes[2] = 'X';
    EXPECT_EQ(1, TypTestFile_t(bytes).Open());
    bytes = writer.Bytes();
    bytes[12] = 2;
    EXPECT_EQ(1, TypTestFile_t(bytes).Open());

    TypTestFile_t named(writer.Bytes());
    EXPECT_EQ(1, named.Open("../A.TYP"));
    EXPECT_EQ(1, named.Open(".."));
    EXPECT_EQ(1, named.Open("B.TYP"));
    EXPECT_EQ(0, named.Open());
    EXPECT_EQ(0, named.Open()); // reopening closes the file first
    EXPECT_EQ(1, mdbw::TileHost_t::OpenFiles());
}

// Each section, index and table of the header in turn made to reach past the end of the file
// (its size field raised, its record size 1 where it has one): the header is refused.
TEST(TypOpen, SectionsReachingPastTheEndOfTheFileAreRefused)
{
    mdbw::TypFile_t writer;
    writer.AddArea(0x2003, TypTestSolidArea(0x123456));
    writer.AddBrandLabel({7, 0, true, "Fuel"});
    const Bytes_t valid = writer.Bytes();
    // Shows that the unchanged bytes open, so a refusal below comes from the fields altered there.
    ASSERT_EQ(0, TypTestFile_t(valid).Open());
    struct Field_t
    {
        std::uint32_t size_at;
        std::uint32_t record_size_at; // 0: none
    };
    // Data sections, the draw order, brand data and labels, the five indexes, the brand name
    // and id tables.
    for (const Field_t f :
         {Field_t{27, 0}, Field_t{35, 0}, Field_t{43, 0}, Field_t{87, 0}, Field_t{106, 0},
          Field_t{118, 0}, Field_t{57, 55}, Field_t{67, 65}, Field_t{77, 75}, Field_t{97, 95},
          Field_t{170, 168}, Field_t{134, 122}, Field_t{150, 138}})
    {
        Bytes_t bytes = valid;
        // Writes 0x7FFFFFFF low byte first, which reaches far past the end of this file yet stays
        // positive as a signed value.
        for (std::uint32_t i = 0; i < 4; ++i)
            bytes[f.size_at + i] = i == 3 ? 0x7F : 0xFF;
        if (f.record_size_at != 0)
        {
            // A record size of 1 divides the raised size evenly, so a remainder cannot be the
            // reason for the refusal.
            bytes[f.record_size_at] = 1;
            bytes[f.record_size_at + 1] = 0;
            // The two brand tables have a 4-byte record size. In the indexes the size field starts
            // 2 bytes on, as 55 and 57 show, and clearing there would damage it.
            if (f.record_size_at == 122 || f.record_size_at == 138)
                bytes[f.record_size_at + 2] = bytes[f.record_size_at + 3] = 0;
        }
        EXPECT_EQ(1, TypTestFile_t(bytes).Open()) << f.size_at;
    }
}

TEST(TypIndex, HandWorkedKeysAndLookups)
{
    // The key is the type shifted left by 5 with the subtype in the low 5 bits. Higher types have
    // a base taken off, 0x80 for areas, 0x100 for points and 64 for lines, and 0x2000 added: point
    // 0x10A with subtype 1 gives 0x0A << 5 = 0x140, plus 0x2000 and 1, which is 0x2141.
    EXPECT_EQ(0x2003, mdb_typ_type_key(MDB_TYP_KIND_AREA, 0x80, 3));
    EXPECT_EQ(0x2141, mdb_typ_type_key(MDB_TYP_KIND_POINT, 0x10A, 1));
    EXPECT_EQ(0xA0, mdb_typ_type_key(MDB_TYP_KIND_LINE, 5, 0));
    EXPECT_EQ(0x2020, mdb_typ_type_key(MDB_TYP_KIND_LINE, 65, 0));
    // A subtype wider than 5 bits is cut to 0x1F and does not run into the type.
    EXPECT_EQ(0x1FE0 | 0x1F, mdb_typ_type_key(MDB_TYP_KIND_POINT, 255, 0xFF));

    // Many areas, so that the search probes before it reads its last window, over pages of 16
    // bytes.
    mdbw::TypFile_t writer;
    // Types 1, 4 and so on up to 247 with three subtypes make 249 areas. The colour is worked out
    // from type and subtype and differs for each, so a neighbour's record cannot pass for the
    // right one.
    for (std::uint32_t type = 1; type < 250; type += 3)
        for (const std::uint8_t subtype : {2, 9, 30})
            writer.AddArea(
                mdb_typ_type_key(MDB_TYP_KIND_AREA, static_cast<std::uint16_t>(type), subtype),
                TypTestSolidArea(type * 32 + subtype));
    writer.AddPoint(0x2141, Bytes_t{0x00});
    writer.AddLine(0xA0, Bytes_t{0x00, 0x00, 1, 2, 3, 4, 5, 6, 7, 8});
    TypTestFile_t file(writer.Bytes(), 16);
    ASSERT_EQ(0, file.Open());
    for (std::uint32_t type = 1; type < 250; ++type)
    {
        MDB_typ_carea_tag_type area{};
        const int status =
            MDB_typ_get_carea_info(&file.wa, static_cast<std::uint16_t>(type), 2, &area);
        // Types such as 2 and 3 have no record but lie between keys that do, so a search that
        // settled for the nearest key would return 0 here.
        ASSERT_EQ(type % 3 == 1 ? 0 : 3, status) << type;
        if (status == 0)
        {
            EXPECT_EQ(type * 32 + 2, area.day_colour1);
        }
    }
    MDB_typ_carea_tag_type area{};
    EXPECT_EQ(3, MDB_typ_get_carea_info(&file.wa, 1, 3, &area));
    MDB_typ_cpnt_info_type point{};
    EXPECT_EQ(0, MDB_typ_get_cpnt_info(&file.wa, 0x10A, 1, &point));
    EXPECT_EQ(-1, point.image.colour_table_offset);
    MDB_typ_cline_tag_type line{};
    ASSERT_EQ(0, MDB_typ_get_cline_info(&file.wa, 5, 0, &line));
    // Colours are stored low byte first: 1, 2, 3 reads as 0x030201. The two widths follow the two
    // colours.
    EXPECT_EQ(0x030201u, line.day_colour1);
    EXPECT_EQ(7, line.line_width);
    EXPECT_EQ(8, line.border_width);
    // An extended line key without a record falls back to the plain index.
    EXPECT_EQ(0, MDB_typ_get_cline_info_ex(&file.wa, 5, 0, 1, 2, &line));
    // An index record too short for its key and offset.
    Bytes_t bytes = writer.Bytes();
    bytes[75] = 2;
    TypTestFile_t shortRecords(bytes);
    ASSERT_EQ(0, shortRecords.Open());
    EXPECT_EQ(1, MDB_typ_get_carea_info(&shortRecords.wa, 1, 2, &area));
    mdb_typ_loc_wa_type bad{};
    bad.kind = 5;
    std::int32_t offset = 0;
    EXPECT_EQ(1, mdb_typ_find_feature(&file.wa, &bad, &offset));
}

TEST(TypRecords, AreasAndLabels)
{
    Bytes_t pattern(128);
    for (std::size_t i = 0; i < pattern.size(); ++i)
        pattern[i] = static_cast<std::uint8_t>(i * 7);
    mdbw::TypFile_t writer;
    writer.AddArea(mdb_typ_type_key(0, 1, 0),
                   Bytes_t{0x08} + mdbw::TypColour(0x0000FF) + mdbw::TypColour(0x00FF00) + pattern);
    // Night colours with day colour 2 absent, labels in two languages, a label colour byte
    // with day colour and font code 6 (read as 0).
    writer.AddArea(mdb_typ_type_key(0, 2, 0),
                   Bytes_t{0x33} + mdbw::TypColour(0x111111) + mdbw::TypColour(0x222222) +
                       mdbw::TypColour(0x333333) +
                       mdbw::TypLabelBlock({{0, "Lake"}, {3, "Lac"}, {5, "See"}}) + Bytes_t{0x0E} +
                       mdbw::TypColour(0x444444));
    // Bit 0x20 of the first byte announces the label colour byte, here with font code 3 and no
    // label before it.
    writer.AddArea(mdb_typ_type_key(0, 3, 0), Bytes_t{0x22, 1, 2, 3, 0x03});
    TypTestFile_t file(writer.Bytes());
    ASSERT_EQ(0, file.Open());

    MDB_typ_carea_tag_type area{};
    ASSERT_EQ(0, MDB_typ_get_carea_info(&file.wa, 1, 0, &area));
    EXPECT_EQ(2, area.flags & 3);
    EXPECT_EQ(0x0000FFu, area.day_colour1);
    EXPECT_EQ(0x00FF00u, area.day_colour2);
    // A record without night colours reports its day colours for the night as well.
    EXPECT_EQ(area.day_colour1, area.night_colour1);
    EXPECT_EQ(area.day_colour2, area.night_colour2);
    EXPECT_EQ(0, std::memcmp(pattern.data(), area.pattern, 128));
    EXPECT_EQ(-1, area.label_offset);
    std::vector<std::uint32_t> fill(1024);
    ASSERT_EQ(0, MDB_typ_expand_carea_info(&area, 1, fill.data()));
    // Pixel i is bit i % 8 of byte i / 8, lowest bit first, and a set bit takes colour 1. Byte 1
    // holds 7, so pixel 9 is colour 1 and pixel 11 is colour 2.
    for (std::uint32_t i = 0; i < 1024; ++i)
        ASSERT_EQ((pattern[i / 8] >> (i % 8)) & 1 ? 0x0000FFu : 0x00FF00u, fill[i]) << i;

    ASSERT_EQ(0, MDB_typ_get_carea_info(&file.wa, 2, 0, &area));
    EXPECT_EQ(1, area.flags & 3);
    EXPECT_EQ(0, area.flags >> 2);
    EXPECT_EQ(MDB_TYP_TRANSPARENT, area.day_colour2);
    EXPECT_EQ(0x222222u, area.night_colour1);
    EXPECT_EQ(0x333333u, area.night_colour2);
    EXPECT_EQ(0x444444u, area.label_day_colour);
    EXPECT_EQ(MDB_TYP_TRANSPARENT, area.label_night_colour);
    ASSERT_EQ(0, MDB_typ_expand_carea_info(&area, 0, fill.data()));
    EXPECT_EQ(0x222222u, fill[1023]);
    char text[8];
    const struct
    {
        std::uint8_t language;
        const char* text;
    } cases[] = {{3, "Lac"}, {5, "See"}, {9, "Lake"}};
    for (const auto& c : cases)
    {
        ASSERT_EQ(0, MDB_typ_get_desc(&file.wa, area.label_offset, c.language, text, sizeof text));
        EXPECT_STREQ(c.text, text) << int{c.language};
    }
    // Three characters with the terminator leave "Se"; a label cut short is still a success,
    // unlike a symbol buffer that is too small.
    ASSERT_EQ(0, MDB_typ_get_desc(&file.wa, area.label_offset, 5, text, 3));
    EXPECT_STREQ("Se", text);
    EXPECT_EQ(3, MDB_typ_get_desc(&file.wa, -1, 0, text, sizeof text));

    ASSERT_EQ(0, MDB_typ_get_carea_info(&file.wa, 3, 0, &area));
    EXPECT_EQ(3, area.flags >> 2);
}

TEST(TypRecords, LinesWithPatternsAndWidths)
{
    mdbw::TypFile_t writer;
    // Two pattern rows with the pattern option and the line option.
    writer.AddLine(mdb_typ_type_key(2, 1, 0), Bytes_t{0x10, 0x0A} + mdbw::TypColour(0xA) +
                                                  mdbw::TypColour(0xB) +
                                                  Bytes_t{0xFF, 0, 0, 0, 0x01, 0, 0, 0x80});
    // Both colours 2 absent: no border width.
    writer.AddLine(mdb_typ_type_key(2, 2, 0),
                   Bytes_t{0x07, 0x00} + mdbw::TypColour(0xC) + mdbw::TypColour(0xD) + Bytes_t{4});
    TypTestFile_t file(writer.Bytes());
    ASSERT_EQ(0, file.Open());
    MDB_typ_cline_tag_type line{};
    ASSERT_EQ(0, MDB_typ_get_cline_info(&file.wa, 1, 0, &line));
    // The row count stands above the low 3 bits of the first byte, as 0x10 >> 3 = 2. At 32 bits a
    // row the line expands to 64 pixels, so room for 63 gives 2 below.
    EXPECT_EQ(2, line.pattern_rows);
    EXPECT_EQ(0x11, line.flags);
    std::vector<std::uint32_t> colours(64);
    EXPECT_EQ(2, MDB_typ_expand_cline_info(&line, 1, colours.data(), 63));
    ASSERT_EQ(0, MDB_typ_expand_cline_info(&line, 1, colours.data(), 64));
    // The first row is FF 00 00 00, so pixels 0 to 7 take colour 1. The second is 01 00 00 80,
    // which sets just its first and last pixels, 32 and 63.
    EXPECT_EQ(0xAu, colours[7]);
    EXPECT_EQ(0xBu, colours[8]);
    EXPECT_EQ(0xAu, colours[32]);
    EXPECT_EQ(0xAu, colours[63]);
    EXPECT_EQ(0xBu, colours[62]);

    ASSERT_EQ(0, MDB_typ_get_cline_info(&file.wa, 2, 0, &line));
    EXPECT_EQ(4, line.line_width);
    // The record has no byte for a border width, so the reader has to report 0 and not read on.
    EXPECT_EQ(0, line.border_width);
    EXPECT_EQ(0xDu, line.night_colour1);
    EXPECT_EQ(MDB_TYP_TRANSPARENT, line.night_colour2);
    EXPECT_EQ(1, MDB_typ_expand_cline_info(&line, 1, colours.data(), 64));
}

TEST(TypSymbols, ColourModesAndBitsPerPixel)
{
    const struct
    {
        std::uint16_t word;
        std::uint16_t count;
        std::uint8_t bpp;
    } cases[] = {{0x1002, 3, 2},  {0x0010, 16, 8}, {0x0001, 1, 1},    {0x0004, 4, 4},
                 {0x000F, 15, 4}, {0x1003, 4, 4},  {0x0100, 256, 16}, {0x3000, 0, 32}};
    // A pixel size serves fewer colours than its bits could count: 3 at 2 bits and 15 at 4, while
    // 4 colours already take 4 bits and 16 take 8. Mode 1 adds a transparent colour, so the 2
    // stored in 0x1002 count as 3 and the 3 in 0x1003 as 4. With no stored colours the pixels are
    // colours themselves.
    for (const auto& c : cases)
    {
        const std::uint32_t stored = c.word & 0xFFF;
        const std::uint32_t bits = (c.word >> 12) == 3 ? 32 : 24;
        const Bytes_t table(stored * bits / 8, 0);
        // Rows are padded to whole bytes: 3 pixels at 2 bits take one byte, and at 16 bits they
        // take 6. The true colour case needs 3 x 4 pixels of 4 bytes, 48 in all.
        const Bytes_t pixels(stored == 0 ? 3 * 4 * 4 : 4 * ((3 * c.bpp + 7) / 8), 0);
        mdbw::TypFile_t writer;
        writer.AddPoint(0x20, TypTestPoint(3, 4, c.word, table, pixels));
        TypTestFile_t file(writer.Bytes());
        ASSERT_EQ(0, file.Open());
        MDB_typ_cpnt_info_type point{};
        ASSERT_EQ(0, MDB_typ_get_cpnt_info(&file.wa, 1, 0, &point)) << c.word;
        EXPECT_EQ(c.count, point.image.day_colour_count) << c.word;
        EXPECT_EQ(c.bpp, point.image.day_bpp) << c.word;
    }
}

TEST(TypSymbols, PalettedTrueColourAndTransparency)
{
    mdbw::TypFile_t writer;
    // 2 colours in mode 1: the third is transparent; 4 x 2 pixels at 2 bits.
    writer.AddPoint(0x20,
                    TypTestPoint(4, 2, 0x1002, mdbw::TypColour(0x0000AA) + mdbw::TypColour(0xBB),
                                 mdbw::TypPack({0, 1, 2, 1, 2, 2, 0, 0}, 2)));
    // 28-bit colours with transparency nibbles 15 and 3.
    writer.AddPoint(
        0x40, TypTestPoint(2, 1, 0x2002, mdbw::TypPack({0xF123456, 0x3654321}, 28), Bytes_t{0x02}));
    // True colours in mode 1: the first value is the transparent key.
    writer.AddPoint(0x60,
                    TypTestPoint(3, 1, 0x1000, Bytes_t{},
                                 mdbw::TypPack({0x010101, 0x020202, 0x010101, 0x030303}, 24)));
    TypTestFile_t file(writer.Bytes());
    ASSERT_EQ(0, file.Open());

    MDB_typ_cpnt_info_type point{};
    std::uint32_t colours[8] = {};
    std::uint8_t pixels[8] = {};
    std::uint32_t out[8] = {};
    MDB_typ_image_type image{colours, 8, pixels, 8};
    ASSERT_EQ(0, MDB_typ_get_cpnt_info(&file.wa, 1, 0, &point));
    ASSERT_EQ(0, MDB_typ_get_cpnt_sym(&file.wa, &point, &image, 1));
    EXPECT_EQ(0xAAu, colours[0]);
    EXPECT_EQ(MDB_TYP_TRANSPARENT, colours[2]);
    ASSERT_EQ(0, MDB_typ_expand_cpnt_info(&point.image, &image, 1, out, 8));
    const std::uint32_t expected[8] = {
        0xAA, 0xBB, MDB_TYP_TRANSPARENT, 0xBB, MDB_TYP_TRANSPARENT, MDB_TYP_TRANSPARENT,
        0xAA, 0xAA};
    EXPECT_TRUE(std::equal(expected, expected + 8, out));
    EXPECT_EQ(2, MDB_typ_expand_cpnt_info(&point.image, &image, 1, out, 7));
    // Three colours do not fit in 2 entries, and two rows of one byte do not fit in 1 byte; either
    // shortage gives 2.
    MDB_typ_image_type small{colours, 2, pixels, 8};
    EXPECT_EQ(2, MDB_typ_get_cpnt_sym(&file.wa, &point, &small, 1));
    small = {colours, 8, pixels, 1};
    EXPECT_EQ(2, MDB_typ_get_cpnt_sym(&file.wa, &point, &small, 1));
    // A pixel index beyond the colours given.
    image.colour_capacity = 2;
    // The pixels still hold index 2, which is now outside the table. The expander treats that as
    // bad data, so it gives 1 and not 2.
    EXPECT_EQ(1, MDB_typ_expand_cpnt_info(&point.image, &image, 1, out, 8));
    image.colour_capacity = 8;

    ASSERT_EQ(0, MDB_typ_get_cpnt_info(&file.wa, 2, 0, &point));
    ASSERT_EQ(0, MDB_typ_get_cpnt_sym(&file.wa, &point, &image, 1));
    // The top 4 of the 28 bits become the top byte: 15 turns into 0xFF and 3 into 0x30, with the
    // 24-bit colour below.
    EXPECT_EQ(0xFF123456u, colours[0]);
    EXPECT_EQ(0x30654321u, colours[1]);

    ASSERT_EQ(0, MDB_typ_get_cpnt_info(&file.wa, 3, 0, &point));
    EXPECT_EQ(24, point.image.day_bpp);
    MDB_typ_image_type trueColour{colours, 8, pixels, 8}; // the pixel buffer stays unused
    ASSERT_EQ(0, MDB_typ_get_cpnt_sym(&file.wa, &point, &trueColour, 1));
    ASSERT_EQ(0, MDB_typ_expand_cpnt_info(&point.image, &trueColour, 1, out, 3));
    EXPECT_EQ(0x020202u, out[0]);
    EXPECT_EQ(MDB_TYP_TRANSPARENT, out[1]);
    EXPECT_EQ(0x030303u, out[2]);
}

TEST(TypSymbols, NightPartsAndSmallBuffers)
{
    mdbw::TypFile_t writer;
    // The rows 0x04 and 0x01 hold two pixels each, lowest bits first: 0, 1 and then 1, 0.
    const Bytes_t day = Bytes_t{0x02, 0x00} + mdbw::TypColour(1) + mdbw::TypColour(2) +
                        Bytes_t{0x04, 0x01}; // 2 bits a pixel, rows of one byte
    // Night colours over the day pixels.
    writer.AddPoint(0x20, Bytes_t{0x02, 2, 2} + day + Bytes_t{0x02, 0x00} + mdbw::TypColour(7) +
                              mdbw::TypColour(8));
    // Night colours and night pixels of their own (4 colours, 4 bits).
    writer.AddPoint(0x40, Bytes_t{0x03, 2, 2} + day + Bytes_t{0x04, 0x00} +
                              mdbw::TypPack({5, 6, 7, 8}, 24) + Bytes_t{0x32, 0x10});
    TypTestFile_t file(writer.Bytes());
    ASSERT_EQ(0, file.Open());
    std::uint32_t colours[4] = {};
    std::uint8_t pixels[4] = {};
    std::uint32_t out[4] = {};
    MDB_typ_image_type image{colours, 4, pixels, 4};

    MDB_typ_cpnt_info_type point{};
    ASSERT_EQ(0, MDB_typ_get_cpnt_info(&file.wa, 1, 0, &point));
    ASSERT_EQ(0, MDB_typ_get_cpnt_sym(&file.wa, &point, &image, 0));
    ASSERT_EQ(0, MDB_typ_expand_cpnt_info(&point.image, &image, 0, out, 4));
    EXPECT_EQ((std::vector<std::uint32_t>{7, 8, 8, 7}), std::vector<std::uint32_t>(out, out + 4));
    // The same info serves day and night, but both reads fill the same buffers, so the day half
    // has to be read again before it is expanded.
    ASSERT_EQ(0, MDB_typ_get_cpnt_sym(&file.wa, &point, &image, 1));
    ASSERT_EQ(0, MDB_typ_expand_cpnt_info(&point.image, &image, 1, out, 4));
    EXPECT_EQ((std::vector<std::uint32_t>{1, 2, 2, 1}), std::vector<std::uint32_t>(out, out + 4));

    ASSERT_EQ(0, MDB_typ_get_cpnt_info(&file.wa, 2, 0, &point));
    EXPECT_EQ(4, point.image.night_bpp);
    ASSERT_EQ(0, MDB_typ_get_cpnt_sym(&file.wa, &point, &image, 0));
    ASSERT_EQ(0, MDB_typ_expand_cpnt_info(&point.image, &image, 0, out, 4));
    // At 4 bits the night rows 0x32 and 0x10 read 2, 3 and 0, 1, low half first, which picks 7, 8,
    // 5, 6 from the colours 5 to 8.
    EXPECT_EQ((std::vector<std::uint32_t>{7, 8, 5, 6}), std::vector<std::uint32_t>(out, out + 4));
    // A night pixel buffer too small gives 2, as every other small buffer.
    MDB_typ_image_type small{colours, 4, pixels, 1};
    EXPECT_EQ(2, MDB_typ_get_cpnt_sym(&file.wa, &point, &small, 0));
    small = {colours, 3, pixels, 4};
    EXPECT_EQ(2, MDB_typ_get_cpnt_sym(&file.wa, &point, &small, 0));
}

TEST(TypSymbols, SizesBeyondTheRecordAreRefused)
{
    // 255 x 255 pixels of 32-bit true colour and 4095 colours declared in a few bytes.
    for (const std::uint16_t word : {0x3000, 0x0FFF, 0x2FFF})
    {
        mdbw::TypFile_t writer;
        writer.AddPoint(0x20, TypTestPoint(255, 255, word, Bytes_t(6, 0xFF), Bytes_t{}));
        TypTestFile_t file(writer.Bytes());
        ASSERT_EQ(0, file.Open());
        MDB_typ_cpnt_info_type point{};
        // The sizes would be 255 x 255 x 4 = 260,100 bytes of pixels for 0x3000 and 4095 x 3 =
        // 12,285 bytes of colours for 0x0FFF. The info call itself refuses them, before a caller
        // sets aside buffers from its figures.
        EXPECT_EQ(1, MDB_typ_get_cpnt_info(&file.wa, 1, 0, &point)) << word;
    }
}

TEST(TypDrawOrder, LevelsForwardAndBackwards)
{
    mdbw::TypFile_t writer;
    // A type of 0 separates two levels. A mask of 0 is given back as all bits set, and a type with
    // a mask comes back with 128 added, so 4 returns as 132.
    writer.AddDrawOrder(3, 0);
    writer.AddDrawOrder(4, 0x5);
    writer.AddDrawOrder(0, 0);
    writer.AddDrawOrder(7, 0);
    TypTestFile_t file(writer.Bytes());
    ASSERT_EQ(0, file.Open());
    std::uint16_t types[8];
    std::uint32_t masks[8];
    std::uint32_t count = 0;
    // The position carries the walk from one call to the next, so it is passed back as the last
    // call left it and set to 0 for a new walk.
    std::uint32_t position = 0;
    ASSERT_EQ(0, MDB_typ_read_area_lyrs(&file.wa, &position, types, masks, &count, 8, false));
    ASSERT_EQ(2u, count);
    EXPECT_EQ(3, types[0]);
    EXPECT_EQ(0xFFFFFFFFu, masks[0]);
    EXPECT_EQ(4 + 128, types[1]);
    EXPECT_EQ(0x5u, masks[1]);
    ASSERT_EQ(0, MDB_typ_read_area_lyrs(&file.wa, &position, types, masks, &count, 8, false));
    ASSERT_EQ(1u, count);
    EXPECT_EQ(7, types[0]);
    EXPECT_EQ(3, MDB_typ_read_area_lyrs(&file.wa, &position, types, masks, &count, 8, false));
    EXPECT_EQ(0u, count);

    position = 0;
    // With room for one entry the call still succeeds and stops inside the level; the next call
    // goes on with the rest of that level and not with the next one.
    ASSERT_EQ(0, MDB_typ_read_area_lyrs(&file.wa, &position, types, masks, &count, 1, false));
    ASSERT_EQ(1u, count);
    ASSERT_EQ(0, MDB_typ_read_area_lyrs(&file.wa, &position, types, masks, &count, 8, false));
    ASSERT_EQ(1u, count);
    EXPECT_EQ(4 + 128, types[0]);

    position = 0;
    // From position 0 a backward walk starts at the last record, and the entries within a level
    // come out in reverse too.
    ASSERT_EQ(0, MDB_typ_read_area_lyrs(&file.wa, &position, types, masks, &count, 8, true));
    ASSERT_EQ(1u, count);
    EXPECT_EQ(7, types[0]);
    ASSERT_EQ(0, MDB_typ_read_area_lyrs(&file.wa, &position, types, masks, &count, 8, true));
    ASSERT_EQ(2u, count);
    EXPECT_EQ(4 + 128, types[0]);
    EXPECT_EQ(3, types[1]);
    EXPECT_EQ(3, MDB_typ_read_area_lyrs(&file.wa, &position, types, masks, &count, 8, true));

    // A separator right after the first record: walking backwards stops before the first record
    // and goes on with it, rather than starting again at the end.
    mdbw::TypFile_t second;
    second.AddDrawOrder(3, 0);
    second.AddDrawOrder(0, 0);
    second.AddDrawOrder(7, 0);
    TypTestFile_t other(second.Bytes());
    ASSERT_EQ(0, other.Open());
    position = 0;
    ASSERT_EQ(0, MDB_typ_read_area_lyrs(&other.wa, &position, types, masks, &count, 8, true));
    ASSERT_EQ(1u, count);
    EXPECT_EQ(7, types[0]);
    ASSERT_EQ(0, MDB_typ_read_area_lyrs(&other.wa, &position, types, masks, &count, 8, true));
    ASSERT_EQ(1u, count);
    EXPECT_EQ(3, types[0]);
    EXPECT_EQ(3, MDB_typ_read_area_lyrs(&other.wa, &position, types, masks, &count, 8, true));
}

TEST(TypIteration, EveryKindInKeyOrder)
{
    mdbw::TypFile_t writer;
    // The higher key, 0x2024, is added first, yet the iteration below must give 0x201 before it.
    writer.AddArea(mdb_typ_type_key(0, 0x81, 4), TypTestSolidArea(2));
    writer.AddArea(mdb_typ_type_key(0, 0x10, 1), TypTestSolidArea(1));
    writer.AddPoint(mdb_typ_type_key(4, 0x105, 0), Bytes_t{0});
    writer.AddLine(mdb_typ_type_key(2, 70, 0), Bytes_t{0, 0, 1, 2, 3, 4, 5, 6, 9, 9});
    writer.AddExtLine(0x0302'0000u | mdb_typ_type_key(2, 70, 1),
                      Bytes_t{0, 0, 1, 2, 3, 4, 5, 6, 9, 9});
    TypTestFile_t file(writer.Bytes());
    ASSERT_EQ(0, file.Open());
    MDB_typ_item_type item{};
    ASSERT_EQ(0, MDB_typ_get_first(&file.wa, MDB_TYP_KIND_AREA, &item));
    EXPECT_EQ(0x10, item.type);
    EXPECT_EQ(1, item.subtype);
    EXPECT_EQ(1u, item.area.day_colour1);
    ASSERT_EQ(0, MDB_typ_get_nxt(&file.wa, MDB_TYP_KIND_AREA, &item));
    EXPECT_EQ(0x81, item.type);
    EXPECT_EQ(4, item.subtype);
    EXPECT_EQ(3, MDB_typ_get_nxt(&file.wa, MDB_TYP_KIND_AREA, &item));
    ASSERT_EQ(0, MDB_typ_get_first(&file.wa, MDB_TYP_KIND_POINT, &item));
    // Iteration has to turn the key back into a type: 0x20A0 has 0x2000 set, which adds the base
    // 0x100 to the 5 held above the subtype.
    EXPECT_EQ(0x105, item.type);
    ASSERT_EQ(0, MDB_typ_get_first(&file.wa, MDB_TYP_KIND_LINE, &item));
    EXPECT_EQ(70, item.type);
    ASSERT_EQ(0, MDB_typ_get_first(&file.wa, MDB_TYP_KIND_EXT_LINE, &item));
    EXPECT_EQ(70, item.type);
    EXPECT_EQ(1, item.subtype);
    EXPECT_EQ(2, item.key1);
    EXPECT_EQ(3, item.key2);
    MDB_typ_cline_tag_type line{};
    EXPECT_EQ(0, MDB_typ_get_cline_info_ex(&file.wa, 70, 1, 2, 3, &line));
    // Subtype 2 has no extended record and no plain one to fall back on, so nothing is found.
    EXPECT_EQ(3, MDB_typ_get_cline_info_ex(&file.wa, 70, 2, 2, 3, &line));
    EXPECT_EQ(1, MDB_typ_get_first(&file.wa, 5, &item));
}
