/*
 * Pins the fixed tables and paths of the identifiers: which file types each data type has, the JNX
 * version names and the standard places on a device.
 */
#include "ODX/odx_Identifiers.h"

#include "ODX/odx_DeviceXfer.h"

#include <gtest/gtest.h>

namespace
{
using namespace odx;

TEST(KnownIdentifiers, HoldTwentySixDataTypesKeyedExactly)
{
    const KnownIdentifiers_t known = KnownIdentifiers();
    EXPECT_EQ(known.size(), 26U);
    // A missing key makes at() throw and so fails the test, while count() is used for the keys
    // that must be absent.
    EXPECT_EQ(known.at(L"PreProgrammedLaneAssist"), std::vector<std::wstring>{L"JCV"});
    // Keys are compared with their case, so the lower-case spelling finds nothing.
    EXPECT_EQ(known.count(L"gpsdata"), 0U);
    EXPECT_EQ(known.at(gcGPSData), (std::vector<std::wstring>{gcGPX, gcADM}));
    EXPECT_EQ(known.at(L"NMaps"), std::vector<std::wstring>{L"IMG"});
    const std::vector<std::wstring> maps = {L"IMG", L"IMG-Format1", L"IMG-Format2"};
    EXPECT_EQ(known.at(L"SupplementalMaps"), maps);
    EXPECT_EQ(known.at(L"PreProgrammedMaps"), maps);
    EXPECT_EQ(known.at(L"CustomPOI"), std::vector<std::wstring>{L"OPF0.0"});
    EXPECT_EQ(known.at(L"FitnessHistory"), std::vector<std::wstring>{gcSMX});
    EXPECT_TRUE(gcSMX.ends_with(L"/xmlschemas/StridemarkDatabase/v2"));
    // These identifiers exist as constants but have no entry in the table.
    for (const std::wstring& left : {gcBuiltinMaps, gcBaseMaps, gcFITCourses, gcASR, gcUIStats,
                                     gcSupplementalMaps1, gcPOIFeedback, gcSpeedCorrections})
        EXPECT_EQ(known.count(left), 0U);
}

TEST(JnxVersionTable, ListsVersionsThreeAndFour)
{
    const std::map<int, std::wstring> expected = {{3, L"JNX"}, {4, L"JNX 4"}};
    EXPECT_EQ(JnxVersionTable(), expected);
    // Asked a second time, the table must be the same and not have grown.
    EXPECT_EQ(JnxVersionTable(), expected);
}

TEST(DevicePaths, TheStandardMapFileNamesTheSameFileWithOrWithoutItsSlash)
{
    const DeviceXfer_t card(L"/media/CARD/", L"CARD");
    // The two spellings are compared as absolute paths on one volume, where a leading slash must
    // make no difference.
    EXPECT_EQ(card.AbsolutePath(StandardMapFilePath()), card.AbsolutePath(L"Orvelt/omapsupp.img"));
    // The folder is spelled gpx here and GPX in the file path below; both spellings are fixed.
    EXPECT_EQ(GpxFolderPath(), L"Orvelt/gpx");
    EXPECT_EQ(GpxPath(), L"Orvelt/GPX/userdata.gpx");
}
} // namespace
