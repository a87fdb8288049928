/*
 * Answers three consumers from the installed-product catalogue: error reports, usage reports and
 * the reading of device map files. The two lists share one walk that leaves out the no-map
 * product, and they copy what they need from each entry. They differ in how they fail: the error
 * report mostly falls back to an empty list, the usage provider lets exceptions through, and the
 * encoding lookup falls back to the system's encoding.
 */
#include "app_MapProducts.h"

#include "ERR/err_CrashLog.h"
#include "ODX/odx_VtlFile.h"
#include "Pentavel/pv_AnalyticsReporter.h"
#include "TDB/tdb_Exception.h"
#include "TDB/tdb_ProductDir.h"
#include "TDB/tdb_ProductUtilities.h"
#include "WIN/win_Encoding.h"
#include "WIN/win_FileException.h"

#include <vector>

namespace app
{
namespace
{
// The directory's products but the no-map product.
template <class Each> void ForEachInstalledProduct(Each each)
{
    for (const auto& [id, product] : tdb::ProductDirWithoutHandler().Products())
        if (id != tdb::NoMapProduct().mId)
            each(product);
}

std::vector<err::InstalledProduct_t> ErrorReportProducts()
{
    // Filled locally, so when the catalogue fails midway the products gathered so far are dropped
    // and the list is empty, not partial.
    std::vector<err::InstalledProduct_t> products;
    try
    {
        ForEachInstalledProduct(
            [&products](const tdb::Product_t& product)
            {
                err::InstalledProduct_t listed{product.mName, {}};
                for (const auto& entry : product.mCopyrights.Entries())
                    if (entry.IsShown())
                        listed.mCopyrights.push_back(entry.mText);
                products.push_back(listed);
            });
    }
    catch (const win::FileNotFound_t&)
    {
        // A missing file is passed on to the caller, unlike the errors caught below. Handlers are
        // tried in order, so this one has to stay first.
        throw;
    }
    catch (const glo::Exception_t&)
    {
        // No product, or a broken installation: the report names none.
        return {};
    }
    return products;
}

class UsageReportProducts_t : public pv::MapProductsProviderIntf_t
{
public:
    std::vector<pv::MapProduct_t> Products() override
    {
        std::vector<pv::MapProduct_t> products;
        ForEachInstalledProduct(
            [&products](const tdb::Product_t& product)
            {
                pv::MapProduct_t listed;
                listed.mProductId = product.mId;
                // The family is the upper half of the product id: 0x00120003 gives 0x0012, that is
                // 18.
                listed.mFamilyId = static_cast<std::int32_t>(product.mId >> 16);
                listed.mName = product.mName;
                listed.mVersion = product.mVersion.String();
                listed.mIsDem = product.mHasDem;
                for (const auto& entry : product.mCopyrights.Entries())
                    listed.mNotices.push_back(pv::RightsNotice_t{!entry.IsShown(), entry.mText});
                // For a product on a card, eCard takes the place of whatever install type the
                // entry holds.
                listed.mInstallType =
                    tdb::InstallTypeToString(product.mIsCard ? tdb::eCard : product.mInstallType);
                // Asked with the same upper half of the id as the family, here as an unsigned
                // 16-bit value.
                listed.mIsCustomDrawnMap =
                    tdb::CustomDrawTypesOpen(static_cast<std::uint16_t>(product.mId >> 16));
                products.push_back(listed);
            });
        return products;
    }
};

win::StringEncoding_t MapProductEncoding(std::uint32_t productId)
{
    try
    {
        const tdb::Product_t& product = tdb::ProductDirWithoutHandler().FindProduct(productId);
        const win::StringEncoding_t encoding =
            win::EncodingOfWindowsCodePage(static_cast<std::uint16_t>(product.mCodePage));
        // This value is taken as "no encoding for that code page"; control then drops to the
        // system's encoding, as it does after an exception.
        if (encoding != 0xFFFFFFFFu)
            return encoding;
    }
    catch (const glo::Exception_t&)
    {
        // Not installed, or no catalogue: the system's encoding.
    }
    return win::SystemEncoding();
}
} // namespace

pv::MapProductsProviderIntf_t& UsageReportMapProducts()
{
    // The reference handed out stays valid because the object is static. It caches nothing, so
    // each Products() call walks the catalogue again.
    static UsageReportProducts_t products;
    return products;
}

void InstallMapProductProviders()
{
    err::SetProductsProvider(&ErrorReportProducts);
    pv::SetMapProductsProvider(&UsageReportMapProducts());
    odx::SetProductEncodingHook(&MapProductEncoding);
}
} // namespace app
