// Opens arbitrary bytes as a photo and reads every value. Nothing may crash or hang; only the
// photo exceptions may leave.
#include "fuzz_Target.h"

#include "TST/tst_ScratchFolder.h"
#include "XIF/xif_Exception.h"
#include "XIF/xif_Image.h"

#include <cstddef>
#include <cstdint>
#include <fstream>

namespace
{
const tst::ScratchFolder_t& ExifFolder()
{
    static const tst::ScratchFolder_t folder;
    return folder;
}
} // namespace

KELVANE_FUZZ_TARGET(ExifRead, data, size)
{
    std::ofstream(ExifFolder().Path("photo.jpg"), std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    try
    {
        const xif::Image_t image(ExifFolder().W("photo.jpg"));
        image.Position();
        image.Altitude();
        image.Description();
        image.TimeCreated();
        image.IsValid();
    }
    catch (const xif::Exception_t&)
    {
    }
    return 0;
}
