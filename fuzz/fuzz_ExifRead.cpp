// Opens arbitrary bytes as a photo and reads every value. Nothing may crash or hang; only the
// photo exceptions may leave.
#include "TST/tst_ScratchFolder.h"
#include "XIF/xif_Exception.h"
#include "XIF/xif_Image.h"

#include <cstddef>
#include <cstdint>
#include <fstream>

namespace
{
const tst::ScratchFolder_t& Folder()
{
    static const tst::ScratchFolder_t folder;
    return folder;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::ofstream(Folder().Path("photo.jpg"), std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    try
    {
        const xif::Image_t image(Folder().W("photo.jpg"));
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
