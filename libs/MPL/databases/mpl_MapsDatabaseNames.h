#pragma once
// What our own maps databases share: which names may be asked for, which of a database's
// files are maps, map directories and sort files, and the copy of a file to a host path.

#include "MPL/host/mpl_MapsDatabase.h"

#include <string>
#include <vector>

namespace mpl
{
// One plain component: not empty, not "." or "..", without "/", "\" or NUL.
bool IsPlainFileName(const std::wstring& name);
// The names sorted by character value, each once.
void SortFileNames(std::vector<std::wstring>& names);
// The base names of the maps among sorted file names: a map is a TRE file or a combined OMP
// file ("12345678.TRE" gives "12345678").
std::vector<std::wstring> MapNamesOf(const std::vector<std::wstring>& files);
// The files of an extension ("MDR", "SRT"; compared without case), in the order given.
std::vector<std::wstring> FileNamesWithExtension(const std::vector<std::wstring>& files,
                                                 const std::wstring& extension);
// Whether any file is a combined OMP map.
bool HasCombinedMaps(const std::vector<std::wstring>& files);
// The first map whose extents hold the position; when none does, the first map (a product's
// one base map answers every position); empty only for a database without maps.
std::wstring FirstMapHolding(const MapsDatabaseIntf_t& database, unsigned int productId,
                             const geo::Position_t& position);
// Writes the named file of the database to a host path through a safe replacement.
void ExtractDatabaseFile(const MapsDatabaseIntf_t& database, const std::wstring& name,
                         const std::wstring& destination);
} // namespace mpl
