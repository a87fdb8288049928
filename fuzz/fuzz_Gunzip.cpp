// Expands arbitrary bytes as gzip data. Nothing may crash or hang; damaged data is an
// exception, and nothing unpacks past the size cap.
#include "GLO/glo_Exception.h"
#include "ZIP/zip_CompressFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
constexpr std::uint64_t gcSizeCap = 16ULL << 20;
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string result;
    try
    {
        zip::UncompressString(std::vector<unsigned char>(data, data + size), result, gcSizeCap);
    }
    catch (const glo::Exception_t&)
    {
        return 0;
    }
    if (result.size() > gcSizeCap)
        std::abort();
    return 0;
}
