/*
 * Runs the marine point decoders and the light sector and flash iterators on small hand-built byte
 * strings. Each test places its bytes at offset 0 of an in-memory RGN file, hands a decoder the
 * lead byte and the end of the field, and checks what lands in the info record. For lights and
 * buoys that record then feeds the first/next iterators, so a decode has to come before a walk.
 * Status 0 means success, 3 the normal end of a list, and 1 a refused field or a failed read.
 * Forms that the small decoders and the buoy decoder do not support still return 0 but set the
 * class to 1.
 */
#include "UNT/MDB/tile/mdb_Marine.h"

#include "UNT/MDB/core/tests/mdb_OpenedTile.h"

#include "mapwriter/mdbw_LocalFields.h"
#include "mapwriter/mdbw_Marine.h"
#include "mapwriter/mdbw_TileHost.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <new>
#include <utility>
#include <vector>

namespace
{
// A work area whose RGN file is the given bytes.
class MarineArea_t
{
public:
    explicit MarineArea_t(mdbw::Bytes_t bytes)
        : mBytes(std::move(bytes)),
          mWa(static_cast<MDB_work_area_tag_type*>(::operator new(sizeof(MDB_work_area_tag_type))))
    {
        // The memory comes from a plain operator new, so no constructor has run; the work area has
        // to be created before its RGN file is set.
        MDB_create_work_area(mWa);
        // The file is opened on the buffer of mBytes, which is a member and so outlives the
        // destructor body that closes the file.
        mWa->rgn.rgn_file =
            mdbw::OpenMemoryFile(mBytes.data(), static_cast<std::uint32_t>(mBytes.size()), 4096);
    }
    ~MarineArea_t()
    {
        // The file handle lives inside the work area, so it is closed before the area is
        // destroyed. The memory is then released with the plain operator delete that matches the
        // constructor's operator new.
        mdb_fclose(&mWa->rgn.rgn_file);
        MDB_destroy_work_area(mWa);
        ::operator delete(mWa);
    }
    // A copy would hold the same mWa, and both destructors would close its file and free it.
    MarineArea_t(const MarineArea_t&) = delete;
    MarineArea_t& operator=(const MarineArea_t&) = delete;
    MDB_work_area_tag_type* Wa() { return mWa; }
    // With the field at offset 0, the size is also the end offset that the decoders take.
    std::uint32_t Size() const { return static_cast<std::uint32_t>(mBytes.size()); }

private:
    mdbw::Bytes_t mBytes;
    MDB_work_area_tag_type* mWa;
};

using MarineSectors_t = std::vector<std::vector<int>>;
using MarineFlashes_t = std::vector<std::pair<int, int>>;

// Collects each sector as start, end, colour, extra and hands the status that stopped the walk
// back through end. If the first call fails, the result is empty and end holds that call's status.
MarineSectors_t MarineAllSectors(MDB_work_area_tag_type* wa, const MDB_aux_info_tag_type& info,
                                 int* end)
{
    MarineSectors_t out;
    MDB_light_sctr_sws_type state;
    MDB_light_sctr_type s;
    int status = MDB_get_1st_light_sctr(wa, &info, &state, &s);
    // The cap of 40 turns an iterator that does not finish into a failed comparison instead of a
    // hang; end is then 0 if the last call still succeeded. The next call gets only the state, not
    // the info, so the first call has to fill the state.
    for (; status == 0 && out.size() < 40; status = MDB_get_nxt_light_sctr(wa, &state, &s))
        out.push_back({s.start, s.end, s.colour, s.extra});
    *end = status;
    return out;
}

// The counterpart of MarineAllSectors for on/off pairs, with the same cap and the same meaning of
// end.
MarineFlashes_t MarineAllFlashes(MDB_work_area_tag_type* wa, const MDB_aux_info_tag_type& info,
                                 int* end)
{
    MarineFlashes_t out;
    MDB_light_flash_sws_type state;
    MDB_light_flash_type f;
    int status = MDB_get_1st_light_flash(wa, &info, &state, &f);
    for (; status == 0 && out.size() < 40; status = MDB_get_nxt_light_flash(wa, &state, &f))
        out.emplace_back(f.on, f.off);
    *end = status;
    return out;
}

TEST(Marine, SmallDecodersFollowTheirFormsAndRefuseTheOthers)
{
    using Decoder_t = int (*)(MDB_work_area_tag_type*, std::uint32_t, std::uint8_t, std::uint32_t,
                              MDB_aux_info_tag_type*);
    struct Case_t
    {
        const char* name;
        Decoder_t decoder;
        std::uint8_t b;
        mdbw::Bytes_t data;
        std::uint8_t cls; // after decoding (class 2 set before)
        // The order of the values depends on the decoder; the chain of comparisons in the loop
        // below builds the matching list.
        std::vector<std::int64_t> values;
    };
    const auto depth = [](const MDB_aux_info_tag_type& i)
    {
        return std::vector<std::int64_t>{i.depth.unit, i.depth.range_code, i.depth.value,
                                         i.depth.second};
    };
    // Multi-byte values are little-endian, and short forms take their high bits from b. For 0x9D
    // with data 0x10, the low three bits of b give 5, so the value is 0x510, and bits 3-4 give
    // unit 3. For chart id 0x83 with 0x44, the result is 0x344. The danger code is the low three
    // bits of b: 0x2B gives 3 and leaves 5 as the depth kind, while 7 in 0x1F means that the code
    // is read from the data, where 0x1C gives 4.
    const Case_t cases[] = {
        {"depth inline, metres by bit 6", mdb_get_depth_height_data, 0x45, {}, 2, {2, 0, 5, 0}},
        {"depth one byte", mdb_get_depth_height_data, 0x9D, {0x10}, 2, {3, 0, 0x510, 0}},
        {"depth -1", mdb_get_depth_height_data, 0x03, {0xFF, 0xFF}, 2, {0, 0, -1, 0}},
        {"depth range of two bytes",
         mdb_get_depth_height_data,
         0x0F,
         {0x21, 0x43},
         13,
         {1, 0, 0x121, 0x143}},
        {"depth range of two-byte values",
         mdb_get_depth_height_data,
         0x04,
         {1, 2, 3, 4},
         13,
         {0, 2, 0x201, 0x403}},
        {"chart id inline", mdb_get_chart_id_data, 0x7F, {}, 2, {0x7F}},
        {"chart id one byte", mdb_get_chart_id_data, 0x83, {0x44}, 2, {0x344}},
        {"chart id too long", mdb_get_chart_id_data, 0x83, {1, 2}, 1, {0}},
        {"colour inline", mdb_get_color_linestyle_data, 0x35, {}, 2, {5, 3, 0}},
        {"colour with style byte", mdb_get_color_linestyle_data, 0x85, {0x1E}, 2, {5, 6, 3}},
        {"danger inline", mdb_get_isolated_danger_data, 0x2B, {}, 2, {3, 5, 0, 0, 0}},
        {"danger 7 takes its code from the data",
         mdb_get_isolated_danger_data,
         0x1F,
         {0x1C, 0x34, 0x12},
         2,
         {4, 5, 3, 0x1234, 3}},
        {"danger too long", mdb_get_isolated_danger_data, 0x01, {1, 2, 3, 4}, 1, {1, 0, 0, 0, 0}},
    };
    for (const Case_t& c : cases)
    {
        SCOPED_TRACE(c.name);
        MarineArea_t area(c.data);
        MDB_aux_info_tag_type info = {};
        // A class set beforehand shows what the decoder does with it: plain forms keep 2, depth
        // ranges change it to 13 and unsupported lengths to 1.
        info.cls = 2;
        ASSERT_EQ(c.decoder(area.Wa(), 0, c.b, area.Size(), &info), 0);
        EXPECT_EQ(info.cls, c.cls);
        // The field end is recorded even when the form is refused with class 1.
        EXPECT_EQ(info.field_end, area.Size());
        std::vector<std::int64_t> values;
        if (c.decoder == mdb_get_depth_height_data)
            values = depth(info);
        else if (c.decoder == mdb_get_chart_id_data)
            values = {info.chart.value};
        else if (c.decoder == mdb_get_color_linestyle_data)
            values = {info.color.colour, info.color.line_style, info.color.third};
        else
            values = {info.danger.danger, info.danger.depth_kind, info.danger.unit,
                      info.danger.depth, info.danger.second_code};
        EXPECT_EQ(values, c.values);
    }
}

TEST(Marine, RoutesStayInsideTheirField)
{
    struct Case_t
    {
        const char* name;
        bool recommended;
        bool variable;
        std::uint8_t b;
        mdbw::Bytes_t data;
        int status;
        std::vector<std::int64_t> values; // route value, or kind, bearing, distance, width,
                                          // class, subclass
    };
    // In recommended routes the low two bits of b are the kind. For 0xA9 that is 1, and the next
    // two bits, 2, go above data byte 0x0E to make bearing 0x20E. Bit 5 announces a two-byte
    // width, here 0x10 0x00 for 16. The last case, 0xA0, sets the same bit but has only one byte
    // left after the bearing, so it gives 1. Both non-variable forms that succeed expect class 8
    // and subclass 0.
    const Case_t cases[] = {
        {"route of three bytes", false, false, 0xC0, {1, 2, 3}, 0, {0x030201}},
        {"route of four bytes in the variable form",
         false,
         true,
         0xE0,
         {1, 2, 3, 4},
         0,
         {0x04030201}},
        {"recommended with a width",
         true,
         false,
         0xA9,
         {0x0E, 0x10, 0x00},
         0,
         {1, 0x20E, 0, 16, 8, 0}},
        {"recommended with a two-byte distance",
         true,
         false,
         0xC2,
         {0x10, 0x0B, 0x01},
         0,
         {2, 0x10, 5 + 256, 0, 8, 0}},
        {"recommended, variable, all parts",
         true,
         true,
         0xE1,
         {0x05, 0x07, 0x08, 0x30, 0, 0x93},
         0,
         {1, 5, 4, 0x30, 3, 1}},
        {"width announced but cut short", true, false, 0xA0, {0x0E, 0x10}, 1, {}},
    };
    for (const Case_t& c : cases)
    {
        SCOPED_TRACE(c.name);
        MarineArea_t area(c.data);
        MDB_aux_info_tag_type info = {};
        const auto decoder = c.recommended ? mdb_get_rcmnd_route_data : mdb_get_marine_route_data;
        ASSERT_EQ(decoder(area.Wa(), 0, c.b, area.Size(), c.variable, &info), c.status);
        // After a refusal the contents of info are not checked.
        if (c.status != 0)
            continue;
        if (!c.recommended)
        {
            EXPECT_EQ(std::vector<std::int64_t>{info.route.value}, c.values);
            continue;
        }
        const MDB_rcmnd_route_data_type& r = info.rcmnd_route;
        EXPECT_EQ(
            (std::vector<std::int64_t>{r.kind, r.bearing, r.distance, r.width, r.cls, r.subclass}),
            c.values);
    }
}

// A light class field's data: light code 5 with the given control bits, no values.
mdbw::Bytes_t MarineLight(std::uint16_t control, const mdbw::Bytes_t& rest)
{
    // The control bits are ORed into the word that holds the code, so they must not overlap the 5.
    // The word and the zero byte take three bytes, so rest starts at offset 3.
    return mdbw::Concat({mdbw::Le16(5u | control), {0x00}, rest});
}

TEST(Marine, LightSectorsCloseTheCircle)
{
    // No sector list: one sector 0-3600 with the light's colour and range.
    {
        // Byte 0x4A carries both values of the light: the top three bits give colour 2 and the low
        // nibble gives range 10.
        MarineArea_t area(MarineLight(0, {0x4A}));
        MDB_aux_info_tag_type info = {};
        ASSERT_EQ(mdb_get_marine_light_data(area.Wa(), 0, 0x01, area.Size(), &info), 0);
        EXPECT_EQ(info.cls, 7);
        EXPECT_EQ(info.light.code, 5);
        EXPECT_EQ(info.light.set, 1);
        int end = 0;
        EXPECT_EQ(MarineAllSectors(area.Wa(), info, &end), (MarineSectors_t{{0, 3600, 2, 10}}));
        EXPECT_EQ(end, 3);
    }
    // Boundaries 0 (red) and 1200 (green, last): 0-1200 red, then 1200-0 green.
    {
        MarineArea_t area(MarineLight(0x800, mdbw::Concat({mdbw::RawSector(0, 1, false, 7),
                                                           mdbw::RawSector(1200, 3, true, 9)})));
        MDB_aux_info_tag_type info = {};
        ASSERT_EQ(mdb_get_marine_light_data(area.Wa(), 0, 0x00, area.Size(), &info), 0);
        // The list starts right after the three bytes that MarineLight puts in front.
        EXPECT_EQ(info.light.sector_pos, 3u);
        int end = 0;
        // An entry stores only where its sector starts. The end is the next entry's start, and the
        // last sector ends at the first entry's start, so two boundaries give two sectors.
        EXPECT_EQ(MarineAllSectors(area.Wa(), info, &end),
                  (MarineSectors_t{{0, 1200, 1, 7}, {1200, 0, 3, 9}}));
        EXPECT_EQ(end, 3);
    }
    // A colour table overrides the sectors' colours, two to a byte, low nibble first.
    {
        MarineArea_t area(MarineLight(0x8800, mdbw::Concat({mdbw::RawSector(100, 0, false),
                                                            mdbw::RawSector(200, 0, true),
                                                            {0x01, 0x54}})));
        MDB_aux_info_tag_type info = {};
        ASSERT_EQ(mdb_get_marine_light_data(area.Wa(), 0, 0x00, area.Size(), &info), 0);
        // The raw entries have colour 0, so 4 and 5 can only come from the table: they are the low
        // and the high nibble of 0x54.
        int end = 0;
        EXPECT_EQ(MarineAllSectors(area.Wa(), info, &end),
                  (MarineSectors_t{{100, 200, 4, 0}, {200, 100, 5, 0}}));
    }
    // A sector list without its last entry inside the field: the decoder refuses it, and an
    // iterator over a light whose field was cut stops with the read failure.
    {
        MarineArea_t area(MarineLight(
            0x800, mdbw::Concat({mdbw::RawSector(0, 0, false), mdbw::RawSector(10, 0, false)})));
        MDB_aux_info_tag_type info = {};
        EXPECT_EQ(mdb_get_marine_light_data(area.Wa(), 0, 0x00, area.Size(), &info), 1);
        // A successful decode leaves class 7. Setting it by hand lets the iterator run on the list
        // position that the decoder stored before it failed.
        info.cls = 7;
        int end = 0;
        // The first sector is complete, since the second boundary ends it. The second needs a
        // further entry, and the file stops there, so the walk ends with 1 instead of 3.
        EXPECT_EQ(MarineAllSectors(area.Wa(), info, &end).size(), 1u);
        EXPECT_EQ(end, 1);
    }
}

TEST(Marine, FlashPhasesRepeatTheirValues)
{
    struct Case_t
    {
        const char* name;
        std::uint8_t count;
        mdbw::Bytes_t phases;
        MarineFlashes_t flashes;
    };
    // The top two bits of a phase byte plus one give the number of entries it covers, and the low
    // six bits give the value; 63 there adds the next byte. So 0x7F 0x05 is 63 + 5 = 68 for two
    // entries. On and off values repeat independently: 0xC2 covers all four on values, while 0x41
    // and 0x42 cover two off values each.
    const Case_t cases[] = {
        {"0x7F 0x05 is 68 for two entries", 2, {0x7F, 0x05, 0x03, 0x04}, {{68, 3}, {68, 4}}},
        {"0xC2 is 2 four times", 4, {0xC2, 0x41, 0x42}, {{2, 1}, {2, 1}, {2, 2}, {2, 2}}},
    };
    for (const Case_t& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The colour and range byte, then the flash count with its data.
        MarineArea_t area(MarineLight(
            0x100, mdbw::Concat({{0x4A, static_cast<std::uint8_t>(0x80 | c.count)}, c.phases})));
        MDB_aux_info_tag_type info = {};
        ASSERT_EQ(mdb_get_marine_light_data(area.Wa(), 0, 0x00, area.Size(), &info), 0);
        EXPECT_EQ(info.light.flash_count, c.count);
        int end = 0;
        EXPECT_EQ(MarineAllFlashes(area.Wa(), info, &end), c.flashes);
        EXPECT_EQ(end, 3);
    }
    // A flash count beyond the field: the decoder refuses it.
    MarineArea_t cut(MarineLight(0x100, {0x4A, 0x85, 0x01, 0x02}));
    // The count byte 0x85 announces five flashes, but 0x01 and 0x02 stand for one value each.
    MDB_aux_info_tag_type info = {};
    EXPECT_EQ(mdb_get_marine_light_data(cut.Wa(), 0, 0x00, cut.Size(), &info), 1);
}

TEST(Marine, BuoysTakeLabelsColoursAndFlashes)
{
    // b 0xE3: set, label 1; w: code 9, pattern 3 (bits 6-8), flashes (bit 9).
    MarineArea_t area(mdbw::Concat({mdbw::Le16(9u | 3u << 6 | 1u << 9),
                                    {0x21, 0x43, 0x05},
                                    {0xC2, 0x34},
                                    {0x81},
                                    mdbw::Phase(70),
                                    mdbw::Phase(1)}));
    MDB_aux_info_tag_type info = {};
    ASSERT_EQ(mdb_get_marine_buoy_data(area.Wa(), 0, 0xE3, area.Size(), &info), 0);
    EXPECT_EQ(info.cls, 8);
    const MDB_marine_buoy_data_type& b = info.buoy;
    EXPECT_EQ(b.code, 9);
    EXPECT_EQ(b.pattern, 3);
    EXPECT_EQ(b.set, 1);
    // The label is three bytes, lowest first. A label that is not present reads as 0xFFFFFFFF, as
    // the second one does here.
    EXPECT_EQ(b.labels[0], 0x054321u);
    EXPECT_EQ(b.labels[1], 0xFFFFFFFFu);
    EXPECT_EQ(b.colour_count, 2);
    EXPECT_EQ(b.extra, 0x134);
    int end = 0;
    // An on value of 70 is too large for the six bits of one phase byte, so this also covers the
    // extended form, 63 + 7.
    EXPECT_EQ(MarineAllFlashes(area.Wa(), info, &end), (MarineFlashes_t{{70, 1}}));
    // Inline and unsupported forms.
    MarineArea_t none({});
    // The info still holds the first buoy, so the inline form has to replace code 9. The new code
    // is b without its lowest bit: 0x15 >> 1 = 10.
    ASSERT_EQ(mdb_get_marine_buoy_data(none.Wa(), 0, 0x15, 0, &info), 0);
    EXPECT_EQ(info.buoy.code, 10);
    // An inline buoy has no flash list; the answer is 1, not the 3 that ends a walk.
    EXPECT_EQ(MDB_get_1st_light_flash(none.Wa(), &info, nullptr, nullptr), 1);
    ASSERT_EQ(mdb_get_marine_buoy_data(none.Wa(), 0, 0x90, 0, &info), 0);
    EXPECT_EQ(info.cls, 1);
}

TEST(Marine, ClassFieldsReachTheMarineDecoders)
{
    // A light as the class field of point type 0x101, then a byte that is not the field's.
    const mdbw::Bytes_t light = MarineLight(0x800, mdbw::RawSector(450, 2, true, 3));
    // The extra 0xEE makes the field end differ from the file end, so a decoder that ran on to the
    // end of the file would fail the two offset checks.
    MarineArea_t area(mdbw::Concat({mdbw::ClassField(0x00, light), {0xEE}}));
    MDB_aux_info_tag_type info = {};
    std::uint32_t offset = 0;
    ASSERT_EQ(mdb_get_class_flds(area.Wa(), 18, 0x101, 0, &offset, &info), 0);
    // The offset moves from 0 to the first byte after the field, where the next field would be
    // read.
    EXPECT_EQ(offset, area.Size() - 1);
    EXPECT_EQ(info.field_end, area.Size() - 1);
    // A single boundary is both start and end of its sector, which differs from the 0-3600
    // reported for a light without a list.
    int end = 0;
    // One raw entry with the last flag: the circle from 450 back to 450.
    EXPECT_EQ(MarineAllSectors(area.Wa(), info, &end), (MarineSectors_t{{450, 450, 2, 3}}));
}
} // namespace
