/*
 * Answers C-style look-ups from the registry of the calling thread, which a replaceable provider
 * function supplies. Most look-ups by index go through one helper that yields open files only,
 * then copy out a field or lend the connection. The two "next" functions are walks: the caller
 * starts at 0 and passes each returned index back in, which visits the files in ascending order.
 */
#include "UNT/MDB/sql/mdb_SqlLookup.h"

#include "UNT/MDB/sql/mdb_SqlFileSystem.h"

#include <atomic>
#include <cstring>
#include <string>

namespace mdb
{
namespace
{
SqlFileSystem_t& SqlLookupOwnRegistry()
{
    // Built on a thread's first call, so threads never share this registry and it needs no lock.
    thread_local SqlFileSystem_t registry;
    return registry;
}

// Threads share only this pointer, not the registries; it is atomic because one thread may install
// a provider while others look files up.
std::atomic<SqlFileSystemProvider_t> gSqlLookupProvider{&SqlLookupOwnRegistry};
} // namespace

SqlFileSystem_t& ThreadSqlFileSystem()
{
    return gSqlLookupProvider.load()();
}

void InstallSqlFileSystemProvider(SqlFileSystemProvider_t provider)
{
    // Null is replaced here, so ThreadSqlFileSystem can call the loaded pointer without a test.
    gSqlLookupProvider.store(provider != nullptr ? provider : &SqlLookupOwnRegistry);
}
} // namespace mdb

namespace
{
// The open file with that index, or null. The registry holds open files only; a file its
// owner closed without removing it counts as missing rather than throw through C callers.
const mdb::SqlFile_t* SqlLookupFile(std::uint32_t index)
{
    const auto& files = mdb::ThreadSqlFileSystem().FilesByIndex();
    const auto found = files.find(index);
    if (found == files.end() || !found->second->IsOpen())
        return nullptr;
    // The raw pointer holds no reference: it is good only while the registry or another owner
    // keeps the file.
    return found->second.get();
}

std::uint8_t SqlLookupCopy(const std::string& text, char* destination, std::uint32_t size)
{
    if (destination == nullptr)
        return 0;
    // With size 4, "ab" is followed by two zero bytes, while "abcd" fills the buffer and gets no
    // terminator.
    std::strncpy(destination, text.c_str(), size);
    return 1;
}
} // namespace

std::uint8_t SQL_get_next_db_idx(std::uint32_t* index)
{
    const auto& files = mdb::ThreadSqlFileSystem().FilesByIndex();
    // Strictly above *index, which need not be registered itself: with 1, 2 and 5 present, both 2
    // and 3 lead to 5. Whether the file is still open is not tested here.
    const auto next = files.upper_bound(*index);
    if (next == files.end())
        return 0;
    *index = next->first;
    return 1;
}

std::uint8_t SQL_get_next_db_by_class(std::uint32_t database_class, std::uint32_t* index)
{
    const auto& files = mdb::ThreadSqlFileSystem().FilesByIndex();
    // IsOpen has to be tested before DatabaseClass, which throws on a closed file.
    for (auto next = files.upper_bound(*index); next != files.end(); ++next)
        if (next->second->IsOpen() && next->second->DatabaseClass() == database_class)
        {
            *index = next->first;
            return 1;
        }
    return 0;
}

std::uint8_t SQL_get_num_db_by_class(std::uint32_t database_class, std::uint32_t* count)
{
    // The number comes from the registered collection, not from a walk, so a class without a
    // collection counts 0 even when SQL_get_next_db_by_class finds files of it.
    const auto collection = mdb::ThreadSqlFileSystem().GetFileCollection(database_class);
    *count = collection ? static_cast<std::uint32_t>(collection->size()) : 0;
    return 1;
}

std::uint8_t SQL_get_db_class(std::uint32_t index, std::uint32_t* database_class)
{
    const mdb::SqlFile_t* file = SqlLookupFile(index);
    if (file == nullptr)
        return 0;
    *database_class = file->DatabaseClass();
    return 1;
}

std::uint8_t SQL_get_db_file_path_len_utf8(std::uint32_t index, std::uint32_t* length)
{
    const mdb::SqlFile_t* file = SqlLookupFile(index);
    if (file == nullptr)
        return 0;
    *length = static_cast<std::uint32_t>(file->FilePath().size() + 1);
    return 1;
}

std::uint8_t SQL_get_db_file_path_utf8(std::uint32_t index, char* destination, std::uint32_t size)
{
    const mdb::SqlFile_t* file = SqlLookupFile(index);
    // A path of 5 bytes needs a size of 6, just what the length function reports. A smaller buffer
    // is refused, since a cut path would name another file.
    if (file == nullptr || destination == nullptr || file->FilePath().size() >= size)
        return 0;
    std::memcpy(destination, file->FilePath().c_str(), file->FilePath().size() + 1);
    return 1;
}

// Unlike the path length this leaves out the terminator; a caller who wants a terminated copy
// passes this value plus 1 as the size.
std::uint8_t SQL_get_db_copyright_len_utf8(std::uint32_t index, std::uint32_t* length)
{
    const mdb::SqlFile_t* file = SqlLookupFile(index);
    if (file == nullptr)
        return 0;
    *length = static_cast<std::uint32_t>(file->Copyright().size());
    return 1;
}

std::uint8_t SQL_get_db_description_len_utf8(std::uint32_t index, std::uint32_t* length)
{
    const mdb::SqlFile_t* file = SqlLookupFile(index);
    if (file == nullptr)
        return 0;
    *length = static_cast<std::uint32_t>(file->FileDescription().size());
    return 1;
}

std::uint8_t SQL_get_db_copyright_utf8(std::uint32_t index, char* destination, std::uint32_t size)
{
    const mdb::SqlFile_t* file = SqlLookupFile(index);
    return file == nullptr ? 0 : SqlLookupCopy(file->Copyright(), destination, size);
}

std::uint8_t SQL_get_db_description_utf8(std::uint32_t index, char* destination, std::uint32_t size)
{
    const mdb::SqlFile_t* file = SqlLookupFile(index);
    return file == nullptr ? 0 : SqlLookupCopy(file->FileDescription(), destination, size);
}

std::uint8_t SQL_get_db_part_number_utf8(std::uint32_t index, char* destination, std::uint32_t size)
{
    const mdb::SqlFile_t* file = SqlLookupFile(index);
    return file == nullptr ? 0 : SqlLookupCopy(file->PartNumber(), destination, size);
}

std::uint8_t SQL_get_db_by_part_utf8(const char*, std::uint32_t*)
{
    return 0;
}

std::uint8_t SQL_get_db_version(std::uint32_t, std::uint32_t*)
{
    return 0;
}

std::uint8_t SQL_get_db_schema_version(std::uint32_t, std::uint32_t*)
{
    return 0;
}

SQL_status_type SQL_open_utf8(const char* path, SQL_dbhndl_struct** handle)
{
    // Tested first because the look-up builds a std::string from the path, which is undefined for
    // null.
    if (path == nullptr)
        return SQL_STATUS_ERROR;
    const auto file = mdb::ThreadSqlFileSystem().GetFileAtPath(path);
    if (!file || !file->IsOpen())
        return SQL_STATUS_ERROR;
    *handle = file->DatabaseHandle();
    return SQL_STATUS_OK;
}

std::uint8_t MDB_open_db_idx(std::uint32_t index, SQL_dbhndl_struct** handle)
{
    const mdb::SqlFile_t* file = SqlLookupFile(index);
    if (file == nullptr)
        return 0;
    *handle = file->DatabaseHandle();
    return 1;
}
