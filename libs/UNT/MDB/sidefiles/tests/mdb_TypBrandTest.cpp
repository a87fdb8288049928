/*
 * Exercises the brand side of a TYP file: image choice and reading, lookup by brand id, labels by
 * language and search by name. A test fills a mdbw::TypFile_t, gives its bytes to a
 * TypBrandFile_t, which serves them as B.TYP, and calls the MDB_typ functions on the opened work
 * area. An image takes two steps, an info lookup that picks it and a read that uses that info.
 * Status 0 is success, 1 input or a state that cannot be used, 2 a buffer too small and 3 nothing
 * found.
 */
#include "UNT/MDB/core/mdb_Seams.h"
#include "UNT/MDB/core/mdb_WorkArea.h"
#include "UNT/MDB/sidefiles/mdb_Typ.h"

#include "mapwriter/mdbw_TileHost.h"
#include "mapwriter/mdbw_Typ.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cctype>
#include <cstring>
#include <string>
#include <vector>

using mdbw::Bytes_t;
using mdbw::operator+;

namespace
{
// Open is left to the test so that it can check the status. The destructor closes the work area
// while the host still lives, as members are destroyed after the destructor's body.
struct TypBrandFile_t
{
    explicit TypBrandFile_t(const Bytes_t& bytes) : host({{"B.TYP", bytes}}, false)
    {
        wa.iterator = -1;
    }
    ~TypBrandFile_t() { MDB_typ_close(&wa); }
    int Open() { return MDB_typ_open(&wa, "B.TYP", host.Handle()); }

    mdbw::TileHost_t host;
    mdbw::TypFileHook_t plainOpener;
    MDB_typ_wa_type wa{};
};

// A one-colour bitmap image record.
Bytes_t TypBrandBitmap(std::uint8_t width, std::uint8_t height, std::uint32_t colour)
{
    // The two bytes after the size are a little-endian word for one colour. Rows are padded to
    // whole bytes, so a width of 22 takes (22 + 7) / 8 = 3 bytes a row and 66 in all.
    return Bytes_t{0x01, width, height, 0x01, 0x00} + mdbw::TypColour(colour) +
           Bytes_t(((width + 7u) / 8u) * height, 0xFF);
}

Bytes_t TypBrandGzip(const std::string& text)
{
    z_stream stream{};
    // A windowBits of 31 is the largest window, 15, plus 16 for a gzip wrapper in place of the
    // zlib one.
    EXPECT_EQ(Z_OK, deflateInit2(&stream, 9, Z_DEFLATED, 31, 8, Z_DEFAULT_STRATEGY));
    Bytes_t out(deflateBound(&stream, text.size()) + 32);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    stream.avail_in = static_cast<uInt>(text.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(Z_STREAM_END, deflate(&stream, Z_FINISH));
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

// The search's reduction of a label: ASCII characters other than letters and digits go.
int TypBrandAlphanum(MDB_srt_wa_tag_type*, char* text, std::uint16_t)
{
    // The text never grows, so it is rewritten in place: "Fuel & Go" becomes "FuelGo". Bytes from
    // 0x80 up stay, and the casts keep std::isalnum from being given a negative value.
    char* to = text;
    for (const char* from = text; *from; ++from)
        if (static_cast<unsigned char>(*from) >= 0x80 ||
            std::isalnum(static_cast<unsigned char>(*from)))
            *to++ = *from;
    *to = 0;
    return 0;
}
} // namespace

TEST(TypBrands, ImageChoiceBitmapsAndVectors)
{
    const Bytes_t day = TypBrandGzip("<svg width=\"16\" height=\"16\"/>");
    const Bytes_t night = TypBrandGzip("<svg><rect fill=\"black\"/></svg>");
    mdbw::TypFile_t writer;
    // The colour of a bitmap equals its width, so the colour read back tells which image the data
    // came from. The vector among them has to be passed over while only bitmaps are accepted.
    writer.AddBrand(7, {TypBrandBitmap(16, 16, 16), TypBrandBitmap(22, 22, 22),
                        Bytes_t{0x08, 0, 0} +
                            mdbw::TypVarSize(static_cast<std::uint32_t>(day.size())) + day +
                            mdbw::TypVarSize(static_cast<std::uint32_t>(night.size())) + night,
                        TypBrandBitmap(32, 32, 32)});
    writer.AddBrand(9, {});
    TypBrandFile_t file(writer.Bytes());
    ASSERT_EQ(0, file.Open());

    // A later image wins only when it is nearer in both width and height (17 x 30 keeps 16 x 16).
    const struct
    {
        std::uint8_t width, height;
        std::uint8_t chosen;
    } cases[] = {{20, 20, 22}, {16, 16, 16}, {0, 0, 16}, {40, 40, 32}, {17, 30, 16}};
    // For 20 x 20 the distances are 4, 2 and 12, so 22 wins. For 17 x 30 the 22 image is nearer in
    // height, 8 against 14, but further in width, 5 against 1, and loses.
    for (const auto& c : cases)
    {
        MDB_typ_image_info_type info{};
        ASSERT_EQ(0, MDB_typ_get_cbrand_image_info(7, &file.wa, &info, 1, c.width, c.height));
        EXPECT_EQ(c.chosen, info.width) << int{c.width};
        EXPECT_EQ(c.chosen, info.height);
        std::uint32_t colours[2];
        std::uint8_t pixels[4 * 32];
        MDB_typ_image_type image{colours, 2, pixels, sizeof pixels};
        ASSERT_EQ(0, MDB_typ_get_cbrand_image(&file.wa, &info, &image, 1));
        EXPECT_EQ(c.chosen, colours[0]);
    }

    MDB_typ_cbrand_image_options_type options{};
    MDB_typ_init_cbrand_options(&options);
    options.accept_vector = 1;
    MDB_typ_image_info_type info{};
    ASSERT_EQ(0, MDB_typ_get_cbrand_image_info_ex(7, &file.wa, &info, &options));
    EXPECT_EQ(1, info.vector);
    EXPECT_EQ(0, info.width);
    EXPECT_EQ(-1, info.colour_table_offset);
    Bytes_t copy(day.size());
    EXPECT_EQ(2, MDB_typ_get_cbrand_svgz_image(file.wa.file, &info, copy.data(),
                                               static_cast<std::uint32_t>(copy.size() - 1)));
    ASSERT_EQ(0, MDB_typ_get_cbrand_svgz_image(file.wa.file, &info, copy.data(),
                                               static_cast<std::uint32_t>(copy.size())));
    EXPECT_EQ(day, copy);
    // The same info serves both halves: day selects which of the two stored streams is read.
    info.day = 0;
    copy.resize(night.size());
    ASSERT_EQ(0, MDB_typ_get_cbrand_svgz_image(file.wa.file, &info, copy.data(),
                                               static_cast<std::uint32_t>(copy.size())));
    EXPECT_EQ(night, copy);
    std::uint32_t colours[2];
    MDB_typ_image_type image{colours, 2, nullptr, 0};
    EXPECT_EQ(3, MDB_typ_get_cbrand_image(&file.wa, &info, &image, 1));

    EXPECT_EQ(3, MDB_typ_get_cbrand_image_info(9, &file.wa, &info, 1, 16, 16));
    EXPECT_EQ(3, MDB_typ_get_cbrand_image_info(8, &file.wa, &info, 1, 16, 16));
}

TEST(TypBrands, LookupAndIterationAgreeOnEveryKeyWidth)
{
    for (std::uint8_t bits = 1; bits <= 16; ++bits)
    {
        const std::uint32_t top = (1u << bits) - 1;
        // Narrow keys repeat values, as 1 bit gives 0, 0, 0 and 1; the list is already in order,
        // so unique leaves each id once.
        std::vector<std::uint32_t> ids{0, top / 3, top / 2, top};
        ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
        mdbw::TypFile_t writer;
        writer.brandIdBits = bits;
        for (const std::uint32_t id : ids)
            writer.AddBrand(id, {TypBrandBitmap(8, 8, id)});
        TypBrandFile_t file(writer.Bytes());
        ASSERT_EQ(0, file.Open());
        MDB_typ_item_type item{};
        int status = MDB_typ_get_first(&file.wa, MDB_TYP_KIND_BRAND, &item);
        for (const std::uint32_t id : ids)
        {
            ASSERT_EQ(0, status) << int{bits};
            EXPECT_EQ(id, item.brand.brand_id) << int{bits};
            MDB_typ_cbrand_info_type brand{};
            ASSERT_EQ(0, mdb_typ_read_cbrand_info(&file.wa, id, &brand)) << int{bits} << " " << id;
            EXPECT_EQ(item.brand.offset, brand.offset);
            EXPECT_EQ(1, brand.image_count);
            status = MDB_typ_get_nxt(&file.wa, MDB_TYP_KIND_BRAND, &item);
        }
        EXPECT_EQ(3, status);
    }
}

TEST(TypBrands, LabelsByIdAndLanguage)
{
    for (const bool older : {false, true})
    {
        mdbw::TypFile_t writer;
        writer.olderIdTable = older;
        // The true on the second label makes it the one returned for a language the brand lacks,
        // such as 9. Brand 6 has no such mark and falls back to its only label.
        writer.AddBrandLabel({5, 1, false, "Fuel One"});
        writer.AddBrandLabel({5, 2, true, "Carburant Un"});
        writer.AddBrandLabel({5, 3, false, "Kraftstoff Eins"});
        writer.AddBrandLabel({6, 0, false, "Solo"});
        TypBrandFile_t file(writer.Bytes());
        ASSERT_EQ(0, file.Open());
        EXPECT_EQ(!older, file.wa.brand_id_table_newer);
        char text[32];
        const struct
        {
            std::uint32_t id;
            std::uint8_t language;
            const char* text;
        } cases[] = {
            {5, 3, "Kraftstoff Eins"}, {5, 1, "Fuel One"}, {5, 9, "Carburant Un"}, {6, 4, "Solo"}};
        for (const auto& c : cases)
        {
            ASSERT_EQ(0, MDB_typ_find_brand_label_ex2(&file.wa, c.id, text, sizeof text, false,
                                                      c.language));
            EXPECT_STREQ(c.text, text);
        }
        EXPECT_EQ(3, MDB_typ_find_brand_label_ex(&file.wa, 4, text, sizeof text, false));
        // The buffer holds 4 characters with the terminator, so "Solo" is cut to "Sol" without an
        // error. With the older table this call does not find the unmarked label.
        EXPECT_EQ(older ? 3 : 0, MDB_typ_find_brand_label(&file.wa, 6, text, 4));
        if (!older)
        {
            EXPECT_STREQ("Sol", text);
        }
    }
    // A brand id table whose first field is 5 bytes wide.
    mdbw::TypFile_t wide;
    wide.AddBrandLabel({5, 0, false, "Wide"});
    Bytes_t bytes = wide.Bytes();
    // The byte packs field widths in groups of 3 bits: 5 in the lowest, 4 in the next and 1 above,
    // 0x65 in all. The open accepts it and the lookup refuses it.
    bytes[142] = 5 | 4 << 3 | 1 << 6;
    TypBrandFile_t wideFile(bytes);
    ASSERT_EQ(0, wideFile.Open());
    char wideText[8];
    EXPECT_EQ(1, MDB_typ_find_brand_label_ex(&wideFile.wa, 5, wideText, sizeof wideText, false));

    mdbw::TypFile_t writer;
    // The label is in the file, but with this flag the lookup answers 1 and not the 3 of a missing
    // brand.
    writer.labelFlags = 1;
    writer.AddBrandLabel({5, 0, false, "Hidden"});
    TypBrandFile_t file(writer.Bytes());
    ASSERT_EQ(0, file.Open());
    char text[8];
    EXPECT_EQ(1, MDB_typ_find_brand_label(&file.wa, 5, text, sizeof text));
}

TEST(TypBrands, SearchByNameExactAndSubstring)
{
    mdbw::TypFile_t writer;
    const char* names[] = {"Alpha-Fuel", "Beta Oil", "Gamma Fuel", "Delta", "Fuel & Go"};
    // Ids fall from 100 to 96 as the names go on, so "Delta" is 97 and the names with "Fuel" are
    // 100, 98 and 96, expected back in ascending order.
    for (std::uint32_t i = 0; i < 5; ++i)
        writer.AddBrandLabel({100 - i, 0, false, names[i]});
    TypBrandFile_t file(writer.Bytes());
    ASSERT_EQ(0, file.Open());
    std::uint32_t ids[8];
    std::uint32_t count = 0;
    // No sort work area has been set in wa.srt yet, and the search gives 1 without one.
    EXPECT_EQ(1, MDB_typ_find_brand_ids(&file.wa, "Delta", true, 8, ids, &count));

    MDB_srt_wa_tag_type srt{}; // no table open: byte order
    file.wa.srt = &srt;
    // mdb_seams gives access to a shared table, so a copy is kept to put back after the searches.
    const MDB_seams_type saved = mdb_seams();
    mdb_seams().substr_make_alphanum = TypBrandAlphanum;
    ASSERT_EQ(0, MDB_typ_find_brand_ids(&file.wa, "Delta", true, 8, ids, &count));
    EXPECT_EQ(1u, count);
    EXPECT_EQ(97u, ids[0]);
    EXPECT_EQ(3, MDB_typ_find_brand_ids(&file.wa, "Omega", true, 8, ids, &count));
    ASSERT_EQ(0, MDB_typ_find_brand_ids(&file.wa, "Fuel", false, 8, ids, &count));
    EXPECT_EQ((std::vector<std::uint32_t>{96, 98, 100}),
              std::vector<std::uint32_t>(ids, ids + count));
    // The hyphen drops out of "Alpha-Fuel", so the reduced label contains this text.
    ASSERT_EQ(0, MDB_typ_find_brand_ids(&file.wa, "AlphaFuel", false, 8, ids, &count));
    EXPECT_EQ(1u, count);
    EXPECT_EQ(2, MDB_typ_find_brand_ids(&file.wa, "Fuel", false, 2, ids, &count));
    mdb_seams() = saved;

    const std::uint32_t sorted[] = {96, 98, 100};
    EXPECT_EQ(1, MDB_typ_is_brand_in_array(98, sorted, 3));
    EXPECT_EQ(0, MDB_typ_is_brand_in_array(97, sorted, 3));
    EXPECT_EQ(0, MDB_typ_is_brand_in_array(96, sorted, 0));
}
