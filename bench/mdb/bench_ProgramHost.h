// The program's own file host for the engine's benchmarks: the map library's hooks over a
// folder database of files written into a scratch folder, as a map the program opens reads
// them. The engine's mdb_fread calls are counted while a host lives (a forwarder in front of
// the program's read hook, put back when the host goes).
#pragma once

#include "MPL/databases/mpl_FolderMapsDatabase.h"
#include "MPL/host/mpl_HostFiles.h"
#include "UNT/MDB/core/mdb_Hooks.h"

#include "TST/tst_ScratchFolder.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace bench
{
class ProgramHost_t
{
public:
    using Files_t = std::map<std::string, std::vector<std::uint8_t>>;

    explicit ProgramHost_t(const Files_t& files)
    {
        for (const auto& [name, bytes] : files)
            mFolder.Write(name, std::string(bytes.begin(), bytes.end()));
        mHandle.database = mpl::MapsDatabase_t(new mpl::FolderMapsDatabase_t(mFolder.W()));
        mHandle.prefix = mFolder.W();
        mpl::InstallHostFileHooks();
        MDB_host_hooks_type hooks = MDB_get_host_hooks();
        // A host made while another lives finds the forwarder in place already.
        mProgramRead = hooks.fread;
        if (hooks.fread != CountedRead)
            ProgramRead() = hooks.fread;
        hooks.fread = CountedRead;
        MDB_set_host_hooks(&hooks);
    }
    ~ProgramHost_t()
    {
        MDB_host_hooks_type hooks = MDB_get_host_hooks();
        hooks.fread = mProgramRead;
        MDB_set_host_hooks(&hooks);
    }
    ProgramHost_t(const ProgramHost_t&) = delete;
    ProgramHost_t& operator=(const ProgramHost_t&) = delete;

    MDB_user_hndl_type_struct* Handle() { return &mHandle; }
    // A file of the folder through the program's open hook; null when it does not open.
    MDB_file_hndl_type Open(const char* name)
    {
        MDB_file_hndl_type file = nullptr;
        return mdb_fopen(&mHandle, &file, name) == 0 ? file : nullptr;
    }
    // mdb_fread calls so far, over all hosts.
    static std::uint64_t Reads() { return Count(); }

private:
    using Read_t = decltype(MDB_host_hooks_type::fread);

    static Read_t& ProgramRead()
    {
        static Read_t read = nullptr;
        return read;
    }
    static std::uint64_t& Count()
    {
        static std::uint64_t count = 0;
        return count;
    }
    static int CountedRead(MDB_file_hndl_type file, std::int32_t offset, void* destination,
                           std::uint32_t count, const mdb_ltoh_type* ltoh)
    {
        ++Count();
        return ProgramRead()(file, offset, destination, count, ltoh);
    }

    tst::ScratchFolder_t mFolder;
    MDB_user_hndl_type_struct mHandle;
    Read_t mProgramRead = nullptr;
};
} // namespace bench
