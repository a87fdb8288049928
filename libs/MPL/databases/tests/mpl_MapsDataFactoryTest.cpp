// The maps-data and product-file factories over fake strategies: which strategy is asked,
// what becomes of a prompter, and the text each failure row gives.
#include "MPL/databases/mpl_MapsDataFactory.h"

#include "MPL/core/mpl_Exception.h"
#include "MPL/databases/mpl_FolderMapsDatabase.h"
#include "MPL/databases/mpl_ProductFileFactory.h"
#include "MPL/map/mpl_Map.h"

#include "MPL/databases/tests/mpl_MapsDatabaseFixture.h"

#include "DSK/dsk_Exception.h"
#include "FIL/fil_Exception.h"
#include "WIN/win_FileException.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
// The expected texts print this id in decimal: 0x70001 is 458753, and the unregistered 0x70009
// used below is 458761.
constexpr std::uint32_t gcFactoryTestProduct = 0x70001;
constexpr tdb::FileSystemType_t gcFactoryTestType = 9;

// A prompter that tells when it is deleted.
class FactoryTestPrompter_t : public dsk::MediaPrompterIntf_t
{
public:
    // Keeps a reference to the test's own flag and writes it on destruction, so the flag has to
    // outlive the prompter, wherever ownership of it ends up.
    explicit FactoryTestPrompter_t(bool& deleted) : mDeleted(deleted) {}
    ~FactoryTestPrompter_t() override { mDeleted = true; }

private:
    bool& mDeleted;
};

// Accepts one type; every open counts, then throws what it was given or opens its folder.
class FactoryTestStrategy_t : public mpl::OpenMapsDbStrategyIntf_t
{
public:
    FactoryTestStrategy_t(tdb::FileSystemType_t type, const std::wstring& folder, int& opens)
        : mType(type), mFolder(folder), mOpens(opens)
    {
    }

    mpl::MapsDatabase_t OpenMapsDatabase(const tdb::Product_t&, const std::wstring&,
                                         const std::wstring&) const override
    {
        return Open();
    }
    mpl::MapsDatabase_t OpenMapsDatabase(const tdb::Product_t&, const std::wstring&,
                                         const std::wstring&,
                                         glo::AutoPtr<dsk::MediaPrompterIntf_t>& prompter,
                                         const thr::CancelRequested_t&) const override
    {
        // Taking the prompter empties the caller's pointer, so it lives on in this strategy after
        // the call returns. The member is mutable because the override is const.
        if (takePrompter)
            taken.reset(prompter.Take());
        return Open();
    }
    mpl::MapsDatabase_t OpenMapsDatabase(const std::wstring&) const override { return Open(); }
    mpl::MapsDatabase_t OpenMdrDatabase(const tdb::Family_t&,
                                        const thr::CancelRequested_t&) const override
    {
        return Open();
    }
    mpl::MapsDatabase_t OpenBaseMapDatabase(const tdb::Product_t&,
                                            const std::wstring&) const override
    {
        return Open();
    }
    bool Accepts(tdb::FileSystemType_t type) const override { return type == mType; }

    // Empty means the open succeeds. Tests assign it between calls, through the reference they
    // keep, to change how the same registered strategy fails.
    std::function<void()> fail;
    bool takePrompter = false;
    mutable glo::AutoPtr<dsk::MediaPrompterIntf_t> taken;

private:
    mpl::MapsDatabase_t Open() const
    {
        // Counted before fail runs, so an attempt that throws still shows up; that is how a test
        // tells a strategy that failed from one that was not asked.
        ++mOpens;
        if (fail)
            fail();
        return mpl::MapsDatabase_t(new mpl::FolderMapsDatabase_t(mFolder));
    }

    tdb::FileSystemType_t mType;
    std::wstring mFolder;
    int& mOpens;
};

class MapsDataFactory : public ::testing::Test
{
protected:
    // The two paths serve as text for the expected messages. The fake strategy ignores the product
    // it is given and opens the scratch folder instead, so nothing has to exist under /maps.
    MapsDataFactory()
        : product(mplt::AddBundleProduct(gcFactoryTestProduct, gcFactoryTestType, L"/maps/p/",
                                         L"/maps/base/"))
    {
        family.mId = 7;
        family.mFileSystemType = gcFactoryTestType;
        family.mMdrPath = glo::Optional_t<std::wstring>(L"/maps/F.MDR");
    }

    // Ownership moves to the factory, which leaves the held pointer null. The returned reference
    // is therefore good only while the fixture's factory keeps the strategy. The order of the
    // calls matters, since the factory asks the first strategy that accepts the type.
    FactoryTestStrategy_t& Add(tdb::FileSystemType_t type, int& opens)
    {
        auto* strategy = new FactoryTestStrategy_t(type, folder.W(), opens);
        glo::AutoPtr<mpl::OpenMapsDbStrategyIntf_t> held(strategy);
        factory.AddOpenMapsDbStrategy(held);
        EXPECT_EQ(held.get(), nullptr);
        return *strategy;
    }

    tst::ScratchFolder_t folder;
    tdb::Product_t product;
    tdb::Family_t family;
    thr::CancelRequestedFunctor_t cancel{nullptr};
    mpl::MapsDataFactory_t factory;
};

// Runs the call and returns the reason of the expected exception type. When nothing is thrown the
// placeholder text makes the comparison fail, and an exception of an unrelated type passes through
// and fails the test by itself.
template <class Exception_t, class Call_t> std::wstring FactoryTestReason(Call_t call)
{
    try
    {
        call();
    }
    catch (const Exception_t& e)
    {
        return e.Reason();
    }
    return L"(nothing thrown)";
}

TEST_F(MapsDataFactory, TheFirstAcceptingStrategyAloneIsAskedEvenWhenItFails)
{
    int other = 0, first = 0, second = 0;
    Add(3, other);
    FactoryTestStrategy_t& accepting = Add(gcFactoryTestType, first);
    Add(gcFactoryTestType, second);

    // This overload takes an id and finds the product the fixture added; the base-map call below
    // takes the product itself. Both reach the same strategy, hence a count of 2.
    EXPECT_EQ(factory.OpenMapsDatabase(gcFactoryTestProduct, L"IMG", L"N").Path(), folder.W());
    EXPECT_EQ(factory.OpenBaseMapDatabase(product, L"B").Path(), folder.W());
    EXPECT_EQ(first, 2);

    // With the failure set, the first type 9 strategy is asked a third time and its error is
    // reported as a map exception. The second one accepts the type as well but stays at 0, so a
    // failure does not fall through to the next strategy.
    accepting.fail = [] { throw fil::FileNotFound_t(__FILE__, __LINE__, L"x"); };
    EXPECT_EQ(FactoryTestReason<mpl::MapException_t>(
                  [&] { factory.OpenMapsDatabase(product, L"IMG", L"N"); }),
              L"File not found looking for image IMG\nProduct id: 458753\nPath: /maps/p/\n");
    EXPECT_EQ(first, 3);
    EXPECT_EQ(second, 0);
    EXPECT_EQ(other, 0);
}

TEST_F(MapsDataFactory, APrompterNotTakenIsDeletedAfterTheCall)
{
    int opens = 0;
    FactoryTestStrategy_t& strategy = Add(gcFactoryTestType, opens);
    bool deleted = false;
    // The strategy leaves the prompter where it is, so whoever owns the pointer deletes it by the
    // end of this statement.
    factory.OpenMapsDatabase(
        product, L"IMG", L"N",
        glo::AutoPtr<dsk::MediaPrompterIntf_t>(new FactoryTestPrompter_t(deleted)), cancel);
    EXPECT_TRUE(deleted);

    deleted = false;
    strategy.takePrompter = true;
    factory.OpenMapsDatabase(
        product, L"IMG", L"N",
        glo::AutoPtr<dsk::MediaPrompterIntf_t>(new FactoryTestPrompter_t(deleted)), cancel);
    EXPECT_FALSE(deleted);
    // Released by hand while the flag is still in scope. The strategy belongs to the fixture's
    // factory, which outlives the locals of this body, so a prompter left in it would write to a
    // dead variable.
    strategy.taken.reset();
    EXPECT_TRUE(deleted);
}

TEST_F(MapsDataFactory, EachFailureRowGivesItsText)
{
    int opens = 0;
    FactoryTestStrategy_t& strategy = Add(gcFactoryTestType, opens);
    glo::AutoPtr<mpl::OpenMapsDbStrategyIntf_t> bundle(
        new FactoryTestStrategy_t(mpl::gcBundleFileSystem, folder.W(), opens));
    // The reference has to be taken before the next line, because adding the strategy empties the
    // pointer.
    FactoryTestStrategy_t& bundleStrategy = static_cast<FactoryTestStrategy_t&>(*bundle);
    factory.AddOpenMapsDbStrategy(bundle);

    // One thrower for each kind of error the rows tell apart. The win exception gives the same
    // image text as the fil one thrown in the first test.
    const auto notFound = [] { throw win::FileNotFound_t(__FILE__, __LINE__, L"x"); };
    const auto noMedium = [] { throw fil::MediaUnavailable_t(__FILE__, __LINE__, L"Gone.\n"); };
    const auto badStream = [] { throw dsk::BadStream_t(__FILE__, __LINE__); };
    const std::wstring familyLines = L"Family: 7\nMdr file name: /maps/F.MDR\n";

    EXPECT_EQ(FactoryTestReason<mpl::MapException_t>(
                  [&] { factory.OpenMapsDatabase(0x70009, L"IMG", L"N"); }),
              L"Product 458761 not found.\nImage: IMG\n");

    // For a product's image or base map the medium's own text is dropped and a map exception names
    // the image. For the map directory the exception type stays and "Gone." comes first, followed
    // by the family's lines.
    strategy.fail = noMedium;
    EXPECT_EQ(FactoryTestReason<mpl::MapException_t>(
                  [&] { factory.OpenMapsDatabase(product, L"IMG", L"N"); }),
              L"File error when opening IMG\nProduct id: 458753\n");
    EXPECT_EQ(FactoryTestReason<mpl::MapException_t>(
                  [&] { factory.OpenBaseMapDatabase(product, L"BASE"); }),
              L"File error when opening BASE\nProduct id: 458753\n");
    EXPECT_EQ(FactoryTestReason<fil::MediaUnavailable_t>(
                  [&] { factory.OpenMdrDatabase(family, cancel); }),
              L"Gone.\nError opening map directory image.\n" + familyLines);

    // The overload with a prompter, here a null one, gives the same text as the one without. A
    // missing map directory is reported as an unavailable medium, not as a map exception.
    strategy.fail = notFound;
    EXPECT_EQ(FactoryTestReason<mpl::MapException_t>(
                  [&]
                  {
                      factory.OpenMapsDatabase(product, L"IMG", L"N",
                                               glo::AutoPtr<dsk::MediaPrompterIntf_t>(), cancel);
                  }),
              L"File not found looking for image IMG\nProduct id: 458753\nPath: /maps/p/\n");
    EXPECT_EQ(FactoryTestReason<fil::MediaUnavailable_t>(
                  [&] { factory.OpenMdrDatabase(family, cancel); }),
              L"Error finding MDR image file.\n" + familyLines);

    // A bad stream turns the map directory's failure into a map exception, unlike the two errors
    // above. The two spaces before BASE are part of the expected text.
    strategy.fail = badStream;
    EXPECT_EQ(
        FactoryTestReason<mpl::MapException_t>([&] { factory.OpenMdrDatabase(family, cancel); }),
        L"DSK Error finding MDR image file.\n" + familyLines);
    EXPECT_EQ(FactoryTestReason<mpl::MapException_t>(
                  [&] { factory.OpenBaseMapDatabase(product, L"BASE"); }),
              L"DSK File error when opening  BASE\nProduct id: 458753\n");

    // Opening by path has no product to take a type from, and the bundle strategy is the one
    // asked. The other strategy still throws the bad stream, so asking it instead would not give
    // this text.
    bundleStrategy.fail = notFound;
    EXPECT_EQ(FactoryTestReason<fil::MediaUnavailable_t>(
                  [&] { factory.OpenMapsDatabase(L"/maps/bundle"); }),
              L"Error opening map bundle from directory: /maps/bundle.\n");
    bundleStrategy.fail = noMedium;
    EXPECT_EQ(FactoryTestReason<fil::MediaUnavailable_t>(
                  [&] { factory.OpenMapsDatabase(L"/maps/bundle"); }),
              L"Gone.\nError opening map bundle from directory: /maps/bundle.\n");

    // The id is looked up first and is unknown, so the text names it twice and mentions no
    // storage.
    EXPECT_EQ(FactoryTestReason<mpl::MapException_t>([&] { factory.ProductExtents(0x70009); }),
              L"Product 458761 not found.\nProduct Id: 458761\n");
}

TEST_F(MapsDataFactory, AStorageNoStrategyTakesIsAMapExceptionNamingIt)
{
    int opens = 0;
    // Only type 3 is registered while the product and the family are of type 9, so the factory
    // fails before any open and the counter is still 0 at the end.
    Add(3, opens);
    EXPECT_EQ(FactoryTestReason<mpl::MapException_t>(
                  [&] { factory.OpenMapsDatabase(product, L"IMG", L"N"); }),
              L"No maps storage for file-system type 9.\nImage: IMG\nProduct id: 458753\n");
    EXPECT_EQ(
        FactoryTestReason<mpl::MapException_t>([&] { factory.OpenMdrDatabase(family, cancel); }),
        L"No maps storage for file-system type 9.\nFamily: 7\nMdr file name: /maps/F.MDR\n");
    // This product is known, unlike the one in the failure rows, so here it is the missing storage
    // that makes the call throw.
    EXPECT_THROW(factory.ProductExtents(gcFactoryTestProduct), mpl::MapException_t);

    mpl::ProductFileFactory_t files;
    EXPECT_EQ(FactoryTestReason<mpl::MapException_t>([&] { files.OpenProductFile(4, L"/p/x"); }),
              L"No product file storage for file-system type 4.\nPath: /p/x\n");
    EXPECT_EQ(opens, 0);
}

TEST(MapsDataFactoryDeathTest, NoTimeZoneStrategyHalts)
{
    // The threadsafe style runs the test afresh in a new process instead of carrying on in a
    // forked copy. The empty pattern matches any error output, so only the death itself is
    // checked.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH((void)mpl::MapsDataFactory_t().OpenTimeZoneMap(L"tz"), "");
}
} // namespace
