#pragma once
// How the engine's procedural code finds its SQLite files: by database class or by database
// index, in the registry of the calling thread, and borrows their connections (given back
// with SQL_close, which only forgets the handle; the files own them). Results shown as 0/1
// are truth values, 1 meaning success; a look-up of an index no open file has answers 0 and
// writes nothing. Nothing here throws.
//
// Database classes in use: 6 learned routes, 12 toll fees, 13 named trails.

#include "UNT/MDB/sql/mdb_Sql.h"

#include <cstdint>

namespace mdb
{
class SqlFileSystem_t;

// The registry of the calling thread that the look-ups below read. Until a provider is
// installed, each thread has one of its own here, made on first use and destroyed with the
// thread.
SqlFileSystem_t& ThreadSqlFileSystem();

// Makes the look-ups read the registry that the provider returns for the calling thread (the
// map library's named-trail manager owns one per thread and installs its own). The provider
// must answer one registry per thread, the same each time. Null restores the default.
using SqlFileSystemProvider_t = SqlFileSystem_t& (*)();
void InstallSqlFileSystemProvider(SqlFileSystemProvider_t provider);
} // namespace mdb

enum : std::uint32_t
{
    SQL_DB_CLASS_LEARNED_ROUTES = 6,
    SQL_DB_CLASS_TOLL_FEES = 12,
    SQL_DB_CLASS_NAMED_TRAILS = 13,
};

// The smallest registered index above *index; 0 leaves it unchanged.
std::uint8_t SQL_get_next_db_idx(std::uint32_t* index);
// The next index above *index whose file has the class.
std::uint8_t SQL_get_next_db_by_class(std::uint32_t database_class, std::uint32_t* index);
// Always 1: the size of the class's collection, 0 when none is registered for it.
std::uint8_t SQL_get_num_db_by_class(std::uint32_t database_class, std::uint32_t* count);
std::uint8_t SQL_get_db_class(std::uint32_t index, std::uint32_t* database_class);
// The path's byte length plus 1.
std::uint8_t SQL_get_db_file_path_len_utf8(std::uint32_t index, std::uint32_t* length);
// Copies the path with its terminator only when it is shorter than the size.
std::uint8_t SQL_get_db_file_path_utf8(std::uint32_t index, char* destination, std::uint32_t size);
// Byte lengths without a terminator.
std::uint8_t SQL_get_db_copyright_len_utf8(std::uint32_t index, std::uint32_t* length);
std::uint8_t SQL_get_db_description_len_utf8(std::uint32_t index, std::uint32_t* length);
// Bounded copies (strncpy): at most size bytes, the rest zero-filled; terminated only when the
// text is shorter than the size.
std::uint8_t SQL_get_db_copyright_utf8(std::uint32_t index, char* destination, std::uint32_t size);
std::uint8_t SQL_get_db_description_utf8(std::uint32_t index, char* destination,
                                         std::uint32_t size);
std::uint8_t SQL_get_db_part_number_utf8(std::uint32_t index, char* destination,
                                         std::uint32_t size);
// Not provided by the engine: always 0, nothing written.
std::uint8_t SQL_get_db_by_part_utf8(const char* part_number, std::uint32_t* index);
std::uint8_t SQL_get_db_version(std::uint32_t index, std::uint32_t* version);
std::uint8_t SQL_get_db_schema_version(std::uint32_t index, std::uint32_t* version);

// Status (mdb_Sql.h): 0 with the connection of the file registered with exactly this path,
// 1 (handle unchanged) when there is none.
[[nodiscard]] SQL_status_type SQL_open_utf8(const char* path, SQL_dbhndl_struct** handle);
// 1 with the connection of the file with that index, else 0.
std::uint8_t MDB_open_db_idx(std::uint32_t index, SQL_dbhndl_struct** handle);
