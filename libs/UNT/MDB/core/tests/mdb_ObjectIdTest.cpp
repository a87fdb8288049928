#include "UNT/MDB/core/mdb_ObjectId.h"

#include "UNT/MDB/core/mdb_Status.h"
#include "UNT/MDB/core/mdb_WorkArea.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <new>

namespace
{
std::array<std::uint8_t, 16> OidTestBytes(const MDB_omap_id_type& id)
{
    std::array<std::uint8_t, 16> bytes{};
    std::memcpy(bytes.data(), id.bytes, 16);
    return bytes;
}

MDB_bld_omap_id_input_type OidTestInput()
{
    MDB_bld_omap_id_input_type input;
    std::memset(&input, 0, sizeof input);
    input.map_id = 0x01020304;
    return input;
}
} // namespace

TEST(EngineObjectIds, ObjectAndPositionKindsPackToTheStoredLayout)
{
    MDB_bld_omap_id_input_type input = OidTestInput();
    input.obj.object_index = 0x0A0B0C0D;
    MDB_omap_id_type id;
    ASSERT_EQ(MDB_STATUS_SUCCESS, MDB_bld_omap_id(5, &id, &input));
    EXPECT_EQ((std::array<std::uint8_t, 16>{4, 3, 2, 1, 0x0D, 0x0C, 0x0B, 0x0A, 5}),
              OidTestBytes(id));

    // Positions keep their top 24 bits: the low half of word 3 and byte 9 for the latitude.
    input.obj.lat = 0x12345678;
    input.obj.lon = -0x789ABCDF;
    ASSERT_EQ(MDB_STATUS_SUCCESS, MDB_bld_omap_id(3, &id, &input));
    EXPECT_EQ((std::array<std::uint8_t, 16>{4, 3, 2, 1, 0x0D, 0x0C, 0x0B, 0x0A, 3, 0x12, 0x87, 0,
                                            0x56, 0x34, 0x43, 0x65}),
              OidTestBytes(id));
    MDB_bld_omap_id_input_type out;
    ASSERT_EQ(MDB_STATUS_SUCCESS, MDB_extract_omap_id(&out, &id));
    EXPECT_EQ(0x01020304u, out.map_id);
    EXPECT_EQ(0x12345600, out.obj.lat);
    EXPECT_EQ(static_cast<std::int32_t>(0x87654300u), out.obj.lon);
    EXPECT_EQ(0x0A0B0C0D, out.obj.object_index);

    // Kind 30 is stored as 15; only the level's low 4 bits are kept.
    input.obj.level = 0xA7;
    ASSERT_EQ(MDB_STATUS_SUCCESS, MDB_bld_omap_id(30, &id, &input));
    EXPECT_EQ(15, id.bytes[8]);
    EXPECT_EQ(0x07, id.bytes[11]);
    ASSERT_EQ(MDB_STATUS_SUCCESS, MDB_extract_omap_id(&out, &id));
    EXPECT_EQ(7, out.obj.level);
    EXPECT_EQ(nullptr, out.obj.work_area);

    // A map without road data adds its resolution level; one with roads does not.
    auto* map =
        static_cast<MDB_work_area_tag_type*>(::operator new(sizeof(MDB_work_area_tag_type)));
    MDB_create_work_area(map);
    map->search.rsltn_level = 3;
    input.obj.work_area = map;
    ASSERT_EQ(MDB_STATUS_SUCCESS, MDB_bld_omap_id(15, &id, &input));
    EXPECT_EQ(0x37, id.bytes[11]);
    ASSERT_EQ(MDB_STATUS_SUCCESS, MDB_extract_omap_id(&out, &id));
    EXPECT_EQ(7, out.obj.level);
    EXPECT_EQ(0x30, out.obj.level_high);
    map->net.value67_size = 4;
    ASSERT_EQ(MDB_STATUS_SUCCESS, MDB_bld_omap_id(15, &id, &input));
    EXPECT_EQ(0x07, id.bytes[11]);
    MDB_destroy_work_area(map);
    ::operator delete(map);
}

TEST(EngineObjectIds, BitFieldKindsRoundTrip)
{
    MDB_omap_id_type id;
    MDB_bld_omap_id_input_type out;

    MDB_bld_omap_id_input_type k1 = OidTestInput();
    k1.k1 = {{0, 0}, 0x1ABCDEF, 0x15, 6, 1, 1, 0xBEEF, {0, 0}, 0xFEDCBA9, 1};
    ASSERT_EQ(MDB_STATUS_SUCCESS, MDB_bld_omap_id(1, &id, &k1));
    ASSERT_EQ(MDB_STATUS_SUCCESS, MDB_extract_omap_id(&out, &id));
    EXPECT_EQ(0x1ABCDEF, out.k1.p);
    EXPECT_EQ(0x15, out.k1.q);
    EXPECT_EQ(6, out.k1.r);
    EXPECT_EQ(1, out.k1.s);
    EXPECT_EQ(1, out.k1.t);
    EXPECT_EQ(0xBEEF, out.k1.value);
    EXPECT_EQ(0xFEDCBA9u, out.k1.u);
    EXPECT_EQ(1, out.k1.flag);

    // Kind 33: rounded positions, g1 in the map id's top bits, f8 with f10 and f11.
    MDB_bld_omap_id_input_type k33 = OidTestInput();
    k33.k31.p = 0x2ABCDE;
    k33.k31.x = 0x12345680; // rounds up
    k33.k31.y = -0x1000;
    k33.k31.v = -1;
    k33.k31.q = 0x99;
    k33.k31.f[2] = k33.k31.f[5] = k33.k31.f[8] = k33.k31.f[10] = k33.k31.f[11] = 1;
    k33.k31.g1 = 0xC;
    ASSERT_EQ(MDB_STATUS_SUCCESS, MDB_bld_omap_id(33, &id, &k33));
    ASSERT_EQ(MDB_STATUS_SUCCESS, MDB_extract_omap_id(&out, &id));
    EXPECT_EQ(0x01020304u, out.map_id);
    EXPECT_EQ(0xCu, out.k31.g1);
    EXPECT_EQ(0x2ABCDEu, out.k31.p);
    EXPECT_EQ(0x12345700, out.k31.x);
    EXPECT_EQ(-0x1000, out.k31.y);
    EXPECT_EQ(-1, out.k31.v);
    EXPECT_EQ(0x99, out.k31.q);
    const std::array<std::uint8_t, 12> flags{0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 1, 1};
    for (std::size_t f = 1; f < flags.size(); ++f)
        EXPECT_EQ(flags[f], out.k31.f[f]) << "f" << f;

    // Kind 31 with V: V's 24 bits come back, f9 without f8 sets bits 27 and 31.
    MDB_bld_omap_id_input_type k31 = OidTestInput();
    k31.k31.v = 0xABCDEF;
    k31.k31.f[1] = k31.k31.f[9] = 1;
    k31.k31.g1 = 0xF; // dropped: f9 is set
    ASSERT_EQ(MDB_STATUS_SUCCESS, MDB_bld_omap_id(31, &id, &k31));
    ASSERT_EQ(MDB_STATUS_SUCCESS, MDB_extract_omap_id(&out, &id));
    EXPECT_EQ(0xABCDEF, out.k31.v);
    EXPECT_EQ(0xFFFFFF, out.k31.y);
    EXPECT_EQ(0u, out.k31.g1);
    EXPECT_EQ(1, out.k31.f[1]);
    EXPECT_EQ(1, out.k31.f[8]);
    EXPECT_EQ(1, out.k31.f[9]);

    MDB_bld_omap_id_input_type k43 = OidTestInput();
    k43.k43 = {0x1FFFFF, 0xABCDEF, 0x1F, 5, 1, 0, 0x123456};
    ASSERT_EQ(MDB_STATUS_SUCCESS, MDB_bld_omap_id(43, &id, &k43));
    ASSERT_EQ(MDB_STATUS_SUCCESS, MDB_extract_omap_id(&out, &id));
    EXPECT_EQ(0x1FFFFFu, out.k43.p);
    EXPECT_EQ(0xABCDEF, out.k43.m);
    EXPECT_EQ(0x1F, out.k43.b5);
    EXPECT_EQ(5, out.k43.b3);
    EXPECT_EQ(1, out.k43.b1);
    EXPECT_EQ(0x123456, out.k43.n);

    MDB_bld_omap_id_input_type k44 = OidTestInput();
    k44.k44 = {0x11223344, 0x55667788, {0, 0, 0, 0}, -2, 0x42};
    ASSERT_EQ(MDB_STATUS_SUCCESS, MDB_bld_omap_id(44, &id, &k44));
    ASSERT_EQ(MDB_STATUS_SUCCESS, MDB_extract_omap_id(&out, &id));
    EXPECT_EQ(0x11223300, out.k44.p);
    EXPECT_EQ(0x55667700, out.k44.m);
    EXPECT_EQ(-2, out.k44.n);
    EXPECT_EQ(0x42, out.k44.q);

    MDB_bld_omap_id_input_type k45 = OidTestInput();
    k45.k45 = {77, 4, {0, 0, 0}, -9, 0xB};
    ASSERT_EQ(MDB_STATUS_SUCCESS, MDB_bld_omap_id(45, &id, &k45));
    EXPECT_EQ(0xB4, id.bytes[9]);
    ASSERT_EQ(MDB_STATUS_SUCCESS, MDB_extract_omap_id(&out, &id));
    EXPECT_EQ(77u, out.k45.p);
    EXPECT_EQ(4, out.k45.k);
    EXPECT_EQ(0xB, out.k45.l);
    EXPECT_EQ(-9, out.k45.value);
}

TEST(EngineObjectIds, UnknownKindsAndKind23CannotBeUnpacked)
{
    MDB_bld_omap_id_input_type input = OidTestInput();
    input.k23 = {0xFFFFFF, {1, 2, 3}, 0, 5, 1, 1};
    MDB_omap_id_type id;
    ASSERT_EQ(MDB_STATUS_SUCCESS, MDB_bld_omap_id(23, &id, &input));
    EXPECT_EQ((std::array<std::uint8_t, 16>{4, 3, 2, 1, 0xFF, 0xFF, 0x7F, 0xC0, 23, 1, 2, 3, 5}),
              OidTestBytes(id));
    MDB_bld_omap_id_input_type out;
    std::memset(&out, 0x5A, sizeof out);
    EXPECT_EQ(MDB_STATUS_FAILURE, MDB_extract_omap_id(&out, &id));
    EXPECT_EQ(0u, out.map_id);

    EXPECT_EQ(MDB_STATUS_FAILURE, MDB_bld_omap_id(99, &id, &input));
    EXPECT_EQ((std::array<std::uint8_t, 16>{}), OidTestBytes(id));
    EXPECT_EQ(MDB_STATUS_FAILURE, MDB_extract_omap_id(&out, &id));
}
