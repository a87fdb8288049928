#include "TDB/tdb_ProductDir.h"

#include "TDB/tdb_Exception.h"
#include "TDB/tdb_ProductSelection.h"
#include "TDB/tests/tdb_ProductFixture.h"

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace
{
using tdb::ProductDir_t;
using tdb::test::BundleProductInfo;
using tdb::test::SignedProductFile;

class RecordingDirListener_t : public tdb::ProductDirListener_t
{
public:
    void ProductDirUpdate() override { ++mUpdates; }
    void ProductRemoved(const unsigned int& id) override { mRemoved.push_back(id); }

    int mUpdates = 0;
    std::vector<unsigned int> mRemoved;
};

class RejectAll_t : public tdb::ProductFilterIntf_t
{
public:
    bool IsAllowed(const tdb::Product_t&) const override { return false; }
};

class ProductDir : public ::testing::Test
{
protected:
    ~ProductDir() override { ProductDir_t::AllowNoMap(false); }

    // A product folder "<name>/" holding the product file.
    std::wstring Product(const std::string& name, const std::string& file)
    {
        mScratch.Write(name + "/p.tdb", file);
        return mScratch.W(name) + L"/";
    }
    // Builds from products whose entry ids are given, each with its own file.
    std::unique_ptr<ProductDir_t> Build(const std::map<std::uint32_t, std::string>& files)
    {
        std::map<std::uint32_t, tdb::ProductInfo_t> products;
        std::map<std::uint16_t, tdb::Family_t> families;
        for (const auto& [id, file] : files)
        {
            products.emplace(id, BundleProductInfo(Product(std::to_string(id), file)));
            tdb::Family_t family;
            family.mId = static_cast<std::uint16_t>(id >> 16);
            families.emplace(family.mId, family);
        }
        return std::make_unique<ProductDir_t>(families, products);
    }
    // The text of the bad installation the build throws; "" when it builds.
    std::wstring BadBuildText(const std::map<std::uint32_t, std::string>& files)
    {
        try
        {
            Build(files);
        }
        catch (const tdb::BadProductInstallation_t& e)
        {
            return L"bad:" + e.Reason();
        }
        return L"";
    }

    tst::ScratchFolder_t mScratch;
};

// The digest of a fixture, as `openssl dgst -sha1` gives it for the same bytes.
TEST(ProductSignature, IsTheSha1OfTheBytes)
{
    const std::string bytes =
        tdb::test::TdbBuilder().Record('P', tdb::test::HeaderBody(0x10001, "P")).Str();
    const tdb::SignatureDigest_t digest =
        tdb::ComputeSignature(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    std::string hex;
    for (std::uint8_t byte : digest)
    {
        char two[3];
        std::snprintf(two, sizeof two, "%02x", byte);
        hex += two;
    }
    EXPECT_EQ(hex, "f2e48bd2a0209dd2d273b13b1552f22f556b592e");
    EXPECT_TRUE(tdb::SignatureMatches({digest.begin(), digest.end()}, digest));
    EXPECT_FALSE(tdb::SignatureMatches({digest.begin(), digest.end() - 1}, digest));
}

TEST_F(ProductDir, AnEmptyListThrowsUnlessNoMapIsAllowed)
{
    EXPECT_THROW(ProductDir_t({}, {}), tdb::NoProductsInstalled_t);
    ProductDir_t::AllowNoMap(true);
    const ProductDir_t directory({}, {});
    ASSERT_EQ(directory.Products().size(), 1u);
    EXPECT_EQ(directory.FindProduct(0).mName, L"No Map");
}

TEST_F(ProductDir, TheFilesIdMustBeTheBundlesExceptTwoAndThree)
{
    const std::unique_ptr<ProductDir_t> swapped =
        Build({{2, SignedProductFile(3, "Three")}, {0x10001, SignedProductFile(0x10001, "A")}});
    EXPECT_EQ(swapped->FindProduct(3).mName, L"Three");
    EXPECT_EQ(swapped->Products().count(2), 0u);
    EXPECT_EQ(BadBuildText({{3, SignedProductFile(2, "Two")}}), L"");
    EXPECT_EQ(BadBuildText({{2, SignedProductFile(4, "Four")}}), L"bad:Mis-matched product IDs");
    EXPECT_EQ(BadBuildText({{2, SignedProductFile(3, "A")}, {3, SignedProductFile(3, "B")}}),
              L"bad:Duplicate product ID");
}

TEST_F(ProductDir, SignaturesAreTestedFromFormat400On)
{
    const auto unsignedFile = [](std::uint16_t format)
    {
        return tdb::test::TdbBuilder()
            .Record('P', tdb::test::VersionedHeaderBody(0x10001, "P", 100, format))
            .Str();
    };
    const auto withSignature = [&](std::size_t size)
    {
        tst::LeBytes_t bytes;
        bytes.Fill(size, 0x5A);
        return tdb::test::TdbBuilder()
            .Raw(tst::LeBytes_t(unsignedFile(300)))
            .Record('T', bytes)
            .Str();
    };
    std::string tampered = SignedProductFile(0x10001, "P");
    tampered[12] ^= 1;
    const struct
    {
        std::string file;
        std::wstring result;
    } rows[] = {
        {unsignedFile(399), L""},     {unsignedFile(400), L"bad:"},
        {withSignature(19), L"bad:"}, {withSignature(21), L"bad:"},
        {withSignature(20), L"bad:"}, {SignedProductFile(0x10001, "P"), L""},
        {tampered, L"bad:"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(BadBuildText({{0x10001, row.file}}), row.result) << row.file.size();
}

TEST_F(ProductDir, AFileThatCannotBeOpenedOrReadNamesTheProductAndItsFolder)
{
    const std::wstring folder = mScratch.W("gone") + L"/";
    try
    {
        ProductDir_t({}, {{0x10001, BundleProductInfo(folder, L"Topo")}});
        ADD_FAILURE();
    }
    catch (const tdb::BadProductInstallation_t& e)
    {
        EXPECT_EQ(e.Reason(), L"Cannot open the tdb file");
        EXPECT_EQ(e.ProductName(), L"Topo");
        EXPECT_EQ(e.ProductFolder(), folder);
    }
    // A named pipe is refused without waiting for a writer.
    const std::wstring pipe = mScratch.W("pipe") + L"/";
    std::filesystem::create_directories(mScratch.Path("pipe"));
    ASSERT_EQ(mkfifo(mScratch.Path("pipe/p.tdb").c_str(), 0600), 0);
    EXPECT_THROW(ProductDir_t({}, {{0x10001, BundleProductInfo(pipe)}}),
                 tdb::BadProductInstallation_t);
    // A link is not followed, even to a good product file.
    EXPECT_EQ(BadBuildText({{0x10001, SignedProductFile(0x10001, "P")}}), L"");
    std::filesystem::create_directories(mScratch.Path("link"));
    std::filesystem::create_symlink(mScratch.Path("65537/p.tdb"), mScratch.Path("link/p.tdb"));
    try
    {
        ProductDir_t({}, {{0x10001, BundleProductInfo(mScratch.W("link") + L"/")}});
        ADD_FAILURE();
    }
    catch (const tdb::BadProductInstallation_t& e)
    {
        EXPECT_EQ(e.Reason(), L"Cannot open the tdb file");
    }

    const std::string cut = tdb::test::TdbBuilder()
                                .Record('P', tdb::test::FullHeaderBody(0x10001, "Cut Map"))
                                .CutRecord('L', tdb::test::TileBody(1, 0, 4, 4, 0, 0, {1}), 5)
                                .Str();
    const std::wstring cutFolder = Product("cut", cut);
    try
    {
        ProductDir_t({}, {{0x10001, BundleProductInfo(cutFolder)}});
        ADD_FAILURE();
    }
    catch (const tdb::BadProductInstallation_t& e)
    {
        EXPECT_EQ(e.Reason(), L"Error reading record");
        EXPECT_EQ(e.ProductName(), L"Cut Map");
        EXPECT_EQ(e.ProductFolder(), cutFolder);
    }
}

// Extents beyond the poles are reported as the product's bad installation, not as a bare
// range error of the geometry.
TEST_F(ProductDir, ExtentsBeyondThePolesAreABadInstallation)
{
    tst::LeBytes_t header = tdb::test::HeaderBody(0x10001, "Polar");
    header.U16(100).CText("F").U8(0).U8(0).U8(1).U8(1).U8(1).U8(0).U32(0).U8(0);
    header.U8(0).U8(0).U8(0).I32(0x40000001).I32(0).I32(0).I32(0);
    const std::wstring folder = Product("polar", tdb::test::TdbBuilder().Record('P', header).Str());
    try
    {
        ProductDir_t({}, {{0x10001, BundleProductInfo(folder)}});
        ADD_FAILURE();
    }
    catch (const tdb::BadProductInstallation_t& e)
    {
        EXPECT_EQ(e.Reason(), L"Product extents beyond the poles");
        EXPECT_EQ(e.ProductFolder(), folder);
    }
}

TEST_F(ProductDir, UnknownIdsAreNotFound)
{
    ProductDir_t::AllowNoMap(true);
    const ProductDir_t directory({}, {});
    try
    {
        directory.FindFamily(7);
        ADD_FAILURE();
    }
    catch (const ProductDir_t::ProductNotFound_t& e)
    {
        EXPECT_EQ(e.Reason(), L"Product 7 not found.\n");
    }
    EXPECT_THROW(directory.FindProduct(0x10001), ProductDir_t::ProductNotFound_t);
}

// A family stays while one of its products does; the no-map product alone is not enough.
TEST_F(ProductDir, RemovingProductsTellsTheListenersAndKeepsFamiliesInUse)
{
    ProductDir_t::AllowNoMap(true);
    const std::unique_ptr<ProductDir_t> directory =
        Build({{0x10001, SignedProductFile(0x10001, "A1")},
               {0x10002, SignedProductFile(0x10002, "A2")},
               {0x20001, SignedProductFile(0x20001, "B")}});
    RecordingDirListener_t listener;
    directory->AddListener(&listener);
    directory->AddListener(&listener);

    directory->RemoveProduct(0x10001);
    EXPECT_EQ(listener.mRemoved, std::vector<unsigned int>{0x10001});
    EXPECT_EQ(listener.mUpdates, 1);
    EXPECT_EQ(directory->FindFamily(1).mId, 1) << "the family's other product stays";
    directory->RemoveProduct(0x10002);
    EXPECT_THROW(directory->FindFamily(1), ProductDir_t::ProductNotFound_t);

    directory->RemoveProduct(0);
    EXPECT_EQ(listener.mRemoved.size(), 2u) << "no removal is told for the no-map product";
    EXPECT_EQ(listener.mUpdates, 3);
    EXPECT_EQ(directory->Products().count(0), 0u);

    ProductDir_t::AllowNoMap(true);
    directory->AddProduct(tdb::Family_t(), tdb::NoMapProduct());
    ProductDir_t::AllowNoMap(false);
    EXPECT_THROW(directory->RemoveProduct(0x20001), tdb::NoProductsInstalled_t);
    EXPECT_EQ(directory->Products().count(0x20001), 0u);
    EXPECT_EQ(listener.mUpdates, 4) << "the failed removal tells no update";
}

TEST_F(ProductDir, AddingNeedsANewFamilyAndTheFiltersConsent)
{
    ProductDir_t::AllowNoMap(true);
    ProductDir_t directory({}, {});
    RecordingDirListener_t listener;
    directory.AddListener(&listener);
    tdb::Family_t family;
    family.mId = 5;
    tdb::Product_t first(0x50001), second(0x50002);
    directory.AddProduct(family, first);
    directory.AddProduct(family, second);
    EXPECT_EQ(directory.Products().count(0x50002), 0u) << "the family is known already";
    EXPECT_EQ(listener.mUpdates, 1);

    glo::AutoPtr<tdb::ProductFilterIntf_t> rejectAll(new RejectAll_t);
    EXPECT_THROW(directory.ApplyFilter(rejectAll), tdb::NoProductsInstalled_t);
    EXPECT_EQ(rejectAll.get(), nullptr);
    family.mId = 6;
    directory.AddProduct(family, tdb::Product_t(0x60001));
    EXPECT_FALSE(directory.IsProductAllowed(tdb::Product_t(0x60001)));
    EXPECT_EQ(directory.Products().count(0x60001), 0u);
}

TEST_F(ProductDir, ARejectAllFilterRemovesInIdOrderUntilNothingIsLeft)
{
    const std::unique_ptr<ProductDir_t> directory =
        Build({{0x30001, SignedProductFile(0x30001, "C")},
               {0x10001, SignedProductFile(0x10001, "A")},
               {0x20001, SignedProductFile(0x20001, "B")}});
    RecordingDirListener_t listener;
    directory->AddListener(&listener);
    glo::AutoPtr<tdb::ProductFilterIntf_t> rejectAll(new RejectAll_t);
    EXPECT_THROW(directory->ApplyFilter(rejectAll), tdb::NoProductsInstalled_t);
    EXPECT_EQ(listener.mRemoved, (std::vector<unsigned int>{0x10001, 0x20001, 0x30001}));
    EXPECT_EQ(listener.mUpdates, 2);
    EXPECT_TRUE(directory->Products().empty());
    glo::AutoPtr<tdb::ProductFilterIntf_t> none;
    directory->ApplyFilter(none);
    EXPECT_TRUE(directory->Products().empty()) << "removed products do not come back";
}

class RecordingSelectionListener_t : public tdb::ProductSelectionListener_t
{
public:
    void ProductUpdate() override { ++mUpdates; }
    int mUpdates = 0;
};

TEST_F(ProductDir, ASelectionTellsChangesOnceAndForgetsARemovedProduct)
{
    const std::unique_ptr<ProductDir_t> directory = Build(
        {{0x10001, SignedProductFile(0x10001, "A")}, {0x20001, SignedProductFile(0x20001, "B")}});
    tdb::ProductSelection_t selection(*directory);
    EXPECT_THROW(selection.CurrentProduct(), tdb::NoProductSelected_t);
    RecordingSelectionListener_t listener;
    selection.AddListener(&listener);

    EXPECT_EQ(selection.CurrentProduct(0x10001).mName, L"A");
    selection.CurrentProduct(0x10001);
    EXPECT_EQ(listener.mUpdates, 1);
    EXPECT_THROW(selection.CurrentProduct(0x90001), ProductDir_t::ProductNotFound_t);
    EXPECT_EQ(selection.CurrentProduct().mName, L"A");
    selection.CurrentProduct(0x20001);
    EXPECT_EQ(listener.mUpdates, 2);

    directory->RemoveProduct(0x20001);
    EXPECT_THROW(selection.CurrentProduct(), tdb::NoProductSelected_t);
}
} // namespace
