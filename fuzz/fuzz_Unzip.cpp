// Reads arbitrary bytes as a zip archive: measures it, then extracts it into a folder of its
// own. Nothing may crash or hang, and nothing may land beside the archive and that folder.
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
constexpr std::uint64_t gcSizeCap = 16ULL << 20;

const tst::ScratchFolder_t& Folder()
{
    static const tst::ScratchFolder_t folder;
    return folder;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    namespace fs = std::filesystem;
    const tst::ScratchFolder_t& folder = Folder();
    fs::remove_all(folder.Path("out"));
    fs::create_directory(folder.Path("out"));
    std::ofstream(folder.Path("in.zip"), std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    const zip::UnzipFile_t archive(folder.W("in.zip"), gcSizeCap);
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
        zip::UnzipFile_t(folder.W("in.zip"), gcSizeCap).Unzip(folder.W("out"));
    }
    catch (const glo::Exception_t&)
    {
    }
    for (const auto& item : fs::directory_iterator(folder.Path()))
        if (item.path().filename() != "in.zip" && item.path().filename() != "out")
            std::abort();
    return 0;
}
