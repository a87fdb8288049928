// The providers the application installs answer the reports and the map-set files from the
// product catalogue, and a broken map installation ends none of them. Each case runs in a
// process of its own: the catalogue is built once per process.
#include "app_MapProducts.h"

#include "ERR/err_CrashLog.h"
#include "ODX/odx_VtlFile.h"
#include "Pentavel/pv_AnalyticsReporter.h"
#include "TDB/tdb_Exception.h"
#include "TDB/tests/tdb_ProductFixture.h"
#include "TST/tst_FreshProcess.h"
#include "TST/tst_ScratchFolder.h"
#include "WIN/win_Encoding.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>

namespace
{
// Points the data folders at a new scratch folder and returns its maps folder; the folder
// stays until the process ends.
std::filesystem::path MapProductsDataFolder()
{
    static const tst::ScratchFolder_t scratch;
    setenv("XDG_DATA_HOME", scratch.Path("data").c_str(), 1);
    setenv("XDG_DATA_DIRS", scratch.Path("share").c_str(), 1);
    return scratch.Path("data") / "Orvelt" / "Maps";
}

// The hook installed for the map-set files, left installed.
odx::ProductEncodingHook_t InstalledEncodingHook()
{
    const odx::ProductEncodingHook_t hook = odx::SetProductEncodingHook(nullptr);
    odx::SetProductEncodingHook(hook);
    return hook;
}

TEST(MapProducts, TheReportsAndMapSetFilesNameTheInstalledProducts)
{
    tst::InFreshProcess(
        []
        {
            tdb::test::WriteBundle(MapProductsDataFolder() / "Topo.omap", 1, "Topo",
                                   tdb::test::SignedProductFile(0x10001, "Topo West", 250));
            app::InstallMapProductProviders();
            EXPECT_EQ(err::ProductsString(),
                      L"Topo West -- \u00A91995-1999 Orvelt Ltd. or its subsidiaries");

            const std::vector<pv::MapProduct_t> products = app::UsageReportMapProducts().Products();
            ASSERT_EQ(products.size(), 1u);
            EXPECT_EQ(products[0].mProductId, 0x10001);
            EXPECT_EQ(products[0].mFamilyId, 1);
            EXPECT_EQ(products[0].mName, L"Topo West");
            EXPECT_EQ(products[0].mVersion, L"2.50");
            EXPECT_EQ(products[0].mInstallType, L"Bundle");
            ASSERT_EQ(products[0].mNotices.size(), 1u);
            EXPECT_FALSE(products[0].mNotices[0].mHidden);
            EXPECT_EQ(InstalledEncodingHook()(0x10001), win::EncodingOfWindowsCodePage(1252));
            EXPECT_EQ(InstalledEncodingHook()(0x90001), win::SystemEncoding());
        });
}

TEST(MapProducts, ABrokenInstallationEndsNoReport)
{
    tst::InFreshProcess(
        []
        {
            tdb::test::WriteBundle(MapProductsDataFolder() / "Wrong.omap", 1, "Wrong",
                                   tdb::test::SignedProductFile(0x10002, "W"));
            app::InstallMapProductProviders();
            EXPECT_EQ(err::ProductsString(), L"None");
            EXPECT_THROW(app::UsageReportMapProducts().Products(), tdb::BadProductInstallation_t);
            EXPECT_EQ(InstalledEncodingHook()(0x10001), win::SystemEncoding());
        });
}
} // namespace
