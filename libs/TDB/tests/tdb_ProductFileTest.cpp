#include "TDB/tdb_Exception.h"
#include "TDB/tdb_Product.h"
#include "TDB/tdb_Region.h"

#include "tdb_TdbBuilder.h"

#include "WIN/tests/win_TestTree.h"

#include "BIN/bin_stringstream.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

namespace
{
using tdb::test::FullHeaderBody;
using tdb::test::HeaderBody;
using tdb::test::TdbBuilder;
using tdb::test::TileBody;

tdb::Product_t BundleProduct(const std::wstring& tdbPath = std::wstring())
{
    return tdb::Product_t(L"Bundle name", L"/maps/p/", L"/maps/b/", tdbPath, {}, {}, {}, false, 0,
                          tdb::eBundle, {}, false);
}

tdb::Product_t ReadTdb(const TdbBuilder& file, const std::wstring& tdbPath = std::wstring())
{
    tdb::Product_t product = BundleProduct(tdbPath);
    bin::stringstream in(file.Bytes());
    product.Read(in);
    return product;
}

// The text of the bad-installation exception the file raises, or "read" when it reads.
std::wstring BadProductText(const TdbBuilder& file, const std::wstring& tdbPath = std::wstring())
{
    try
    {
        ReadTdb(file, tdbPath);
    }
    catch (const tdb::BadProductInstallation_t& e)
    {
        return e.Reason();
    }
    return L"read";
}

TEST(ProductFile, AFullHeaderFillsEveryGroup)
{
    tst::LeBytes_t body = FullHeaderBody(0x00010002, "Product");
    body.U32(777).U8(1).U8(1).U8(1).U32(11).U32(0).U8(1).U32(800).U32(600).U16(9).U8(1);
    const tdb::Product_t product = ReadTdb(TdbBuilder().Record('P', body));

    EXPECT_EQ(product.mId, 0x00010002u);
    EXPECT_EQ(product.mHeaderId, 0x00010002u);
    EXPECT_EQ(product.mFormatVersion, 300);
    EXPECT_EQ(product.mName, L"Product");
    EXPECT_EQ(product.mFamilyName, L"Family");
    EXPECT_EQ(product.mVersion.String(), L"3.10");
    EXPECT_TRUE(product.mReservedFlag);
    EXPECT_EQ(product.mFeatureByte, 7);
    EXPECT_FALSE(product.mHeaderFlag1);
    EXPECT_TRUE(product.mHeaderFlag2);
    EXPECT_FALSE(product.mHeaderFlag3);
    EXPECT_TRUE(product.mHeaderFlag4);
    EXPECT_EQ(product.mRoutingLevel, 3);
    EXPECT_TRUE(product.mMapReferenceFlag);
    EXPECT_EQ(product.mSeries, 0);
    EXPECT_TRUE(product.mBuilderFlag);
    EXPECT_EQ(product.mExtents.North().Value(), 0x10000000);
    EXPECT_EQ(product.mExtents.East().Value(), 0x20000000);
    EXPECT_EQ(product.mExtents.South().Value(), -0x10000000);
    EXPECT_EQ(product.mExtents.West().Value(), -0x20000000);
    EXPECT_EQ(product.mCodePage, 1252);
    EXPECT_EQ(product.mHeaderValue, 777u);
    EXPECT_TRUE(product.mHasDem);
    EXPECT_TRUE(product.mAllowVectorProfiling);
    EXPECT_TRUE(product.mHeaderLimitA.Equal(11u));
    EXPECT_FALSE(product.mHeaderLimitB.IsKnown()) << "a zero limit stays absent";
    EXPECT_TRUE(product.mScreenRestrictionFlag);
    EXPECT_TRUE(product.mMaxScreenWidth.Equal(800u));
    EXPECT_TRUE(product.mMaxScreenHeight.Equal(600u));
    EXPECT_TRUE(product.mHeaderNumber.Equal(9));
    EXPECT_TRUE(product.mNoRouting);
    EXPECT_EQ(product.mRegionDir->ProductId(), 0x00010002u);
}

// Each row cuts a full header after the given number of body bytes: the group the cut
// falls into keeps the defaults of its unread fields, later groups all of theirs.
TEST(ProductFile, AHeaderCutInsideAGroupKeepsTheDefaultsOfWhatIsMissing)
{
    const std::size_t required = HeaderBody(1, "Product").Size();
    struct Row_t
    {
        std::size_t cut;
        bool reservedFlag;
        std::uint8_t featureByte;
        std::uint8_t routingLevel;
        bool mapReference;
        std::int32_t series;
        bool extents;
    };
    const std::size_t group2 = required + 2 + 7;
    const std::size_t group4 = group2 + 10 + 1;
    const Row_t rows[] = {
        {group2 + 1, true, 32, 0, false, 2, false},
        {group4 + 1, true, 7, 3, true, 2, false},
        {group4 + 3 + 15, true, 7, 3, true, 0, false},
    };
    for (const Row_t& row : rows)
    {
        tst::LeBytes_t body = FullHeaderBody(0x00010001, "Product");
        body.Cut(row.cut);
        const tdb::Product_t product = ReadTdb(TdbBuilder().Record('P', body));
        EXPECT_EQ(product.mReservedFlag, row.reservedFlag) << row.cut;
        EXPECT_EQ(product.mFeatureByte, row.featureByte) << row.cut;
        EXPECT_EQ(product.mRoutingLevel, row.routingLevel) << row.cut;
        EXPECT_EQ(product.mMapReferenceFlag, row.mapReference) << row.cut;
        EXPECT_EQ(product.mSeries, row.series) << row.cut;
        EXPECT_EQ(!product.mExtents.IsEmpty(), row.extents) << row.cut;
        EXPECT_EQ(product.mCodePage, 1252) << row.cut;
        EXPECT_EQ(product.mHeaderValue, 10000u) << row.cut;
    }
}

// The same for the groups after the code page, cut inside group 5, 9, 10 and 11.
TEST(ProductFile, LaterGroupsCutOffKeepTheirDefaults)
{
    tst::LeBytes_t full = FullHeaderBody(0x00010001, "Product", 1250);
    const std::size_t group5 = full.Size() - 4;
    full.U32(777).U8(1).U8(1).U8(1).U32(11).U32(12).U8(1).U32(800).U32(600).U16(9).U8(1);
    const std::size_t group9 = group5 + 4 + 4 + 1 + 2;
    const std::size_t group10 = group9 + 8;
    const std::size_t group11 = group10 + 9;

    tst::LeBytes_t inCodePage(full.Str());
    const tdb::Product_t noCodePage = ReadTdb(TdbBuilder().Record('P', inCodePage.Cut(group5 + 2)));
    EXPECT_EQ(noCodePage.mCodePage, 1252);
    EXPECT_EQ(noCodePage.mHeaderValue, 10000u);

    tst::LeBytes_t inLimits(full.Str());
    const tdb::Product_t oneLimit = ReadTdb(TdbBuilder().Record('P', inLimits.Cut(group9 + 4)));
    EXPECT_EQ(oneLimit.mCodePage, 1250);
    EXPECT_TRUE(oneLimit.mHasDem);
    EXPECT_TRUE(oneLimit.mHeaderLimitA.Equal(11u));
    EXPECT_FALSE(oneLimit.mHeaderLimitB.IsKnown());
    EXPECT_FALSE(oneLimit.mScreenRestrictionFlag);

    tst::LeBytes_t inScreen(full.Str());
    const tdb::Product_t oneScreenLimit =
        ReadTdb(TdbBuilder().Record('P', inScreen.Cut(group10 + 5)));
    EXPECT_TRUE(oneScreenLimit.mHeaderLimitB.Equal(12u));
    EXPECT_TRUE(oneScreenLimit.mScreenRestrictionFlag);
    EXPECT_TRUE(oneScreenLimit.mMaxScreenWidth.Equal(800u));
    EXPECT_FALSE(oneScreenLimit.mMaxScreenHeight.IsKnown());

    tst::LeBytes_t inNumber(full.Str());
    const tdb::Product_t noNumber = ReadTdb(TdbBuilder().Record('P', inNumber.Cut(group11 + 1)));
    EXPECT_TRUE(noNumber.mMaxScreenHeight.Equal(600u));
    EXPECT_FALSE(noNumber.mHeaderNumber.IsKnown());
    EXPECT_FALSE(noNumber.mNoRouting);
}

TEST(ProductFile, AThreeFieldHeaderIsALegacyProductOfTheTable)
{
    const tdb::Product_t product =
        ReadTdb(TdbBuilder().Record('P', HeaderBody(0x00010001, "US Quarrow - East")));
    EXPECT_EQ(product.mFamilyName, L"US Quarrow");
    EXPECT_EQ(product.mVersion.Value(), 200);
    EXPECT_EQ(product.mRoutingLevel, 0);
    EXPECT_EQ(product.mSeries, 2);
    EXPECT_TRUE(product.mExtents.IsEmpty());
    EXPECT_EQ(product.mCodePage, 1252);

    try
    {
        ReadTdb(TdbBuilder().Record('P', HeaderBody(0x00010001, "US Quarrow")));
        FAIL();
    }
    catch (const tdb::BadProductInstallation_t& e)
    {
        EXPECT_EQ(e.Reason(), L"Unknown product without family");
        EXPECT_EQ(e.ProductName(), L"Bundle name") << "the file's name is not converted yet";
        EXPECT_EQ(e.ProductFolder(), L"");
    }
}

// The oldest products take their version from the year of their file; a file copied since
// is a bad installation like any other, not a bare error.
TEST(ProductFile, ALegacyVersionComesFromTheYearOfTheFile)
{
    const win::test::ScratchFolder_t folder;
    const TdbBuilder file =
        TdbBuilder().Record('P', HeaderBody(0x00030001, "US Cindervale - Hawaii"));
    const std::wstring path = folder.Write("hawaii.tdb", file.Str());
    const auto dated = [&](int year)
    {
        const std::chrono::sys_seconds day{std::chrono::sys_days{std::chrono::year(year) / 6 / 15}};
        std::filesystem::last_write_time(folder.Path("hawaii.tdb"),
                                         std::chrono::file_clock::from_sys(day));
    };
    dated(1998);
    EXPECT_EQ(ReadTdb(file, path).mVersion.Value(), 200);
    dated(1999);
    EXPECT_EQ(ReadTdb(file, path).mVersion.Value(), 201);
    EXPECT_EQ(ReadTdb(file, path).mFamilyName, L"US Cindervale");
    dated(2003);
    EXPECT_EQ(BadProductText(file, path),
              L"Product file dated 2003 cannot give the product's version");
}

TEST(ProductFile, ProductIdsAndRoutingLevelsOfTheOldestProducts)
{
    struct Row_t
    {
        std::uint32_t fileId;
        bool withLevel;
        std::uint32_t id;
        std::uint8_t level;
    };
    const Row_t rows[] = {
        {0x00020001, false, 0x00020001, 24},
        {0x00020002, false, 0x00020002, 0},
        {0x00020001, true, 0x00020001, 5},
        {0x002C0000, false, 0x002C0001, 0},
    };
    for (const Row_t& row : rows)
    {
        tst::LeBytes_t body = HeaderBody(row.fileId, "Product");
        body.U16(100).CText("Family").U8(0).U8(0).U8(1).U8(1).U8(1).U8(0).U32(0);
        if (row.withLevel)
            body.U8(5);
        const tdb::Product_t product = ReadTdb(TdbBuilder().Record('P', body));
        EXPECT_EQ(product.mId, row.id) << std::hex << row.fileId;
        EXPECT_EQ(product.mHeaderId, row.id) << std::hex << row.fileId;
        EXPECT_EQ(product.mRoutingLevel, row.level) << std::hex << row.fileId;
    }
}

TEST(ProductFile, ExtentsOfZerosStayAbsentAndCornersBeyondThePolesAreABadInstallation)
{
    const auto withExtents = [](std::int32_t north, std::int32_t east)
    {
        tst::LeBytes_t body = HeaderBody(0x00010001, "Product");
        body.U16(100).CText("F").U8(0).U8(0).U8(1).U8(1).U8(1).U8(0).U32(0).U8(0);
        body.U8(0).U8(0).U8(0).I32(north).I32(east).I32(0).I32(0);
        return TdbBuilder().Record('P', body);
    };
    EXPECT_TRUE(ReadTdb(withExtents(0, 0)).mExtents.IsEmpty());
    const tdb::Product_t product = ReadTdb(withExtents(0, 5));
    ASSERT_FALSE(product.mExtents.IsEmpty());
    EXPECT_EQ(product.mExtents.East().Value(), 5);
    // Beyond the poles the product file is bad: the header's extents and a region's box alike.
    EXPECT_EQ(ReadTdb(withExtents(0x40000000, 0)).mExtents.North().Value(), 0x40000000);
    EXPECT_EQ(BadProductText(withExtents(0x40000001, 0)), L"Product extents beyond the poles");
    EXPECT_EQ(BadProductText(TdbBuilder()
                                 .Record('P', FullHeaderBody(0x10001, "P"))
                                 .Record('L', TileBody(2, 0, 0x3000, 0x3000, -0x40000001, 0, {1}))),
              L"Region 2 extends beyond the poles");
}

TEST(ProductFile, AHeaderOnlyFileHasNoRegionsAndTheDefaultCopyright)
{
    const tdb::Product_t product = ReadTdb(TdbBuilder().Record('P', FullHeaderBody(0x10001, "P")));
    EXPECT_TRUE(product.mRegionDir->Regions().empty());
    EXPECT_TRUE(product.mCoverage.IsEmpty());
    ASSERT_EQ(product.mCopyrights.Entries().size(), 1u);
    EXPECT_EQ(product.mCopyrights.Entries().begin()->mText, tdb::DefaultCopyrightText());
    EXPECT_EQ(tdb::Product_t(0x07F90001).mName, L"No Map");
    EXPECT_EQ(ReadTdb(TdbBuilder().Record('P', FullHeaderBody(0x07F90001, "Base"))).mName,
              L"Global Map");
}

TEST(ProductFile, RecordsAfterTheHeaderAreDispatchedByTypeAndUnknownOnesSkipped)
{
    tst::LeBytes_t copyright;
    copyright.U32(0x100).CText("\xA9 Maker");
    tst::LeBytes_t names;
    names.U8(1).CText("R\xE9gion");
    tst::LeBytes_t subNames;
    subNames.U8(1).U8(2).CText("Sub");
    tst::LeBytes_t group = tdb::test::RegionBody(1, 0, 0x100, 0x100, 0, 0, "Caf\xE9");
    const TdbBuilder file = TdbBuilder()
                                .Record('P', FullHeaderBody(0x00010001, "Produit \xE9t\xE9"))
                                .Record('B', group)
                                .Record('L', TileBody(2, 1, 0x3000, 0x3000, 0x1000, 0x1000, {10}))
                                .Record('L', TileBody(3, 1, 0x2000, 0x5000, -0x1000, 0x2000, {20}))
                                .Record('Z', tst::LeBytes_t("anything"))
                                .Record('D', copyright)
                                .Record('R', names)
                                .Record('S', subNames)
                                .Record('T', tst::LeBytes_t("signature"));
    const tdb::Product_t product = ReadTdb(file);

    EXPECT_EQ(product.mName, L"Produit \u00e9t\u00e9");
    EXPECT_EQ(product.mRegionDir->LeafRegionCount(), 2u);
    EXPECT_EQ(product.mRegionDir->Region(1).Name(), L"Caf\u00e9");
    EXPECT_EQ(product.mCoverage.North().Value(), 0x3000);
    EXPECT_EQ(product.mCoverage.East().Value(), 0x5000);
    EXPECT_EQ(product.mCoverage.South().Value(), -0x1000);
    EXPECT_EQ(product.mCoverage.West().Value(), 0x1000);
    ASSERT_EQ(product.mCopyrights.Entries().size(), 1u);
    EXPECT_EQ(product.mCopyrights.Entries().begin()->mText, L"\u00a9 Maker");
    EXPECT_EQ(product.mRegionNames.Names().at(1), L"R\u00e9gion");
    EXPECT_EQ(product.mSubRegionNames.Names().at(tdb::SubRegionKey_t{1, 2}), L"Sub");
    EXPECT_EQ(product.mSignature.Bytes().size(), 9u);
}

TEST(ProductFile, TextsAreDecodedWithTheHeadersCodePage)
{
    tst::LeBytes_t names;
    names.U8(1).CText("\xC4\xE0");
    const tdb::Product_t cyrillic =
        ReadTdb(TdbBuilder().Record('P', FullHeaderBody(0x10001, "\xCA", 1251)).Record('R', names));
    EXPECT_EQ(cyrillic.mName, L"\u041a");
    EXPECT_EQ(cyrillic.mRegionNames.Names().at(1), L"\u0414\u0430");
    EXPECT_EQ(BadProductText(TdbBuilder().Record('P', FullHeaderBody(0x10001, "P", 9999))),
              L"Unsupported code page 9999");
    EXPECT_EQ(BadProductText(TdbBuilder().Record('P', FullHeaderBody(0x10001, "P", -1))),
              L"Unsupported code page -1");
}

TEST(ProductFile, ASecondCopyrightRecordFailsOnlyAfterOneWithEntries)
{
    tst::LeBytes_t copyright;
    copyright.U32(0x100).CText("Maker");
    const TdbBuilder twice = TdbBuilder()
                                 .Record('P', FullHeaderBody(0x10001, "P"))
                                 .Record('D', copyright)
                                 .Record('D', copyright);
    EXPECT_EQ(BadProductText(twice), L"Duplicate copyright records");
    const TdbBuilder emptyFirst = TdbBuilder()
                                      .Record('P', FullHeaderBody(0x10001, "P"))
                                      .Record('D', tst::LeBytes_t())
                                      .Record('C', tst::LeBytes_t().CText("Second"));
    EXPECT_EQ(ReadTdb(emptyFirst).mCopyrights.Entries().begin()->mText, L"Second");
}

// A second run of region records is refused, even when the first one holds only groups and
// so leaves the directory's size at 0.
TEST(ProductFile, ASecondRunOfRegionRecordsIsRefused)
{
    const TdbBuilder tiles = TdbBuilder()
                                 .Record('P', FullHeaderBody(0x10001, "P"))
                                 .Record('L', TileBody(2, 0, 0x3000, 0x3000, 0x1000, 0x1000, {10}))
                                 .Record('R', tst::LeBytes_t())
                                 .Record('L', TileBody(3, 0, 0x3000, 0x3000, 0x1000, 0x1000, {10}));
    EXPECT_EQ(BadProductText(tiles), L"Duplicate region dir records");
    const TdbBuilder groupsOnly =
        TdbBuilder()
            .Record('P', FullHeaderBody(0x10001, "P"))
            .Record('B', tdb::test::RegionBody(1, 0, 0, 0, 0, 0, "Group"))
            .Record('Z', tst::LeBytes_t())
            .Record('L', TileBody(3, 1, 0x3000, 0x3000, 0x1000, 0x1000, {10}));
    EXPECT_EQ(BadProductText(groupsOnly), L"Duplicate region dir records");
}

TEST(ProductFile, SignatureBodiesAreKeptWhole)
{
    for (std::size_t size : {19, 20, 21})
    {
        const TdbBuilder file = TdbBuilder()
                                    .Record('P', FullHeaderBody(0x10001, "P"))
                                    .Record('T', tst::LeBytes_t().Fill(size, 0xA5));
        EXPECT_EQ(ReadTdb(file).mSignature.Bytes(), std::vector<std::uint8_t>(size, 0xA5));
    }
}

// A file cut inside a record must not load as a good product with whatever came before.
TEST(ProductFile, DamagedFilesAreBadInstallations)
{
    const tst::LeBytes_t header = FullHeaderBody(0x10001, "P");
    struct Row_t
    {
        const char* what;
        TdbBuilder file;
        const wchar_t* text;
    };
    const Row_t rows[] = {
        {"empty file", TdbBuilder(), L"Invalid product record type"},
        {"another record first", TdbBuilder().Record('L', header), L"Invalid product record type"},
        {"header cut", TdbBuilder().CutRecord('P', header, 20), L"Error reading record"},
        {"header without its name",
         TdbBuilder().Record('P', tst::LeBytes_t().U32(0x10001).U16(1).Text("Name")),
         L"Error reading product info"},
        {"signature cut",
         TdbBuilder().Record('P', header).CutRecord('T', tst::LeBytes_t().Fill(20), 19),
         L"Error reading record"},
        {"unknown record cut", TdbBuilder().Record('P', header).CutRecord('Z', header, 3),
         L"Error reading record"},
        {"length cut", TdbBuilder().Record('P', header).Raw(tst::LeBytes_t().U8('T').U8(5)),
         L"Error reading record"},
        {"tile cut",
         TdbBuilder()
             .Record('P', header)
             .CutRecord('L', TileBody(2, 0, 0x3000, 0x3000, 0x1000, 0x1000, {10, 20}), 40),
         L"Error reading record"},
    };
    for (const Row_t& row : rows)
        EXPECT_EQ(BadProductText(row.file), row.text) << row.what;

    EXPECT_THROW(ReadTdb(TdbBuilder().Record('P', HeaderBody(0x10001, "P", 500))),
                 tdb::Product_t::UnsupportedFormatVersion_t);
    EXPECT_NO_THROW(ReadTdb(TdbBuilder().Record('P', HeaderBody(0x10001, "Velderan Map", 499))));
}
} // namespace
