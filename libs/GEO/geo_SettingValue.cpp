#include "GEO/geo_SettingValue.h"

#include "WIN/win_RegException.h"

#include <array>

namespace geo::detail
{
const win::RegKey_t& WithoutBadEntry(const win::RegKey_t& key, const std::wstring& name,
                                     std::size_t size,
                                     const std::function<bool(const std::uint8_t*)>& valid)
{
    if (!key.ValueExists(name))
        return key;
    std::array<std::uint8_t, 8> bytes{};
    long stored = -1;
    try
    {
        stored = key.GetBinaryValue(name, bytes.data(), static_cast<unsigned long>(size));
    }
    catch (const win::RegException_t&)
    {
        // Not binary data: removed like a value of the wrong size.
    }
    if (stored != static_cast<long>(size) || !valid(bytes.data()))
        key.Delete(name);
    return key;
}
} // namespace geo::detail
