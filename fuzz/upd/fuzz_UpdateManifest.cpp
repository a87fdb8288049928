// Reads arbitrary bytes as an update package's manifest. Nothing may crash or hang; the only
// exception that may leave the reader is the refusal of the package.
#include "fuzz_Target.h"

#include "UPD/linux/upd_UpdatePackage.h"

#include <cstddef>
#include <cstdint>
#include <string>

KELVANE_FUZZ_TARGET(UpdateManifest, data, size)
{
    try
    {
        upd::UpdateManifest_t::Parse(std::string(reinterpret_cast<const char*>(data), size));
    }
    catch (const upd::InvalidUpdatePackage_t&)
    {
    }
    return 0;
}
