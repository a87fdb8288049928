// Expands arbitrary bytes as gzip data. Nothing may crash or hang; damaged data is an
// exception, and nothing unpacks past the size cap.
#include "fuzz_Target.h"

#include "GLO/glo_Exception.h"
#include "ZIP/zip_CompressFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
constexpr std::uint64_t gcGunzipSizeCap = 16ULL << 20;
} // namespace

KELVANE_FUZZ_TARGET(Gunzip, data, size)
{
    std::string result;
    try
    {
        zip::UncompressString(std::vector<unsigned char>(data, data + size), result,
                              gcGunzipSizeCap);
    }
    catch (const glo::Exception_t&)
    {
        return 0;
    }
    if (result.size() > gcGunzipSizeCap)
        std::abort();
    return 0;
}
