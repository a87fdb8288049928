#include "ODB/maps/odb_MapIds.h"
#include "ODB/routes/odb_Maneuver.h"

#include "ODB/core/tests/odb_TestDocument.h"

#include <gtest/gtest.h>

namespace
{
using namespace odb::test;
using Ext = odb::ExtFeatureId_t;

constexpr std::uint32_t gcNone = odb::MapIds_t::gcNone;

Ext ExtOfKind(std::uint8_t kind)
{
    return Ext(Ext::Bytes_t{kind, 2, 3, 4, 5, 6, 7, 8});
}

MDB_omap_id_type EngineId(std::uint8_t kind)
{
    return MDB_omap_id_type{{0x05, 0, 0, 0, 0x78, 0x56, 0x34, 0x12, kind, 1, 2, 3, 4, 5, 6, 7}};
}

bool SameIds(const odb::MapIds_t& a, const odb::MapIds_t& b)
{
    return a.Equals(b) && a.FeatureType() == b.FeatureType();
}

TEST(Maneuver, Bits)
{
    const odb::Maneuver_t jump(0x34);
    EXPECT_EQ(jump.Turn(), odb::Maneuver_t::TurnMapJump);
    EXPECT_TRUE(jump.IsMapJump());
    EXPECT_EQ(jump.MapJump(), 1);
    EXPECT_TRUE(odb::Maneuver_t(0xF5).IsMapJump());
    EXPECT_EQ(odb::Maneuver_t(0xF5).MapJump(), 7);

    const odb::Maneuver_t ramp(0xCA);
    EXPECT_EQ(ramp.Turn(), odb::Maneuver_t::TurnRamp);
    EXPECT_FALSE(ramp.IsMapJump());
    EXPECT_TRUE(ramp.RampIsLeft());
    EXPECT_TRUE(ramp.RampIsExit());
    EXPECT_FALSE(odb::Maneuver_t(0x8A).RampIsLeft());
    EXPECT_TRUE(odb::Maneuver_t(0x8A).RampIsExit());
}

TEST(Maneuver, StoredFromDataVersion110)
{
    EXPECT_EQ(Written(odb::Maneuver_t(0xCA), 109), Bytes_t{});
    EXPECT_EQ(Written(odb::Maneuver_t(0xCA), 110), Bytes_t{0xCA});
    odb::Maneuver_t read(0x34);
    ASSERT_TRUE(ReadWhole(read, {}, 109));
    EXPECT_EQ(read.Byte(), 0);
    read = odb::Maneuver_t(0x34);
    ASSERT_TRUE(ReadWhole(read, {0xCA}, 182));
    EXPECT_EQ(read.Byte(), 0xCA);
    read = odb::Maneuver_t(0x34);
    EXPECT_FALSE(ReadWhole(read, {}, 182));
    EXPECT_EQ(read.Byte(), 0x34);
}

TEST(ExtFeatureId, KindsOrderAndStream)
{
    EXPECT_EQ(Ext().Bytes(), (Ext::Bytes_t{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_TRUE(ExtOfKind(31).IsRouteNode());
    EXPECT_TRUE(ExtOfKind(33).IsRouteNode());
    EXPECT_FALSE(ExtOfKind(32).IsRouteNode());
    EXPECT_EQ(Ext(EngineId(31)), (Ext(Ext::Bytes_t{31, 1, 2, 3, 4, 5, 6, 7})));
    EXPECT_TRUE(ExtOfKind(1) < ExtOfKind(0x80));
    EXPECT_FALSE(ExtOfKind(0x80) < ExtOfKind(0x80));
    Ext cleared = ExtOfKind(1);
    cleared.Clear();
    EXPECT_EQ(cleared, Ext());

    bin::stringstream stream;
    ExtOfKind(13).Write(stream);
    EXPECT_EQ(stream.Buffer(), (Bytes_t{13, 2, 3, 4, 5, 6, 7, 8}));
    Ext read;
    read.Read(stream);
    EXPECT_EQ(read, ExtOfKind(13));

    bin::stringstream cut(Bytes_t{1, 2, 3, 4, 5, 6, 7});
    read.Read(cut);
    EXPECT_TRUE(cut.fail());
    EXPECT_EQ(read, ExtOfKind(13));
}

TEST(MapIds, Validity)
{
    const struct
    {
        std::uint32_t mapId;
        std::uint32_t linkId;
        std::uint32_t featureId;
        bool valid;
    } cases[] = {
        {0, 1, 2, false},
        {5, gcNone, gcNone, false},
        {5, gcNone, 7, true},
        {5, 7, gcNone, true},
        {5, 0, 0, true},
        {0, gcNone, gcNone, false},
        {5, 0xFFFF0000, 0x0000FFFF, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(odb::MapIds_t(1, 0, c.mapId, c.linkId, c.featureId, Ext()).IsValid(), c.valid)
            << c.mapId << " " << c.linkId << " " << c.featureId;
    EXPECT_FALSE(odb::MapIds_t().IsValid());
}

TEST(MapIds, EngineIdAndEquality)
{
    const odb::MapIds_t crossing(7, 2, 99, EngineId(15));
    EXPECT_EQ(crossing.MapId(), 5u);
    EXPECT_EQ(crossing.LinkId(), 0x12345678u);
    EXPECT_EQ(crossing.FeatureId(), 99u);
    EXPECT_EQ(crossing.ExtFeatureId(), Ext(EngineId(15)));
    EXPECT_TRUE(crossing.IsShapingPoint());
    EXPECT_EQ(odb::MapIds_t(7, 2, 99, EngineId(1)).LinkId(), 0x12345678u);
    EXPECT_EQ(odb::MapIds_t(7, 2, 99, EngineId(31)).LinkId(), gcNone);
    EXPECT_TRUE(odb::MapIds_t(7, 2, 99, EngineId(13)).IsShapingPoint());
    EXPECT_FALSE(odb::MapIds_t(7, 2, 99, EngineId(31)).IsShapingPoint());

    const odb::MapIds_t base(1, 2, 3, 4, 5, ExtOfKind(1));
    EXPECT_TRUE(base.Equals(odb::MapIds_t(9, 2, 3, 4, 5, ExtOfKind(1))));
    for (const odb::MapIds_t& other :
         {odb::MapIds_t(1, 9, 3, 4, 5, ExtOfKind(1)), odb::MapIds_t(1, 2, 9, 4, 5, ExtOfKind(1)),
          odb::MapIds_t(1, 2, 3, 9, 5, ExtOfKind(1)), odb::MapIds_t(1, 2, 3, 4, 9, ExtOfKind(1)),
          odb::MapIds_t(1, 2, 3, 4, 5, ExtOfKind(9))})
        EXPECT_FALSE(base.Equals(other));
}

TEST(MapIds, FormsByDataVersion)
{
    const odb::MapIds_t valid(0x0102, 3, 5, 6, 7, ExtOfKind(13));
    const Bytes_t body = LeBytes_t()
                             .U32(5)
                             .U32(7)
                             .Text(Raw(Bytes_t{13, 2, 3, 4, 5, 6, 7, 8}))
                             .U16(0x0102)
                             .U8(3)
                             .U32(6)
                             .Vector();
    const Bytes_t flagged = LeBytes_t().U8(1).Text(Raw(body)).Vector();
    const odb::MapIds_t invalid(0x0102, 3, 0, 6, 7, ExtOfKind(13));
    Bytes_t invalidBody = body;
    std::fill_n(invalidBody.begin(), 4, 0);

    const struct
    {
        odb::MapIds_t ids;
        std::uint16_t version;
        Bytes_t stored;
        odb::MapIds_t read;
    } cases[] = {
        {valid, 150, body, valid},
        {valid, 154, flagged, valid},
        {invalid, 150, invalidBody, invalid},
        {invalid, 154, {0}, odb::MapIds_t()},
        {invalid, 182, {0}, odb::MapIds_t()},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(Written(c.ids, c.version), c.stored) << c.version;
        odb::MapIds_t read(9, 9, 9, 9, 9, ExtOfKind(9));
        ASSERT_TRUE(ReadWhole(read, c.stored, c.version)) << c.version;
        EXPECT_TRUE(SameIds(read, c.read)) << c.version;
    }

    const auto unchanged = [](const odb::MapIds_t& read) { return SameIds(read, odb::MapIds_t()); };
    ExpectCutBodiesFail<odb::MapIds_t>(valid, odb::MapIds_t(), 182, unchanged);
    ExpectCutBodiesFail<odb::MapIds_t>(valid, odb::MapIds_t(), 150, unchanged);
}
} // namespace
