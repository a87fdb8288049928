// Reads arbitrary bytes as an adventure's metadata document, as the package reads
// "metadata.adv": a file validated with the adventure namespace table, its root taken as the
// adventure and every member read. The adventure is then written back, and what was written
// must read again. Only the XML runtime's exceptions and the type mismatch of another root may
// leave the reading.
#include "fuzz_Target.h"

#include "ADV/tests/oadv1_TestSupport.h"

#include "WIN/win_FsPath.h"
#include "XML/xml_Exception.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <typeinfo>

namespace
{
std::filesystem::path gAdventureFuzzFolder;

// The package file, in a private folder made once and removed at exit.
const std::filesystem::path& AdventureFuzzFile()
{
    static const std::filesystem::path file = []
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "kelvane-fuzz-XXXXXX");
        if (mkdtemp(pattern.data()) == nullptr)
            std::abort();
        gAdventureFuzzFolder = pattern;
        std::atexit(
            []
            {
                std::error_code error;
                std::filesystem::remove_all(gAdventureFuzzFolder, error);
            });
        return gAdventureFuzzFolder / "metadata.adv";
    }();
    return file;
}
} // namespace

KELVANE_FUZZ_TARGET(AdventureMetadata, data, size)
{
    setenv("KELVANE_RESOURCES", KELVANE_RESOURCES_DIR, 0);
    const std::filesystem::path& file = AdventureFuzzFile();
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    std::string written;
    try
    {
        const xml::Document_t document = oadv1::test::Read(win::WidePath(file));
        const oadv1::Adventure_t& adventure = document.Get<oadv1::Adventure_t>();
        oadv1::test::Dump(adventure);
        written = oadv1::test::Written(adventure);
    }
    catch (const xml::Exception_t&)
    {
        return 0;
    }
    catch (const std::bad_cast&)
    {
        return 0;
    }
    try
    {
        oadv1::test::ValidOutline(written);
    }
    catch (const xml::Exception_t& e)
    {
        std::fprintf(stderr, "the written document does not read again: %s\n%s\n", e.what(),
                     written.c_str());
        std::abort();
    }
    return 0;
}
