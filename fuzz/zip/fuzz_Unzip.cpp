// Reads arbitrary bytes as a zip archive: measures it, then extracts it into a folder of its
// own. Nothing may crash or hang, and nothing may land beside the archive and that folder, nor
// in the folder above them.
#include "fuzz_Target.h"

#include "GLO/glo_Exception.h"
#include "TST/tst_ScratchFolder.h"
#include "ZIP/zip_UnzipFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace
{
// Small enough that a bomb in the corpus stops at once.
constexpr std::uint64_t gcUnzipSizeCap = 16ULL << 20;

const tst::ScratchFolder_t& UnzipFolder()
{
    static const tst::ScratchFolder_t folder;
    return folder;
}
} // namespace

KELVANE_FUZZ_TARGET(Unzip, data, size)
{
    namespace fs = std::filesystem;
    const tst::ScratchFolder_t& folder = UnzipFolder();
    // The archive and its output folder lie in work/, so that the scratch folder shows an
    // escape by one level more.
    fs::remove_all(folder.Path("work"));
    fs::create_directories(folder.Path("work/out"));
    std::ofstream(folder.Path("work/in.zip"), std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    const zip::UnzipFile_t archive(folder.W("work/in.zip"), gcUnzipSizeCap);
    try
    {
        unsigned int count = 0;
        unsigned long long bytes = 0;
        archive.GetSizeInfo(count, bytes);
    }
    catch (const glo::Exception_t&)
    {
    }
    try
    {
        zip::UnzipFile_t(folder.W("work/in.zip"), gcUnzipSizeCap).Unzip(folder.W("work/out"));
    }
    catch (const glo::Exception_t&)
    {
    }
    for (const auto& item : fs::directory_iterator(folder.Path()))
        if (item.path().filename() != "work")
            std::abort();
    for (const auto& item : fs::directory_iterator(folder.Path("work")))
        if (item.path().filename() != "in.zip" && item.path().filename() != "out")
            std::abort();
    return 0;
}
