/*
 * Reads and writes one registry number per product, in a subkey named by the decimal product id.
 * Both functions start from SharedProductsKey and keep nothing in memory, so a change shows at the
 * next read. Reading turns registry errors into an unknown angle; storing lets them reach the
 * caller.
 */
#include "TDB/tdb_ProjectionAngleSetting.h"

#include "WIN/win_RegException.h"
#include "WIN/win_RegKey.h"
#include "WIN/win_RegistryUtils.h"

#include <string>

namespace tdb
{
namespace
{
const std::wstring scProjectionAngle = L"ProjectionAngle";
constexpr std::uint32_t scMaxProjectionAngle = 89;

win::RegKey_t SharedProductsKey()
{
    return win::RegKey_t(win::SharedSettingsKey(), L"Products");
}
} // namespace

glo::Optional_t<std::uint8_t> StoredProjectionAngle(std::uint32_t productId)
{
    try
    {
        const win::RegKey_t products = SharedProductsKey();
        const std::wstring name = std::to_wstring(productId);
        if (!products.SubKeyExists(name))
            return {};
        const win::RegKey_t product(products, name);
        if (!product.ValueExists(scProjectionAngle))
            return {};
        std::uint32_t angle = 0;
        // The limit is tested on the full 32-bit number: narrowed first, 300 would become 44 and
        // pass.
        if (!win::RegistryUtils::GetRegistryValue(product.Hive(), product.Path(), scProjectionAngle,
                                                  angle) ||
            angle > scMaxProjectionAngle)
            return {};
        return static_cast<std::uint8_t>(angle);
    }
    catch (const win::RegError_t&)
    {
        return {};
    }
}

void StoreProjectionAngle(std::uint32_t productId, const glo::Optional_t<std::uint8_t>& angle)
{
    const win::RegKey_t product(SharedProductsKey(), std::to_wstring(productId));
    // Deletes only a value that exists, so clearing an angle twice is no error.
    if (angle.IsKnown())
        win::RegistryUtils::SetRegistryValue(product.Hive(), product.Path(), scProjectionAngle,
                                             std::uint32_t(angle.Value()));
    else if (product.ValueExists(scProjectionAngle))
        product.Delete(scProjectionAngle);
}
} // namespace tdb
