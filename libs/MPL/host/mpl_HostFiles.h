#pragma once
// The map library's side of the engine's file hooks: the host handle of one open map, and the
// hooks that open, read and close the map's subfiles through the handle's maps database.
// The hooks never throw: a refusal (no such file, a position beyond the end) gives status 1 (a
// seek 0xFFFFFFFF), as the engine's hook table states (mdb_Hooks.h); so does an exception of
// the database or the file, which the hook keeps for its thread (mdb_CallbackException.h) and
// the map library's status check rethrows once the engine has returned (mpl::MdbAssert,
// Map_t::Open), so that a disk error never reads as a missing file. Reads, seeks and positions
// behave as every host's (mdb::HostFileRead, core/mdb_HostFile.h): a read that would cross the
// end of a file fails and reads nothing; a file served from memory (fil::MemoryReadFile_t, as a
// folder database's and an image's are) is read with a bounded copy. The plain-file opener (TYP
// and traffic files) opens one plain name in the folder of the handle's prefix, nothing
// outside it (docs/map-databases.md).

#include "MPL/host/mpl_MapsDatabase.h"
#include "UNT/MDB/core/mdb_Hooks.h"

#include "FIL/fil_FileIntf.h"
#include "GLO/glo_RefCounter.h"
#include "GLO/glo_SmartPtr.h"

#include <cstdint>
#include <string>
#include <vector>

// The engine's host handle of one map: the maps database that holds its files, the prefix of
// the plain-file opener, joined to names without a separator (emptied when a map opens) and the
// family id of the map's product. Shared by a map and its copies; deleted with the last of them.
struct MDB_user_hndl_type_struct : public glo::RefCounter_t
{
    mpl::MapsDatabase_t database;
    std::wstring prefix;
    std::uint16_t family_id = 0;
};

namespace mpl
{
// Installs the file hooks into the engine's hook table; later calls do nothing. Map_t::Open
// calls it before the first map opens.
void InstallHostFileHooks();

// A file name as the engine takes it and hands it back to the hooks: its UTF-8 bytes, as the
// path helpers give them (win_FsPath.h), so that a name outside ASCII opens as its ASCII twin
// does. Throws win::FileError_t naming the text when it has no such bytes (a NUL, a surrogate).
std::string EngineFileName(const std::wstring& name);
// Whether the engine keeps a base name of a map, an index or a sort file whole: it holds 10
// bytes of one and cuts the rest, which could name another file.
bool EngineHoldsWhole(const std::string& name);

// A second handle on the file of an open handle, with a read position of its own (through
// fil::FileIntf_t::CloneForRead); null for a null handle or when the file cannot be cloned.
// Close it with mdb_fclose.
MDB_file_hndl_type CloneHostFile(MDB_file_hndl_type file);

// A handle of the engine on a file the caller opened; mdb_fclose lets go of the handle's share.
MDB_file_hndl_type AdoptHostFile(const glo::SmartPtr_t<fil::FileIntf_t>& file);
// The file behind a handle; null for a null handle.
fil::FileIntf_t* HostFile(MDB_file_hndl_type handle);

// The whole sort file of a handle in memory, for a sort work area's image; empty when the seek
// fails, the file is empty or larger than any sort file, or the read fails.
std::vector<std::uint8_t> ReadSortImage(MDB_file_hndl_type file);
} // namespace mpl
