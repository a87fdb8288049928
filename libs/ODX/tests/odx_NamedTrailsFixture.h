#pragma once
// Named-trails databases for the device tests: SQLite files of database class 13 carrying a
// part number in the metadata table the map engine reads; and installed products whose
// family lists such a file.

#include "TDB/tdb_Family.h"
#include "TDB/tdb_ProductDir.h"
#include "WIN/tests/win_TestTree.h"

#include <gtest/gtest.h>
#include <sqlcipher/sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <string>

namespace odx::test
{
// Makes the database at the path; fails the test on an error.
inline void WriteNamedTrailsDb(const std::filesystem::path& path, const std::string& partNumber)
{
    std::filesystem::create_directories(path.parent_path());
    sqlite3* db = nullptr;
    ASSERT_EQ(
        sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr),
        SQLITE_OK);
    const std::string script =
        "CREATE TABLE orvelt_metadata (database_class INTEGER, version INTEGER,"
        " schema_version INTEGER, part_number TEXT, description TEXT, copyright TEXT,"
        " create_timestamp TEXT);"
        "INSERT INTO orvelt_metadata VALUES (13, 1, 1, '" +
        partNumber + "', 'Trails', '(c) Orvelt', '2026-12-18 06:00:00');";
    char* message = nullptr;
    const int result = sqlite3_exec(db, script.c_str(), nullptr, nullptr, &message);
    const std::string text = message != nullptr ? message : "";
    sqlite3_free(message);
    sqlite3_close(db);
    ASSERT_EQ(result, SQLITE_OK) << text;
}

// Installs a product of its own family whose maps lie in the folder and whose family lists
// the named-trails file (relative to the folder, or absolute; none when empty). Once per
// product id and process.
inline void InstallTrailsProduct(std::uint32_t productId, const std::wstring& folder,
                                 const std::wstring& trails, std::int32_t dataFormat = 0)
{
    win::test::TestTree();
    tdb::ProductDir_t::AllowNoMap(true);
    tdb::Family_t family;
    family.mId = static_cast<std::uint16_t>(productId >> 16);
    if (!trails.empty())
        family.mExtraFiles = glo::Optional_t<tdb::Family_t::ExtraFiles_t>(
            tdb::Family_t::ExtraFiles_t{{tdb::gcTrailsKey, trails}});
    tdb::Product_t product(productId);
    product.mProductPath = folder;
    product.mDataFormat = dataFormat;
    tdb::ProductDir().AddProduct(family, product);
}
} // namespace odx::test
