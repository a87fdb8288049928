/*
 * Writes bundle folders into a scratch folder, opens them with tdb::ProductBundle_t and checks
 * which families and products Info adds to the tables. BundleXml wraps the children made by
 * V1Product or V2Product, the fixture's Bundle stores that description next to a product file, and
 * Read opens the folder and fills mFamilies and mProducts. Both tables keep their content over
 * several reads in one test, which the tests on known ids and bad bundles depend on. A bad bundle
 * shows as BadProductInstallation_t, thrown by the constructor for an unusable description or by
 * Info for a product without a product file.
 */
#include "TDB/linux/tdb_ProductBundle.h"

#include "TDB/tdb_Exception.h"
#include "TDB/tdb_MapProductv1.h"
#include "TDB/tdb_MapProductv2.h"
#include "TDB/tests/tdb_TdbBuilder.h"

#include "GLO/glo_String.h"
#include "TST/tst_ScratchFolder.h"
#include "XML/xml_OutputStream.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>

namespace
{
using tdb::FamilyTable_t;
using tdb::ProductTable_t;

// The children go in unescaped and in schema order. A wrong order makes the description invalid,
// which the fallback test uses.
std::string BundleXml(int version, const std::string& children)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<MapProduct xmlns=\"" +
           glo::Utf8(xml::XercesToWide(version == 1 ? mp1::gXmlNamespace : mp2::gXmlNamespace)) +
           "\">" + children + "</MapProduct>";
}

// A version 2 product whose files are given as <File> elements.
std::string V2Product(int id, const std::string& directory, const std::string& files,
                      const std::string& more = std::string())
{
    // The id also forms the name, so id 4 gives "P4". The text in "more" follows "Files", the
    // place where the tests put "MapLogosPath".
    return "<SubProduct><Name>P" + std::to_string(id) + "</Name><ID>" + std::to_string(id) +
           "</ID><BaseMap>base</BaseMap><Directory>" + directory + "</Directory><Files>" + files +
           "</Files>" + more + "</SubProduct>";
}

// A version 1 product names its product file in a "TDB" element instead of a list of files. The
// default "p.tdb" is the file that ProductBundle::Bundle puts into "P1".
std::string V1Product(int id, const std::string& directory, const std::string& more = "",
                      const std::string& tdb = "p.tdb")
{
    return "<SubProduct><Name>P</Name><ID>" + std::to_string(id) +
           "</ID><BaseMap>base/</BaseMap><TDB>" + tdb + "</TDB><Directory>" + directory +
           "</Directory>" + more + "</SubProduct>";
}

// GoogleTest creates a new fixture object for each test, so every test starts with empty tables
// and its own scratch member.
class ProductBundle : public ::testing::Test
{
protected:
    // The bundle folder "<name>.omap" with a product folder "P1" holding a product file.
    std::wstring Bundle(const std::string& name, const std::string& description,
                        const std::string& file = "Info_v2.xml")
    {
        mScratch.Write(name + ".omap/" + file, description);
        // The product file is written whether or not the description names a product, so a test
        // needs to add only the files that matter to it.
        mScratch.Write(
            name + ".omap/P1/p.tdb",
            tdb::test::TdbBuilder().Record('P', tdb::test::HeaderBody(0x10001, "P")).Str());
        // The path ends in a slash, so the tests can append names to it directly, as in folder +
        // L"P1/p.tdb".
        return mScratch.W(name + ".omap") + L"/";
    }

    // Opens the bundle and adds its content to the tables without clearing them first. An
    // exception from the constructor or from Info passes through to the test.
    void Read(const std::wstring& folder)
    {
        tdb::ProductBundle_t(folder).Info(mFamilies, mProducts);
    }

    tst::ScratchFolder_t mScratch;
    FamilyTable_t mFamilies;
    ProductTable_t mProducts;
};

TEST_F(ProductBundle, TheFolderGetsOneSlash)
{
    const std::wstring folder =
        Bundle("A", BundleXml(2, "<Name>A</Name><DataFormat>NT</DataFormat>"));
    std::wstring bare = folder;
    // Removes every trailing slash, so that the path is tried once without and once with one; both
    // must give the same Path().
    while (bare.back() == L'/')
        bare.pop_back();
    EXPECT_EQ(tdb::ProductBundle_t(bare).Path(), bare + L"/");
    EXPECT_EQ(tdb::ProductBundle_t(bare + L"/").Path(), bare + L"/");
}

TEST_F(ProductBundle, Version2IsPreferredAndVersion1ReadWhenVersion2IsInvalid)
{
    // The versions carry different names and ids (One with 5, Two with 6), which tells them apart
    // in the tables.
    const std::string v1 = BundleXml(1, "<Name>One</Name><DataFormat>NT</DataFormat><ID>5</ID>");
    mScratch.Write("Both.omap/Info.xml", v1);
    mScratch.Write("Both.omap/Info_v2.xml",
                   BundleXml(2, "<Name>Two</Name><DataFormat>NT</DataFormat><ID>6</ID>"));
    EXPECT_TRUE(tdb::ProductBundle_t(mScratch.W("Both.omap")).IsMp2Bundle());

    mScratch.Write("Broken.omap/Info.xml", v1);
    // "DataFormat" stands before "Name", which the schema refuses, so the valid Info.xml next to
    // it is used instead.
    mScratch.Write("Broken.omap/Info_v2.xml",
                   BundleXml(2, "<DataFormat>NT</DataFormat><Name>Two</Name>"));
    const tdb::ProductBundle_t fallback(mScratch.W("Broken.omap"));
    EXPECT_FALSE(fallback.IsMp2Bundle());
    fallback.Info(mFamilies, mProducts);
    // at() throws when the id is absent, so this line also checks that family 5 was added.
    EXPECT_EQ(mFamilies.at(5).mName, L"One");
}

TEST_F(ProductBundle, LowerCaseDescriptionNamesAreFound)
{
    // The two bundles need different family ids, 9 and 10: both reads fill the same table, and a
    // known id would not be replaced.
    Read(Bundle("Low", BundleXml(2, "<Name>L</Name><DataFormat>NT</DataFormat><ID>9</ID>"),
                "info_v2.xml"));
    EXPECT_EQ(mFamilies.at(9).mName, L"L");
    Read(Bundle("Low1", BundleXml(1, "<Name>L1</Name><DataFormat>NT</DataFormat><ID>10</ID>"),
                "info.xml"));
    EXPECT_EQ(mFamilies.at(10).mName, L"L1");
}

TEST_F(ProductBundle, ABundleWithoutAReadableDescriptionNamesTheVersion1File)
{
    mScratch.Write("Empty.omap/readme.txt", "no description");
    // A named pipe is never opened: it could block the reader.
    std::filesystem::create_directories(mScratch.Path("Fifo.omap"));
    // ASSERT ends the test if the pipe cannot be made; without it the folder would merely repeat
    // the "Empty.omap" case.
    ASSERT_EQ(mkfifo(mScratch.Path("Fifo.omap/Info_v2.xml").c_str(), 0600), 0);
    // Nor is a link, even to a good description inside the bundle.
    Bundle("Link", BundleXml(2, "<Name>L</Name><DataFormat>NT</DataFormat><ID>9</ID>"), "real.xml");
    std::filesystem::create_symlink(mScratch.Path("Link.omap/real.xml"),
                                    mScratch.Path("Link.omap/Info_v2.xml"));
    for (const char* name : {"Empty.omap", "Fifo.omap", "Link.omap"})
    {
        // A plain try block takes the place of EXPECT_THROW because the content of the exception
        // is checked as well.
        try
        {
            tdb::ProductBundle_t bundle(mScratch.W(name));
            // Reached only if the constructor accepted the folder, which is a failure for each of
            // the three names.
            ADD_FAILURE() << name;
        }
        catch (const tdb::BadProductInstallation_t& e)
        {
            // The lower-case version 1 name is reported even for "Fifo.omap" and "Link.omap",
            // where only a version 2 name exists.
            EXPECT_EQ(e.ProductName(), mScratch.W(name) + L"/info.xml");
            EXPECT_EQ(e.ProductFolder(), L"");
        }
    }
}

// Version 1: family files and product paths are spelled as on disk; what is missing is left
// out. A family without "ID" adds no family, and its products have family id 0.
TEST_F(ProductBundle, Version1PathsAreResolvedOnDisk)
{
    // The description and the disk differ in case on purpose: "p1" against "P1", "NOTICE.TXT"
    // against "notice.txt" and "Logo.PNG" against "logo.png". The expected paths further down have
    // the spelling of the disk.
    const std::wstring folder =
        Bundle("V1",
               BundleXml(1, "<Name>V</Name><DataFormat>nt</DataFormat>" +
                                V1Product(1, "p1",
                                          "<Notice>NOTICE.TXT</Notice>"
                                          "<StartupLogo>gone.png</StartupLogo>"
                                          "<StartupLogo>Logo.PNG</StartupLogo>"
                                          "<MapLogosPath></MapLogosPath>") +
                                V1Product(65535, "P1", "<MapLogosPath>nothing</MapLogosPath>")),
               "Info.xml");
    // These files have to exist before Read, because the names are looked up on disk while the
    // bundle is read.
    mScratch.Write("V1.omap/P1/notice.txt", "n");
    mScratch.Write("V1.omap/P1/logo.png", "l");
    Read(folder);
    EXPECT_TRUE(mFamilies.empty());
    ASSERT_EQ(mProducts.size(), 2u);
    // With family id 0 the key in the table is the bare product id, here 1. The other product uses
    // 65535, the largest id that fits into the lower 16 bits of a key.
    const tdb::ProductInfo_t& first = mProducts.at(1);
    EXPECT_EQ(first.mProductPath, folder + L"P1/");
    EXPECT_EQ(first.mTdbPath, folder + L"P1/p.tdb");
    // No "base" folder is created in this test, yet its path is set: unlike a notice or a logo,
    // the base map path is not dropped when it is missing.
    EXPECT_EQ(first.mBaseMapPath, folder + L"P1/base/");
    EXPECT_EQ(first.mNotice.Value().first, folder + L"P1/notice.txt");
    // A version 1 "Notice" is paired with the system encoding; the version 2 test below gets UTF-8
    // for a "NoticeUtf8" file.
    EXPECT_EQ(first.mNotice.Value().second, win::SystemEncoding());
    // Two logos are described, but "gone.png" is not on disk, so one remains.
    EXPECT_EQ(first.mStartupLogos, std::vector<std::wstring>{folder + L"P1/logo.png"});
    EXPECT_EQ(first.mMapLogosPath.Value(), folder + L"P1/") << "an empty text is the folder";
    EXPECT_EQ(first.mDataFormat, 0) << "only \"NT\" is the newer format";
    EXPECT_EQ(first.mInstallType, tdb::eBundle);
    // "nothing" does not exist in the product folder, so the path stays unknown.
    EXPECT_FALSE(mProducts.at(65535).mMapLogosPath.IsKnown());
}

TEST_F(ProductBundle, Version2FamilyFilesAndProductFiles)
{
    // Apart from p.tdb none of these files is on disk, and their paths are still expected, unlike
    // the notice and logos of version 1. The product file with the id "Other" has an absolute path
    // and does not make the bundle bad, because that id is not used.
    const std::wstring folder = Bundle(
        "V2", BundleXml(2, "<Name>Fam</Name><DataFormat>NT</DataFormat><ID>2</ID><Files>"
                           "<File id=\"IDX\">f.idx</File><File id=\"MDR\">mdr</File>"
                           "<File id=\"Extra\">e2</File><File id=\"Trails\">t.db</File>"
                           "<File id=\"Extra\">e1</File><File id=\"MDR\">mdr2/</File></Files>" +
                               V2Product(1, "P1",
                                         "<File id=\"Notice\">n.txt</File>"
                                         "<File id=\"StartupLogo\">s.png</File>"
                                         "<File id=\"TDB\">p.tdb</File>"
                                         "<File id=\"NoticeUtf8\">n8.txt</File>"
                                         "<File id=\"Other\">/ignored</File>",
                                         "<MapLogosPath>logos</MapLogosPath>")));
    Read(folder);
    const tdb::Family_t& family = mFamilies.at(2);
    EXPECT_EQ(family.mIdxPath.Value(), folder + L"f.idx");
    EXPECT_EQ(family.mMdrPath.Value(), folder + L"mdr2/") << "the later one, with one slash";
    // Files sharing an id keep the order of the description, e2 before e1, while for "MDR" a
    // single path is kept.
    EXPECT_EQ(family.GetFilesFromMultiMap(L"Extra"),
              (std::vector<std::wstring>{folder + L"e2", folder + L"e1"}));
    EXPECT_EQ(family.NamedTrailsFile().Value(), folder + L"t.db");
    EXPECT_EQ(family.mFileSystemType, 1);

    // The key holds the family id in the upper 16 bits and the product id in the lower ones: 2 *
    // 65536 + 1 = 0x20001.
    const tdb::ProductInfo_t& product = mProducts.at(0x20001);
    EXPECT_EQ(product.mFamilyName, L"Fam");
    EXPECT_EQ(product.mTdbPath, folder + L"P1/p.tdb");
    // The product has both a "Notice" and a "NoticeUtf8"; the UTF-8 one is expected, together with
    // its encoding.
    EXPECT_EQ(product.mNotice.Value().first, folder + L"P1/n8.txt");
    EXPECT_EQ(product.mNotice.Value().second, win::Utf8Encoding());
    EXPECT_EQ(product.mStartupLogos, std::vector<std::wstring>{folder + L"P1/s.png"});
    EXPECT_EQ(product.mMapLogosPath.Value(), folder + L"P1/logos/");
    EXPECT_EQ(product.mDataFormat, 1);
}

// A known family adds nothing more; a known product ends the products of the bundle.
TEST_F(ProductBundle, KnownIdsAreNotReplaced)
{
    const std::string tdbFile = "<File id=\"TDB\">p.tdb</File>";
    Read(Bundle("First", BundleXml(2, "<Name>First</Name><DataFormat>NT</DataFormat><ID>3</ID>" +
                                          V2Product(1, "P1", tdbFile))));
    // The second bundle repeats family id 3 but brings a new product id. Its product would have
    // the key 0x30002, and it is not added because the family is already known.
    Read(Bundle("Again", BundleXml(2, "<Name>Again</Name><DataFormat>NT</DataFormat><ID>3</ID>" +
                                          V2Product(2, "P1", tdbFile))));
    EXPECT_EQ(mFamilies.at(3).mName, L"First");
    EXPECT_FALSE(mProducts.contains(0x30002));

    // Without an "ID" the family check does not apply and the keys are the product ids. The first
    // product 4 is added, the second 4 is known and ends the list, so 5 is not reached.
    Read(Bundle("NoId", BundleXml(2, "<Name>NoId</Name><DataFormat>NT</DataFormat>" +
                                         V2Product(4, "P1", tdbFile) + V2Product(4, "P1", tdbFile) +
                                         V2Product(5, "P1", tdbFile))));
    EXPECT_TRUE(mProducts.contains(4));
    EXPECT_FALSE(mProducts.contains(5));
}

// What came before a product without a product file stays.
TEST_F(ProductBundle, AVersion2ProductWithoutProductFileFailsAfterTheEarlierOnes)
{
    // Product 1 is complete, product 2 has only a notice. The order matters: the test shows that
    // the first one is kept when the second one fails.
    const std::wstring folder =
        Bundle("NoTdb", BundleXml(2, "<Name>N</Name><DataFormat>NT</DataFormat><ID>4</ID>" +
                                         V2Product(1, "P1", "<File id=\"TDB\">p.tdb</File>") +
                                         V2Product(2, "P1", "<File id=\"Notice\">n.txt</File>")));
    try
    {
        Read(folder);
        ADD_FAILURE();
    }
    catch (const tdb::BadProductInstallation_t& e)
    {
        // The exception carries the name of the family, "N", not that of the failing product,
        // "P2".
        EXPECT_EQ(e.ProductName(), L"N");
    }
    EXPECT_TRUE(mFamilies.contains(4));
    EXPECT_TRUE(mProducts.contains(0x40001));
}

// Paths leaving the bundle make it bad: nothing of it is added, and the bundles after it
// still load.
TEST_F(ProductBundle, PathsLeavingTheBundleMakeItBad)
{
    // This folder lies next to the bundles, not inside one. Its file exists, so a path that
    // reaches it cannot be refused merely because nothing is there.
    mScratch.Write("secret/p.tdb", "outside");
    std::filesystem::create_directories(mScratch.Path("Link.omap"));
    // "P9" looks like a product folder of Link.omap but leads to the folder outside.
    std::filesystem::create_directory_symlink(mScratch.Path("secret"),
                                              mScratch.Path("Link.omap/P9"));
    const std::string tdbFile = "<File id=\"TDB\">p.tdb</File>";
    const struct
    {
        // Names the bundle folder and also steers the loop: a name containing "Link" uses the
        // prepared Link.omap, any other gets a bundle of its own.
        const char* name;
        int version;
        // What follows "Name" and "DataFormat". Family files start from the bundle folder, product
        // files from the product folder, so "../secret/p.tdb" and "../../secret/p.tdb" reach the
        // same outside file. The long names have 256 and 300 characters, while Linux file systems
        // commonly allow 255 bytes.
        std::string children;
    } cases[] = {
        {"ParentFamilyFile", 2, "<ID>20</ID><Files><File id=\"TYP\">../x</File></Files>"},
        {"AbsoluteFamilyFile", 2, "<ID>20</ID><Files><File id=\"SID\">/etc/passwd</File></Files>"},
        {"ParentProductFile", 2,
         "<ID>20</ID>" + V2Product(1, "P1", "<File id=\"TDB\">sub/../../x</File>")},
        {"AbsoluteNotice", 2,
         "<ID>20</ID>" + V2Product(1, "P1",
                                   tdbFile + "<File id=\"NoticeUtf8\">"
                                             "/etc/passwd</File>")},
        {"ParentDirectory", 2, "<ID>20</ID>" + V2Product(1, "..", tdbFile)},
        {"SecondProductLeaves", 2,
         "<ID>20</ID>" + V2Product(1, "P1", tdbFile) +
             V2Product(2, "P1", tdbFile, "<MapLogosPath>../../x</MapLogosPath>")},
        {"Link", 2, "<ID>20</ID>" + V2Product(1, "P9", tdbFile)},
        {"ThroughLink", 2, "<ID>20</ID><Files><File id=\"TYP\">P9/p.tdb</File></Files>"},
        // A name the system refuses to look at lies nowhere, as for every other check.
        {"LongName", 2,
         "<ID>20</ID><Files><File id=\"TYP\">" + std::string(256, 'n') + "</File></Files>"},
        {"LongProductFile", 2,
         "<ID>20</ID>" +
             V2Product(1, "P1", "<File id=\"TDB\">" + std::string(300, 't') + "</File>")},
        {"V1Link", 1, "<ID>20</ID>" + V1Product(1, "P9")},
        {"V1ParentTdb", 1, "<ID>20</ID>" + V1Product(1, "P1", "", "../../secret/p.tdb")},
        {"V1AbsoluteLogo", 1,
         "<ID>20</ID>" + V1Product(1, "P1", "<AboutLogo>/etc/passwd</AboutLogo>")},
        {"V1ParentIdx", 1, "<ID>20</ID><IDX>../secret/p.tdb</IDX>"},
        // Without its folder a product's files would be relative to the working folder.
        {"V1MissingDirectory", 1, "<ID>20</ID>" + V1Product(1, "nowhere")},
    };
    for (const auto& c : cases)
    {
        const std::string name = c.version == 2 ? "Info_v2.xml" : "Info.xml";
        const std::string folder = c.name + std::string(".omap");
        // Bundle would create a new folder without the link, so for these cases only the
        // description is written, into the folder that holds "P9".
        if (std::string(c.name).find("Link") != std::string::npos)
            mScratch.Write(
                "Link.omap/" + name,
                BundleXml(c.version, "<Name>Bad</Name><DataFormat>NT</DataFormat>" + c.children));
        const std::wstring bad =
            std::string(c.name).find("Link") != std::string::npos
                ? mScratch.W("Link.omap") + L"/"
                : Bundle(c.name,
                         BundleXml(c.version,
                                   "<Name>Bad</Name><DataFormat>NT</DataFormat>" + c.children),
                         name);
        EXPECT_THROW(Read(bad), tdb::BadProductInstallation_t) << c.name;
        // Both tables must stay empty even for "SecondProductLeaves", whose family and first
        // product are fine. This differs from a missing product file, where the earlier entries
        // stay.
        EXPECT_TRUE(mFamilies.empty()) << c.name;
        EXPECT_TRUE(mProducts.empty()) << c.name;
        // Link.omap serves several cases. A version 2 description left there would be preferred
        // over the Info.xml of "V1Link", which would then test the wrong text. For the other cases
        // there is nothing to remove, and remove() just returns false.
        std::filesystem::remove(mScratch.Path("Link.omap/" + name));
    }
    // Uses the same tables as the failed reads, so it also shows that those left nothing behind
    // that blocks a later bundle.
    Read(Bundle("Good", BundleXml(2, "<Name>Good</Name><DataFormat>NT</DataFormat><ID>21</ID>" +
                                         V2Product(1, "P1", tdbFile))));
    // Family 21 is 0x15, so product 1 has the key 0x150001.
    EXPECT_TRUE(mProducts.contains(0x150001));
}

TEST_F(ProductBundle, AnIdAbove65535IsABadBundle)
{
    // The constructor alone must throw, without a call of Info. An id of 70000 would not fit into
    // the 16 bits that a product key has for the family.
    for (const int version : {1, 2})
        EXPECT_THROW(
            tdb::ProductBundle_t(Bundle(
                "Big" + std::to_string(version),
                BundleXml(version, "<Name>B</Name><DataFormat>NT</DataFormat><ID>70000</ID>"),
                version == 1 ? "Info.xml" : "Info_v2.xml")),
            tdb::BadProductInstallation_t);
}

TEST_F(ProductBundle, FilesAddedToAVersion2DescriptionInMemory)
{
    const std::wstring folder =
        Bundle("Edit", BundleXml(2, "<Name>E</Name><DataFormat>NT</DataFormat><ID>8</ID>"
                                    "<Files><File id=\"IDX\" unit_id=\"u\">e.idx</File></Files>"));
    // Kept to compare with the file after the change in memory.
    const std::string before = mScratch.Read("Edit.omap/Info_v2.xml");
    tdb::ProductBundle_t bundle(folder);
    EXPECT_FALSE(bundle.IsFileAddedToMp2Bundle(L"Added.sid", L"SID"));
    bundle.AddFileToMp2Bundle(L"added.sid", L"SID");
    // Both the file name and the id are compared without regard to case: "added.sid" with "SID"
    // was put in.
    EXPECT_TRUE(bundle.IsFileAddedToMp2Bundle(L"ADDED.sid", L"sid"));
    EXPECT_TRUE(bundle.IsFileAddedToMp2Bundle(L"e.idx", L"IDX"));
    EXPECT_EQ(mScratch.Read("Edit.omap/Info_v2.xml"), before) << "nothing is written to disk";
    xml::OStringStream_t written;
    bundle.Write(written);
    // Writing the changed description must not lose attributes of the entries that were there
    // before.
    EXPECT_NE(written.Str().find("unit_id=\"u\""), std::string::npos) << written.Str();
    // Info works on the description in memory, so the added file is found although it exists
    // neither in Info_v2.xml nor on disk.
    bundle.Info(mFamilies, mProducts);
    EXPECT_EQ(mFamilies.at(8).mPointAddressFiles, std::vector<std::wstring>{folder + L"added.sid"});

    // A family without "Files" takes no file.
    tdb::ProductBundle_t bare(
        Bundle("Bare", BundleXml(2, "<Name>E</Name><DataFormat>NT</DataFormat><ID>8</ID>")));
    // The call does not report that nothing was added; only the query afterwards tells.
    bare.AddFileToMp2Bundle(L"added.sid", L"SID");
    EXPECT_FALSE(bare.IsFileAddedToMp2Bundle(L"added.sid", L"SID"));
    // A version 1 bundle can be asked too and answers false.
    EXPECT_FALSE(tdb::ProductBundle_t(Bundle("One",
                                             BundleXml(1, "<Name>O</Name><DataFormat>NT"
                                                          "</DataFormat><ID>8</ID>"),
                                             "Info.xml"))
                     .IsFileAddedToMp2Bundle(L"e.idx", L"IDX"));
}

TEST(InstallTypeToString, NamesEveryTypeAndUnknownBeyond)
{
    // The cases use plain numbers instead of enumerators, so they also fix which number belongs to
    // which text. 6 and -1 lie just outside the named range on either side.
    const std::pair<int, const wchar_t*> cases[] = {
        {0, L"Legacy"},        {1, L"Bundle"},
        {2, L"Card"},          {3, L"CardWithoutBaseMap"},
        {4, L"EncryptedCard"}, {5, L"EncryptedCardWithoutBaseMap"},
        {6, L"Unknown"},       {-1, L"Unknown"}};
    for (const auto& [value, text] : cases)
        EXPECT_EQ(tdb::InstallTypeToString(static_cast<tdb::InstallType_t>(value)), text) << value;
}
} // namespace
