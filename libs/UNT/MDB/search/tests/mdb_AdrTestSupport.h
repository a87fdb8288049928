#pragma once
// Support of the address data tests: a work area that no map is opened in (its fields set by
// the test), and memory files served through the tests' host (installed by the test).

#include "UNT/MDB/core/mdb_FileBuffer.h"
#include "UNT/MDB/core/mdb_WorkArea.h"

#include "mapwriter/mdbw_Subfile.h"
#include "mapwriter/mdbw_TileHost.h"

#include <new>

namespace mdbt
{
class AdrWorkArea_t
{
public:
    AdrWorkArea_t()
        : mWa(static_cast<MDB_work_area_tag_type*>(::operator new(sizeof(MDB_work_area_tag_type))))
    {
        MDB_create_work_area(mWa);
    }
    ~AdrWorkArea_t()
    {
        mdb_fclose(&mWa->net.net_file);
        MDB_destroy_work_area(mWa);
        ::operator delete(mWa);
    }
    AdrWorkArea_t(const AdrWorkArea_t&) = delete;
    AdrWorkArea_t& operator=(const AdrWorkArea_t&) = delete;

    MDB_work_area_tag_type* operator->() { return mWa; }
    MDB_work_area_tag_type* Get() { return mWa; }

private:
    MDB_work_area_tag_type* mWa;
};

// A memory file over bytes that outlive it, closed at the end.
class AdrMemoryFile_t
{
public:
    explicit AdrMemoryFile_t(const mdbw::Bytes_t& bytes, std::uint32_t page_size = 16)
        : mBytes(bytes)
    {
        mFile = mdbw::OpenMemoryFile(mBytes.data(), static_cast<std::uint32_t>(mBytes.size()),
                                     page_size);
    }
    ~AdrMemoryFile_t() { mdb_fclose(&mFile); }
    AdrMemoryFile_t(const AdrMemoryFile_t&) = delete;
    AdrMemoryFile_t& operator=(const AdrMemoryFile_t&) = delete;

    MDB_file_hndl_type Get() const { return mFile; }
    // Hands the file over (the caller closes it).
    MDB_file_hndl_type Release()
    {
        MDB_file_hndl_type f = mFile;
        mFile = nullptr;
        return f;
    }

private:
    mdbw::Bytes_t mBytes;
    MDB_file_hndl_type mFile;
};
} // namespace mdbt
