/*
 * Feeds hand-built bodies to the current and the old marine metadata classes and checks their
 * answers, the bytes they write back and what a failed stream does to them. A current body is a
 * 32-bit flag word, two resolution bytes, a counted list of isobaths and a counted list of DEM
 * layers. An old body is three 16-bit words followed by the flag word.
 */
#include "TDB/tdb_DeepmarkMetaData.h"

#include "TST/tst_LeBytes.h"

#include "BIN/bin_stringstream.h"

#include <gtest/gtest.h>

namespace
{
std::vector<unsigned char> MetaBytes(const tst::LeBytes_t& bytes)
{
    return std::vector<unsigned char>(bytes.Str().begin(), bytes.Str().end());
}

TEST(DeepmarkMetaData, TheSmallestCurrentBodyIsSevenBytes)
{
    // Four bytes of flags, the two resolutions and two zero counts; both lists may be empty, but
    // their counts are still stored.
    const tst::LeBytes_t body = tst::LeBytes_t().U32(0x10).U8(2).U8(9).U8(0).U8(0);
    tdb::DeepmarkMetaData_t metaData;
    bin::stringstream in(MetaBytes(body));
    metaData.Read(in);
    EXPECT_FALSE(in.fail());
    EXPECT_EQ(metaData.MinResolution(), 2);
    EXPECT_EQ(metaData.MaxResolution(), 9);
    EXPECT_TRUE(metaData.DynamicIsobaths().empty());
    EXPECT_TRUE(metaData.DemLayers().empty());
    bin::stringstream out;
    metaData.Write(out);
    EXPECT_EQ(out.str(), body.Str());
}

TEST(DeepmarkMetaData, IsobathsKeepTheFirstEntryOfAKeyInUnsignedKeyOrder)
{
    tst::LeBytes_t body;
    body.U32(0).U8(0).U8(0).U8(4);
    // Key 300 occurs twice, and the later pair 5, 6 is dropped. Key 65535 must come last; compared
    // as a signed 16-bit number it would be -1 and come first.
    body.U16(300).U8(1).U8(2).U16(10).U8(3).U8(4).U16(300).U8(5).U8(6).U16(65535).U8(7).U8(8);
    body.U8(2).U8(1).U32(100).U8(0).U32(50);
    tdb::DeepmarkMetaData_t metaData;
    bin::stringstream in(MetaBytes(body));
    metaData.Read(in);
    ASSERT_EQ(metaData.DynamicIsobaths().size(), 3u);
    EXPECT_EQ(metaData.DynamicIsobaths()[0].mKey, 10);
    EXPECT_EQ(metaData.DynamicIsobaths()[1].mKey, 300);
    EXPECT_EQ(metaData.DynamicIsobaths()[1].mFirstByte, 1);
    EXPECT_EQ(metaData.DynamicIsobaths()[2].mKey, 65535);
    ASSERT_EQ(metaData.DemLayers().size(), 2u);
    EXPECT_EQ(metaData.DemLayers()[1].mValue, 50u) << "stored order";

    bin::stringstream out;
    metaData.Write(out);
    // Offset 6 lies behind the four flag bytes and the two resolutions. The body read had the
    // count 4, but three isobaths were kept, so writing can give fewer bytes than were read.
    EXPECT_EQ(out.Buffer()[6], 3) << "the count of the entries kept";
    const auto clone = metaData.Clone();
    EXPECT_TRUE(clone->IsDeepmarkMetaData());
    EXPECT_EQ(clone->DynamicIsobaths().size(), 3u);
    // The clone owns its lists: it still has its layers after the source is cleared.
    metaData.Clear();
    EXPECT_TRUE(metaData.DynamicIsobaths().empty());
    EXPECT_EQ(clone->DemLayers().size(), 2u);
}

TEST(DeepmarkMetaData, FeatureTestsFollowTheirFlagBits)
{
    const auto current = [](std::uint32_t flags)
    {
        tdb::DeepmarkMetaData_t metaData;
        // The four filler bytes stand for the resolutions and the two counts that follow the flag
        // word.
        bin::stringstream in(MetaBytes(tst::LeBytes_t().U32(flags).Fill(4)));
        metaData.Read(in);
        return metaData;
    };
    // 0xE3F sets bits 0 to 5 and 9 to 11, nine bits for the nine questions below. 0x1C0 sets just
    // the bits 6 to 8 between them, which must turn on none.
    for (const auto& [flags, expected] : {std::pair{0xE3Fu, true}, std::pair{0x1C0u, false}})
    {
        const tdb::DeepmarkMetaData_t metaData = current(flags);
        for (bool test :
             {metaData.HasMapsetFullCoverage(), metaData.HasSatelliteImagery(), metaData.HasDem(),
              metaData.HasAutoguidance(), metaData.HasFishingContour(),
              metaData.HasValueAddedInfo(), metaData.HasAdvancedTextAttributes(),
              metaData.HasMixedScaleImagery(), metaData.HasDynamicIsobaths()})
            EXPECT_EQ(test, expected) << std::hex << flags;
    }
    // Bit 4 alone answers for the fishing contour and must not turn on DEM.
    EXPECT_TRUE(current(0x10).HasFishingContour());
    EXPECT_FALSE(current(0x10).HasDem());
}

TEST(OldDeepmarkMetaData, KeepsItsWordsAndAnswersNoNewerFeature)
{
    // The same flags 0xE3F turn on all nine answers in the current class; here the three newer
    // features stay false whatever the flag word says.
    const tst::LeBytes_t body = tst::LeBytes_t().U16(1).U16(0xFFFF).U16(3).U32(0xE3F);
    tdb::OldDeepmarkMetaData_t metaData;
    bin::stringstream in(MetaBytes(body));
    metaData.Read(in);
    EXPECT_FALSE(in.fail());
    EXPECT_TRUE(metaData.HasMapsetFullCoverage());
    EXPECT_FALSE(metaData.HasDynamicIsobaths());
    EXPECT_FALSE(metaData.HasAdvancedTextAttributes());
    EXPECT_FALSE(metaData.HasMixedScaleImagery());
    EXPECT_TRUE(metaData.IsOldDeepmarkMetaData());
    EXPECT_FALSE(metaData.IsDeepmarkMetaData());
    bin::stringstream out;
    metaData.Clone()->Write(out);
    EXPECT_EQ(out.str(), body.Str());
}

TEST(DeepmarkMetaData, AFailedStreamLeavesAFreshObjectUnchangedAndACutBodyFails)
{
    bin::stringstream failed(MetaBytes(tst::LeBytes_t().U32(0xFFFFFFFF).Fill(4)));
    // The bytes themselves are complete, so it is the state set beforehand that must stop both
    // readers; otherwise the flags would become 0xFFFFFFFF.
    failed.setstate(bin::ios::gcFail);
    tdb::DeepmarkMetaData_t metaData;
    metaData.Read(failed);
    EXPECT_EQ(metaData.FeatureFlags(), 0u);
    tdb::OldDeepmarkMetaData_t old;
    old.Read(failed);
    EXPECT_EQ(old.FeatureFlags(), 0u);

    // The count promises three isobaths, but only one key follows. The shortage shows in the
    // stream's state and not as an exception, so a caller has to check it after reading.
    bin::stringstream cut(MetaBytes(tst::LeBytes_t().U32(1).U8(0).U8(0).U8(3).U16(5)));
    metaData.Read(cut);
    EXPECT_TRUE(cut.fail());
}
} // namespace
