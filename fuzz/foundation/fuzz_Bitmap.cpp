// Reads arbitrary bytes, written to a scratch file, as a bitmap file.
#include "fuzz_Target.h"

#include "GLO/glo_Exception.h"
#include "WIN/win_Bitmap.h"

#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
// A scratch file, removed when the process ends.
struct ScratchFile_t
{
    ScratchFile_t() : path((std::filesystem::temp_directory_path() / "fuzz-bitmap-XXXXXX").string())
    {
        const int fd = mkstemp(path.data());
        if (fd >= 0)
            close(fd);
    }
    ~ScratchFile_t() { unlink(path.c_str()); }
    std::string path;
};
} // namespace

KELVANE_FUZZ_TARGET(Bitmap, data, size)
{
    static const ScratchFile_t scratch;
    FILE* file = std::fopen(scratch.path.c_str(), "wb");
    if (file == nullptr)
        return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);
    std::vector<std::uint8_t> header;
    std::vector<std::uint8_t> pixels;
    try
    {
        win::OpenBitmap(std::wstring(scratch.path.begin(), scratch.path.end()), header, pixels);
    }
    catch (const glo::FileError_t&)
    {
    }
    return 0;
}
