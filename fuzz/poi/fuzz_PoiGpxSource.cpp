// Reads arbitrary bytes as a GPX source of a POI build, as the builder reads one: from a file,
// into a category database, with a progress told along the way. A file that cannot be read
// may only end the read with poi::Exception_t.
#include "fuzz_Target.h"

#include "POI/poi_CategoryDatabase.h"
#include "POI/poi_Exception.h"
#include "POI/poi_GpxSource.h"
#include "TST/tst_ScratchFolder.h"
#include "WIN/win_FsPath.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace
{
// The source's file, in a folder removed at exit.
const std::filesystem::path& GpxSourceFile()
{
    static const tst::ScratchFolder_t folder;
    static const std::filesystem::path path = folder.Path("Source.gpx");
    return path;
}
} // namespace

KELVANE_FUZZ_TARGET(PoiGpxSource, data, size)
{
    const std::filesystem::path& path = GpxSourceFile();
    {
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    poi::CategoryDatabase_t points(L"Source");
    try
    {
        poi::ReadGpxSource(win::WidePath(path), points, [](std::uint64_t) {});
    }
    catch (const poi::Exception_t&)
    {
    }
    points.Complete();
    return 0;
}
