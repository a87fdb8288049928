#pragma once
// Support of the SQLite tests: database files made in a scratch folder by SQL scripts, the
// scripts of the metadata and named-trail tables, and a registry of the test's own that the
// look-ups read while it lives.

#include "UNT/MDB/sql/mdb_SqlFileSystem.h"
#include "UNT/MDB/sql/mdb_SqlLookup.h"

#include <boost/make_shared.hpp>
#include <boost/shared_ptr.hpp>
#include <gtest/gtest.h>
#include <sqlcipher/sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <string>

namespace mdbt
{
// Runs the script on the file, creating it; fails the test on an error.
inline void SqlTestExec(const std::filesystem::path& path, const std::string& script)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(
        sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr),
        SQLITE_OK);
    char* message = nullptr;
    const int result =
        sqlite3_exec(db, ("BEGIN;" + script + "COMMIT;").c_str(), nullptr, nullptr, &message);
    const std::string text = message != nullptr ? message : "";
    sqlite3_free(message);
    sqlite3_close(db);
    ASSERT_EQ(result, SQLITE_OK) << text;
}

inline std::string SqlTestMetadata(std::uint32_t databaseClass, const std::string& partNumber)
{
    return "CREATE TABLE orvelt_metadata (database_class INTEGER, version INTEGER,"
           " schema_version INTEGER, part_number TEXT, description TEXT, copyright TEXT,"
           " create_timestamp TEXT);"
           "INSERT INTO orvelt_metadata VALUES (" +
           std::to_string(databaseClass) + ", 7, 2, '" + partNumber +
           "', 'Trails of the test', '(c) Orvelt', '2026-12-18 06:00:00');";
}

// The two named-trail tables, empty.
inline const char* SqlTestTrailTables()
{
    return "CREATE TABLE trails (id INTEGER PRIMARY KEY, name TEXT, description TEXT,"
           " difficult INTEGER, color INTEGER, icon BLOB, min_lat INTEGER, max_lat INTEGER,"
           " min_lon INTEGER, max_lon INTEGER);"
           "CREATE TABLE trail_segs (trail_id INTEGER, map_id INTEGER, link_id INTEGER,"
           " org_node_id INTEGER, dst_node_id INTEGER, org_pnt_lat INTEGER, org_pnt_lon INTEGER,"
           " dst_pnt_lat INTEGER, dst_pnt_lon INTEGER);";
}

inline std::string SqlTestTrail(std::uint32_t id, const std::string& name, std::int32_t south,
                                std::int32_t west, std::int32_t north, std::int32_t east)
{
    return "INSERT INTO trails (id, name, description, difficult, color, min_lat, max_lat,"
           " min_lon, max_lon) VALUES (" +
           std::to_string(id) + ", '" + name + "', 'About " + name + "', 2, 255, " +
           std::to_string(south) + ", " + std::to_string(north) + ", " + std::to_string(west) +
           ", " + std::to_string(east) + ");";
}

// 100 semicircles further, wrapping at the meridian.
inline std::int32_t SqlTestPlus100(std::int32_t value)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value) + 100);
}

// A segment whose destination lies 100 semicircles north-east of its origin.
inline std::string SqlTestSeg(std::uint32_t trail, std::uint32_t map, std::uint32_t link,
                              std::uint32_t org, std::uint32_t dst, std::int32_t lat,
                              std::int32_t lon)
{
    return "INSERT INTO trail_segs VALUES (" + std::to_string(trail) + ", " + std::to_string(map) +
           ", " + std::to_string(link) + ", " + std::to_string(org) + ", " + std::to_string(dst) +
           ", " + std::to_string(lat) + ", " + std::to_string(lon) + ", " +
           std::to_string(SqlTestPlus100(lat)) + ", " + std::to_string(SqlTestPlus100(lon)) + ");";
}

inline mdb::SqlFileSystem_t*& SqlTestRegistrySlot()
{
    thread_local mdb::SqlFileSystem_t* registry = nullptr;
    return registry;
}

inline mdb::SqlFileSystem_t& SqlTestRegistry()
{
    return *SqlTestRegistrySlot();
}

// While it lives, the look-ups of this thread read its registry (as the map library's trail
// manager makes them read its own).
class SqlTestRegistryScope_t
{
public:
    SqlTestRegistryScope_t()
    {
        SqlTestRegistrySlot() = &mRegistry;
        mdb::InstallSqlFileSystemProvider(&SqlTestRegistry);
    }
    ~SqlTestRegistryScope_t()
    {
        mdb::InstallSqlFileSystemProvider(nullptr);
        SqlTestRegistrySlot() = nullptr;
    }
    SqlTestRegistryScope_t(const SqlTestRegistryScope_t&) = delete;
    SqlTestRegistryScope_t& operator=(const SqlTestRegistryScope_t&) = delete;

    mdb::SqlFileSystem_t& Registry() { return mRegistry; }

    // Opens the file read-only and adds it.
    boost::shared_ptr<mdb::SqlFile_t> Add(const std::filesystem::path& path)
    {
        auto file = boost::make_shared<mdb::SqlFile_t>(path.c_str());
        EXPECT_TRUE(file->Open(SQL_OPEN_READ)) << path;
        mRegistry.AddFile(file);
        return file;
    }

private:
    mdb::SqlFileSystem_t mRegistry;
};
} // namespace mdbt
