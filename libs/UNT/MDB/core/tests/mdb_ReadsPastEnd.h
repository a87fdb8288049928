#pragma once
// Counts, while it lives, the file reads that would reach past the end of their file, through
// whatever file hooks are installed (the tests' host or the map library's): it wraps the read
// hook and puts it back afterwards. A reader that checks the counts and offsets it takes from a
// file against the file before it reads makes none, whatever its host does with such a read.
// After a thousand of them it answers 1 without reading, so that a reader that reads on past
// the end (a host that gave zeros there let one run for billions of reads) fails its test
// instead of hanging it. Make it after the host, so that it lives inside the host's
// installation; one at a time.

#include "UNT/MDB/core/mdb_Hooks.h"

#include <cstdint>

namespace mdbt
{
class ReadsPastEnd_t
{
public:
    ReadsPastEnd_t() : mSaved(MDB_get_host_hooks())
    {
        Wrapped() = mSaved.fread;
        Count() = 0;
        MDB_host_hooks_type hooks = mSaved;
        hooks.fread = Read;
        MDB_set_host_hooks(&hooks);
    }
    ~ReadsPastEnd_t() { MDB_set_host_hooks(&mSaved); }
    ReadsPastEnd_t(const ReadsPastEnd_t&) = delete;
    ReadsPastEnd_t& operator=(const ReadsPastEnd_t&) = delete;

    // The reads past the end so far.
    std::uint64_t Reads() const { return Count(); }

private:
    using Read_t = int (*)(MDB_file_hndl_type, std::int32_t, void*, std::uint32_t,
                           const mdb_ltoh_type*);
    static Read_t& Wrapped()
    {
        static Read_t wrapped = nullptr;
        return wrapped;
    }
    static std::uint64_t& Count()
    {
        static std::uint64_t count = 0;
        return count;
    }
    static int Read(MDB_file_hndl_type file, std::int32_t offset, void* destination,
                    std::uint32_t count, const mdb_ltoh_type* ltoh)
    {
        const std::uint32_t here = mdb_ftell(file);
        const std::uint32_t size = mdb_fseek(file, 0, 2);
        (void)mdb_fseek(file, static_cast<std::int32_t>(here), 0);
        const std::uint64_t at = offset >= 0 ? static_cast<std::uint32_t>(offset) : here;
        if (file && size != 0xFFFFFFFFu && at + count > size && ++Count() > 1000)
            return 1;
        return Wrapped()(file, offset, destination, count, ltoh);
    }

    MDB_host_hooks_type mSaved;
};
} // namespace mdbt
