// Reads arbitrary bytes as a property list; a document that reads is written, read and written
// again to the same text.
#include "fuzz_Target.h"

#include "WIN/win_PropertyList.h"

#include <cstdint>
#include <cstdlib>
#include <string>

KELVANE_FUZZ_TARGET(PropertyList, data, size)
{
    try
    {
        const win::PlistValue_t value =
            win::ReadPropertyList(std::string(reinterpret_cast<const char*>(data), size));
        const std::string written = win::WritePropertyList(value);
        if (win::WritePropertyList(win::ReadPropertyList(written)) != written)
            std::abort();
    }
    catch (const win::PropertyListError_t&)
    {
    }
    return 0;
}
