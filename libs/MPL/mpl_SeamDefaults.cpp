// The map library's own entries of its seam table: the one file that sees every folder of the
// library.

#include "MPL/core/mpl_Seams.h"

#include "MPL/directory/mpl_MapDirectory.h"
#include "MPL/factory/mpl_MapSorting.h"
#include "MPL/factory/mpl_MdrMapCache.h"
#include "MPL/factory/mpl_SidFile.h"

#include <cstring>
#include <memory>

namespace mpl
{
// The sort id keeps its low 15 bits: 0x8003 becomes 3. The name's length is bounded by the field's
// size, so a name that fills the field without a zero byte is not read past its end.
MapSortInfo_t::MapSortInfo_t(const MapDirectory_t& directory)
    : mCodePage(directory.WorkArea().code_page),
      mSortId(static_cast<std::uint16_t>(directory.WorkArea().sort_id & 0x7FFF)), mFromDirectory(1),
      mSortFileName(
          directory.WorkArea().srt_base_name,
          strnlen(directory.WorkArea().srt_base_name, sizeof directory.WorkArea().srt_base_name)),
      mEncoding(directory.Encoding())
{
}

const Seams_t& Seams()
{
    // Built once, on the first call, and shared by later callers. The initializers follow the
    // member order of Seams_t, so the two must change together.
    static const Seams_t seams{[]
                               {
                                   InstallMdrMapHooks();
                                   InstallSidFileHooks();
                               },
                               [](std::uint16_t familyId) -> std::optional<MapSortInfo_t>
                               {
                                   // Holding this share keeps the directory alive while its sort
                                   // data is read, even if the table drops its own.
                                   const std::shared_ptr<MapDirectory_t> directory =
                                       MapDirectory(familyId);
                                   // A family without a directory yields an empty one, not null,
                                   // so the open check is what leads to nullopt.
                                   if (directory && directory->IsOpen())
                                       return MapSortInfo_t(*directory);
                                   return std::nullopt;
                               }};
    return seams;
}
} // namespace mpl
