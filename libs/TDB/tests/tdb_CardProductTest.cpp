/*
 * Checks that products and families are written in their card form byte for byte as two constants
 * lay it out, and that reading those bytes gives the fields back. CardHex decodes the constants
 * and CardBytes turns them into the vector a stream is built from. CardProduct must stay in step
 * with scProductHalf, since one is expected to produce the other. Further tests edit or cut the
 * bytes to reach an unknown metadata kind and a short stream. The last ones leave the card form
 * and cover how a family chooses its side files and when constructing it throws.
 */
#include "TDB/tdb_Exception.h"
#include "TDB/tdb_Family.h"
#include "TDB/tdb_Product.h"

#include "WIN/tests/win_TestTree.h"

#include "BIN/bin_stringstream.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// Bytes written as hexadecimal pairs; blanks are ignored.
std::string CardHex(const std::string& hex)
{
    // Blanks go first so that the pairs line up wherever the blanks stood: "43 61" becomes "4361"
    // and then the bytes 0x43 and 0x61. A single digit left at the end is dropped.
    std::string digits;
    for (char c : hex)
        if (c != ' ')
            digits += c;
    std::string bytes;
    for (std::size_t i = 0; i + 1 < digits.size(); i += 2)
        bytes += static_cast<char>(std::stoi(digits.substr(i, 2), nullptr, 16));
    return bytes;
}

std::vector<unsigned char> CardBytes(const std::string& bytes)
{
    return std::vector<unsigned char>(bytes.begin(), bytes.end());
}

// Takes the sides in the order in which the card form stores them: north, east, south, west.
geo::Box_t CardBox(std::int32_t north, std::int32_t east, std::int32_t south, std::int32_t west)
{
    return geo::Box_t(geo::Position_t(geo::Semicircle_t(north), geo::Semicircle_t(east)),
                      geo::Position_t(geo::Semicircle_t(south), geo::Semicircle_t(west)));
}

// Numbers are little-endian, so id 0x00050001 stands as 01 00 05 00 and version 150 as 96 00;
// texts end with a zero byte. The header id comes last, so a reader that takes too many or too few
// bytes earlier also gets this field wrong.
const std::string scProductHalf =
    CardHex("43 61 72 64 00"                        // name "Card"
            "01 00 05 00  96 00"                    // id 0x00050001, version 150
            "01 00 00 00  02 00 00 00  00 00 00 00" // data format, install type, series
            "00 01 00 00  00 02 00 00  00 FF FF FF  00 FE FF FF" // extents
            "80 00 00 00  00 01 00 00  80 FF FF FF  00 FF FF FF" // coverage
            "01 00 01  E4 04 00 00"                              // flags, code page 1252
            "2F 63 00  2F 62 00  20"                             // "/c", "/b", feature byte
            "01 00  01 00 02 00 03 00 10 00 00 00"               // old metadata
            "02 00 00 00  41 00  42 00"                          // copyrights "A", "B"
            "02 00 05 00");                                      // header id

tdb::Product_t CardProduct()
{
    // The ten-byte body of the old metadata: three 16-bit words and the 32-bit flags 0x10, whose
    // bit 4 is the fishing contour that the reading test asks for.
    bin::stringstream body(CardBytes(CardHex("01 00 02 00 03 00 10 00 00 00")));
    tdb::OldDeepmarkMetaData_t metaData;
    metaData.Read(body);
    tdb::Copyright_t copyrights;
    copyrights.Add(tdb::Copyright_t::CopyrightInfo_t(L"B", 0x0001));
    copyrights.AddCopyright(L"A");
    return tdb::Product_t(L"Card", 0x00050001, 0x00050002, 150, 1, tdb::eCard, 0,
                          CardBox(0x100, 0x200, -0x100, -0x200),
                          CardBox(0x80, 0x100, -0x80, -0x100), true, false, true, 1252, L"/c",
                          L"/b", 32, copyrights, &metaData);
}

TEST(CardProduct, TheProductHalfMatchesItsLayoutAndReadsBack)
{
    bin::stringstream out;
    CardProduct().WriteCardProduct(out);
    EXPECT_EQ(out.str(), scProductHalf);

    tdb::Product_t read(0);
    bin::stringstream in(CardBytes(scProductHalf));
    // The folder given here is only a fallback for cards without a base map. This product is of
    // type eCard, so its own "/b" stays.
    read.ReadCardProduct(in, L"/default/");
    ASSERT_FALSE(in.fail());
    EXPECT_EQ(read.mName, L"Card");
    EXPECT_EQ(read.mId, 0x00050001u);
    EXPECT_EQ(read.mHeaderId, 0x00050002u);
    EXPECT_EQ(read.mVersion.Value(), 150);
    EXPECT_EQ(read.mDataFormat, 1);
    EXPECT_EQ(read.mInstallType, tdb::eCard);
    EXPECT_EQ(read.mSeries, 0);
    // Stored as 00 FE FF FF, which gives -0x200 only when read as a signed 32-bit number.
    EXPECT_EQ(read.mExtents.West().Value(), -0x200);
    EXPECT_EQ(read.mCoverage.South().Value(), -0x80);
    EXPECT_TRUE(read.mReservedFlag);
    EXPECT_FALSE(read.mMapReferenceFlag);
    EXPECT_TRUE(read.mHasDem);
    EXPECT_EQ(read.mCodePage, 1252);
    EXPECT_EQ(read.mProductPath, L"/c");
    EXPECT_EQ(read.mBaseMapPath, L"/b");
    EXPECT_EQ(read.mFeatureByte, 32);
    ASSERT_NE(read.MarineMetaData(), nullptr);
    EXPECT_TRUE(read.MarineMetaData()->IsOldDeepmarkMetaData());
    EXPECT_TRUE(read.HasFishingContour());
    ASSERT_EQ(read.mCopyrights.Entries().size(), 2u);
    EXPECT_TRUE(read.mCopyrights.Entries().rbegin()->IsShown()) << "flags come back as defaults";
    // The byte layout has no field for these; they are the state a product is in once it has been
    // read from a card.
    EXPECT_TRUE(read.mIsCard);
    EXPECT_TRUE(read.mInfoFlag);
    EXPECT_TRUE(read.mScreenRestrictionFlag);
    EXPECT_TRUE(read.IsRouteable());

    // Writing what was read must give the same bytes, so nothing the form holds is lost or changed
    // on the way in.
    bin::stringstream again;
    read.WriteCardProduct(again);
    EXPECT_EQ(again.str(), scProductHalf);
}

TEST(CardProduct, AnUnknownMetadataKindIsFollowedByTheCopyrights)
{
    std::string bytes = scProductHalf;
    // The pattern takes in part of the metadata body, because the kind word 01 00 alone would
    // already match at offset 5, where the product id starts.
    const std::size_t kind = bytes.find(CardHex("01 00  01 00 02 00 03 00"));
    bytes.replace(kind, 12, CardHex("07 00"));
    tdb::Product_t read(0);
    bin::stringstream in(CardBytes(bytes));
    read.ReadCardProduct(in, L"/default/");
    ASSERT_FALSE(in.fail());
    EXPECT_EQ(read.MarineMetaData(), nullptr);
    EXPECT_FALSE(read.HasFishingContour());
    EXPECT_EQ(read.mCopyrights.Entries().size(), 2u);
    EXPECT_EQ(read.mHeaderId, 0x00050002u);
}

TEST(CardProduct, ACutHalfChangesNoCopyrightsTypesOrBoxes)
{
    tdb::Product_t read(0);
    read.mCopyrights.AddCopyright(L"Before");
    bin::stringstream in(CardBytes(scProductHalf.substr(0, scProductHalf.size() - 3)));
    read.ReadCardProduct(in, L"/default/");
    EXPECT_TRUE(in.fail());
    EXPECT_EQ(read.mName, L"Card") << "fields read before the cut are kept";
    // Still the text set before the read: these fields are taken over only when the whole half
    // could be read, while the name was stored as it came.
    EXPECT_EQ(read.mCopyrights.Entries().begin()->mText, L"Before");
    EXPECT_EQ(read.mInstallType, tdb::eLegacy);
    EXPECT_TRUE(read.mExtents.IsEmpty());

    bin::stringstream out;
    // A product made from nothing but an id can't be written; the attempt throws.
    EXPECT_THROW(tdb::Product_t(1).WriteCardProduct(out), glo::OutOfRange_t);
}

TEST(CardProduct, CardsWithoutBaseMapTakeTheDefaultBaseMapFolder)
{
    // A folder that really exists is needed, since the second half of the loop depends on the
    // stored path being found.
    const win::test::ScratchFolder_t folder;
    for (const tdb::InstallType_t type :
         {tdb::eCardWithoutBaseMap, tdb::eEncryptedCardWithoutBaseMap})
    {
        tdb::Product_t product = CardProduct();
        product.mInstallType = type;
        bin::stringstream out;
        product.WriteCardProduct(out);
        tdb::Product_t read(0);
        bin::stringstream in(out.Buffer());
        read.ReadCardProduct(in, folder.W());
        // The stored product had "/b", but for these two types the folder passed to the reader
        // takes its place.
        EXPECT_EQ(read.mBaseMapPath, folder.W());

        // Now the product names a folder that exists. The result is that folder, although the
        // reader is offered "/default/" instead.
        product.mBaseMapPath = folder.W();
        bin::stringstream existing;
        product.WriteCardProduct(existing);
        bin::stringstream again(existing.Buffer());
        read.ReadCardProduct(again, L"/default/");
        EXPECT_EQ(read.mBaseMapPath, folder.W());
    }
}

// The id takes two bytes, the types and the file count four each. An unknown path is a lone zero
// byte, the same as an empty text, so the form can't tell the two apart. Extra files are pairs of
// key and path, and a key may occur more than once.
const std::string scFamilyHalf =
    CardHex("05 00  46 61 6D 00"             // id 5, "Fam"
            "01 00 00 00  01 00 00 00"       // install type, file-system type
            "2F 6D 00  2F 69 00  00  00  00" // MDR, IDX, no TRF, TYP, junction view
            "2F 61 00  00  00"               // aux, no 3D maps, time-zone maps
            "02 00 00 00"                    // two extra files
            "53 49 44 00 2F 73 31 00"        // "SID" "/s1"
            "53 49 44 00 2F 73 32 00");      // "SID" "/s2"

TEST(CardFamily, TheFamilyHalfMatchesItsLayoutAndReadsBack)
{
    // The two empty braces leave the TRF and TYP paths unknown, which gives two of the lone zero
    // bytes.
    tdb::Family_t family(5, L"Fam", tdb::eBundle, 1, std::wstring(L"/m"), std::wstring(L"/i"), {},
                         {}, tdb::Family_t::ExtraFiles_t{{L"SID", L"/s1"}, {L"SID", L"/s2"}});
    family.mAuxPath = std::wstring(L"/a");
    bin::stringstream out;
    family.WriteCardProduct(out);
    EXPECT_EQ(out.str(), scFamilyHalf);

    tdb::Family_t read;
    bin::stringstream in(CardBytes(scFamilyHalf));
    read.ReadCardProduct(in);
    ASSERT_FALSE(in.fail());
    EXPECT_EQ(read.mId, 5);
    EXPECT_EQ(read.mName, L"Fam");
    EXPECT_EQ(read.mInstallType, tdb::eBundle);
    EXPECT_EQ(read.mFileSystemType, 1);
    EXPECT_TRUE(read.mMdrPath.Equal(L"/m"));
    EXPECT_TRUE(read.mIdxPath.Equal(L"/i"));
    EXPECT_FALSE(read.mTrfPath.IsKnown());
    EXPECT_TRUE(read.mAuxPath.Equal(L"/a"));
    // Both files share the key "SID" and come back in the order in which they were listed.
    EXPECT_EQ(read.mPointAddressFiles, (std::vector<std::wstring>{L"/s1", L"/s2"}));
    bin::stringstream again;
    read.WriteCardProduct(again);
    EXPECT_EQ(again.str(), scFamilyHalf);
}

TEST(CardFamily, ATypPathIsReadOnlyWhenItsFileExists)
{
    const win::test::ScratchFolder_t folder;
    const std::wstring typ = folder.Write("family.typ", "TYP");
    // An empty path, a path to no file and a path to a real file. All three are set as known
    // before writing, so a difference after reading comes from the reader's check of the file.
    for (const std::wstring& path : {std::wstring(), folder.W("missing.typ"), typ})
    {
        tdb::Family_t family;
        family.mTypPath = path;
        bin::stringstream out;
        family.WriteCardProduct(out);
        tdb::Family_t read;
        bin::stringstream in(out.Buffer());
        read.ReadCardProduct(in);
        EXPECT_EQ(read.mTypPath.IsKnown(), path == typ);
    }
}

TEST(Family, SideFilesComeFromTheExtraFileList)
{
    const win::test::ScratchFolder_t folder;
    const std::wstring threeD = folder.Write("maps.3d", "3D");
    const std::wstring lanes = folder.Write("lanes.jcv", "J");
    // The key decides which member a path goes to. The 3D, lane and time-zone paths are kept only
    // if the file exists, while the SID and Trails paths are taken as they stand: this test writes
    // no files for them.
    const tdb::Family_t family(7, L"F", tdb::eBundle, 1, {}, {}, {}, {},
                               tdb::Family_t::ExtraFiles_t{{L"3dMaps", threeD},
                                                           {L"LaneAssist", lanes},
                                                           {L"TimeZoneMaps", folder.W("none.tz")},
                                                           {L"SID", L"/b.sid"},
                                                           {L"SID", L"/a.sid"},
                                                           {L"Trails", L"/t.db"}});
    EXPECT_TRUE(family.m3dMapsPath.Equal(threeD));
    EXPECT_TRUE(family.mJunctionViewPath.Equal(lanes));
    EXPECT_FALSE(family.mTimeZoneMapsPath.IsKnown()) << "a file that does not exist";
    // Listing order, not alphabetical order: /b.sid was given first.
    EXPECT_EQ(family.mPointAddressFiles, (std::vector<std::wstring>{L"/b.sid", L"/a.sid"}));
    EXPECT_TRUE(family.NamedTrailsFile().Equal(L"/t.db"));
    // A family made without arguments has this name and no extra files; asking it for a key gives
    // an empty list and no error.
    EXPECT_EQ(tdb::Family_t().mName, L"No Map");
    EXPECT_TRUE(tdb::Family_t().GetFilesFromMultiMap(tdb::gcTrailsKey).empty());

    // Two spellings of one key. Both files exist, so it is the spelling that decides, and "3DMaps"
    // wins over "3dMaps".
    const tdb::Family_t preferred(
        7, L"F", tdb::eBundle, 1, {}, {}, {}, {},
        tdb::Family_t::ExtraFiles_t{{L"3DMaps", lanes}, {L"3dMaps", threeD}});
    EXPECT_TRUE(preferred.m3dMapsPath.Equal(lanes));
}

TEST(Family, ASearchIndexNeedsAMapIndexAndMustExist)
{
    const win::test::ScratchFolder_t folder;
    const std::wstring lanes = folder.Write("lanes.jcv", "J");
    // Gives a search index (fifth argument) but leaves the map index after it empty, which is
    // refused.
    EXPECT_THROW(tdb::Family_t(7, L"F", tdb::eBundle, 1, std::wstring(L"/mdr"), {}, {}, {},
                               glo::Optional_t<tdb::Family_t::ExtraFiles_t>()),
                 tdb::BadProductInstallation_t);
    // The map index is there this time, but the search index names nothing that exists, and that
    // is refused as well.
    EXPECT_THROW(tdb::Family_t(7, L"F", tdb::eBundle, 1, folder.W("none"), std::wstring(L"/i"), {},
                               {}, {}, {}, {}, {}, {}),
                 tdb::BadProductInstallation_t);
    // The scratch folder itself serves as the existing search index. The missing junction-view
    // file is no error, unlike a missing search index: its path just stays unknown.
    const tdb::Family_t family(7, L"F", tdb::eBundle, 1, folder.W(), std::wstring(L"/i"), {}, {},
                               folder.W("none.jcv"), {}, {}, {}, {});
    EXPECT_FALSE(family.mJunctionViewPath.IsKnown());
    // The throw itself was required above; here the exception is caught to see that it carries the
    // family's name.
    try
    {
        tdb::Family_t(7, L"Named", tdb::eBundle, 1, std::wstring(L"/mdr"), {}, {}, {},
                      glo::Optional_t<tdb::Family_t::ExtraFiles_t>());
    }
    catch (const tdb::BadProductInstallation_t& e)
    {
        EXPECT_EQ(e.ProductName(), L"Named");
    }
}
} // namespace
