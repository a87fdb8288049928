#pragma once
// One of the engine's SQLite files: its path, its connection once opened, and the first row of
// its metadata table "orvelt_metadata" (database class, versions, part number, description,
// copyright, creation time), read once at open. Missing metadata (no table, column, row, or a
// NULL text) is no error: the member stays 0 or empty. Every member but Open, IsOpen, Close
// throws glo::Exception_t ("SQL file is not open!") on a closed file. Shared through
// boost::shared_ptr by the registry (mdb_SqlFileSystem.h); used by one thread at a time.

#include "UNT/MDB/sql/mdb_Sql.h"

#include <cstdint>
#include <string>

namespace mdb
{
class SqlFile_t
{
public:
    static const std::string orvelt_metadata_table_name;
    static const std::string orvelt_metadata_part_number_column_name;
    static const std::string orvelt_metadata_database_class_column_name;
    static const std::string orvelt_metadata_version_column_name;
    static const std::string orvelt_metadata_file_description_column_name;
    static const std::string orvelt_metadata_copyright_column_name;
    static const std::string orvelt_metadata_schema_version_column_name;
    static const std::string orvelt_metadata_timestamp_column_name;

    // Keeps the UTF-8 path; closed.
    explicit SqlFile_t(const char* path);
    ~SqlFile_t();
    SqlFile_t(const SqlFile_t&) = delete;
    SqlFile_t& operator=(const SqlFile_t&) = delete;

    // Opens with the open mode of mdb_Sql.h and reads the metadata. False when SQLite cannot
    // open the file; a file that opens but is no database (or is locked or damaged) opens
    // with empty metadata. Throws when already open.
    bool Open(std::uint8_t mode);
    bool IsOpen() const { return mOpen; }
    // Closes the connection and empties every member but the path; nothing when closed.
    void Close();

    std::uint32_t DatabaseClass() const;
    SQL_dbhndl_struct* DatabaseHandle() const;
    const std::string& FilePath() const;
    const std::string& Copyright() const;
    const std::string& FileDescription() const;
    const std::string& PartNumber() const;
    const std::string& TimestampStr() const;
    std::uint32_t SchemaVersion() const;
    std::uint32_t DataVersion() const;

    // Each reads one metadata column; false, out untouched, when it cannot be read.
    bool read_database_class(std::uint32_t& out) const;
    bool read_data_version(std::uint32_t& out) const;
    bool read_schema_version(std::uint32_t& out) const;
    bool read_part_number(std::string& out) const;
    bool read_file_description(std::string& out) const;
    bool read_copyright(std::string& out) const;
    bool read_timestamp_str(std::string& out) const;

    bool table_exists(const std::string& table) const;
    bool column_exists(const std::string& table, const std::string& column) const;
    // The first row's value of a metadata column: table and column must be the metadata
    // constants above (anything else throws glo::Exception_t, nothing is run). False when
    // there is no row or, for text, the value is NULL; throws glo::Exception_t when the query
    // does not prepare.
    bool read_uint32_field(const std::string& table, const std::string& column,
                           std::uint32_t& out) const;
    bool read_text_field(const std::string& table, const std::string& column,
                         std::string& out) const;

private:
    friend struct SqlFileTestAccess_t;

    // "SELECT "column" FROM "table"" with both names quoted as identifiers; throws
    // glo::Exception_t for names that are not the metadata constants.
    static void build_single_column_select_query(const std::string& table,
                                                 const std::string& column, std::string& out);

    void CheckOpen() const;
    bool ReadMetadataNumber(const std::string& column, std::uint32_t& out) const;
    bool ReadMetadataText(const std::string& column, std::string& out) const;

    std::string mFilePath;
    SQL_dbhndl_struct* mDatabaseHandle = nullptr;
    std::uint32_t mDatabaseClass = 0;
    std::string mCopyright;
    std::string mFileDescription;
    std::string mPartNumber;
    std::uint32_t mDataVersion = 0;
    std::uint32_t mSchemaVersion = 0;
    std::string mTimestampStr;
    bool mOpen = false;
};

// A statement prepared on an open file, finalized with the object.
class SqlStatement_t
{
public:
    // Throws glo::Exception_t when the file is closed or the text does not prepare (a file
    // that is no database, locked or damaged).
    SqlStatement_t(const SqlFile_t& file, const char* sql);
    ~SqlStatement_t();
    SqlStatement_t(const SqlStatement_t&) = delete;
    SqlStatement_t& operator=(const SqlStatement_t&) = delete;

    operator SQL_stmt_struct*() const { return mStatement; }

private:
    SQL_stmt_struct* mStatement = nullptr;
};
} // namespace mdb
