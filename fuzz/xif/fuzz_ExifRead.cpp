// Opens arbitrary bytes as a photo, from its file and held in memory as a package's photos are
// read, and reads every value. Nothing may crash or hang; only the photo exceptions may leave.
#include "fuzz_Target.h"

#include "TST/tst_ScratchFolder.h"
#include "XIF/xif_Exception.h"
#include "XIF/xif_Image.h"

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <vector>

namespace
{
const tst::ScratchFolder_t& ExifFolder()
{
    static const tst::ScratchFolder_t folder;
    return folder;
}

void ReadEveryValue(const xif::Image_t& image)
{
    image.Position();
    image.Altitude();
    image.Description();
    image.TimeCreated();
    image.IsValid();
}
} // namespace

KELVANE_FUZZ_TARGET(ExifRead, data, size)
{
    std::ofstream(ExifFolder().Path("photo.jpg"), std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    try
    {
        ReadEveryValue(xif::Image_t(ExifFolder().W("photo.jpg")));
    }
    catch (const xif::Exception_t&)
    {
    }
    try
    {
        ReadEveryValue(xif::Image_t(L"photo.jpg", std::vector<unsigned char>(data, data + size)));
    }
    catch (const xif::Exception_t&)
    {
    }
    return 0;
}
