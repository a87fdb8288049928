// Reads arbitrary bytes as a property list; a document that reads is written, read and written
// again to the same text.
#include "WIN/win_PropertyList.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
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
