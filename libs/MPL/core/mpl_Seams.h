#pragma once
// The map library's seams: its calls from one folder into a higher one, one table of function
// pointers. The entries are the library's own, filled by the file at the library's root
// (mpl_SeamDefaults.cpp), the one file that sees every folder: the engine's hooks that open maps
// through the thread's map factory, installed with the host file hooks (install_factory_hooks),
// and the sort table of a family's open map directory, which the map factory's sorting prefers
// (directory_sort). The types named here are completed by the folders that own them.

#include <cstdint>
#include <optional>

namespace mpl
{
struct MapSortInfo_t;

struct Seams_t
{
    // The hooks of the maps a directory search borrows and of the point-addressing side files
    // (InstallMdrMapHooks, InstallSidFileHooks); later calls do nothing.
    void (*install_factory_hooks)();
    // The sort table of the family's map directory when one is open; nothing otherwise.
    std::optional<MapSortInfo_t> (*directory_sort)(std::uint16_t familyId);
};

// The table, filled with the library's own entries.
const Seams_t& Seams();
} // namespace mpl
