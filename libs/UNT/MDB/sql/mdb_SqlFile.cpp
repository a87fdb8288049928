#include "UNT/MDB/sql/mdb_SqlFile.h"

#include "GLO/glo_Exception.h"
#include "GLO/glo_String.h"

#include <initializer_list>

namespace mdb
{
const std::string SqlFile_t::orvelt_metadata_table_name = "orvelt_metadata";
const std::string SqlFile_t::orvelt_metadata_part_number_column_name = "part_number";
const std::string SqlFile_t::orvelt_metadata_database_class_column_name = "database_class";
const std::string SqlFile_t::orvelt_metadata_version_column_name = "version";
const std::string SqlFile_t::orvelt_metadata_file_description_column_name = "description";
const std::string SqlFile_t::orvelt_metadata_copyright_column_name = "copyright";
const std::string SqlFile_t::orvelt_metadata_schema_version_column_name = "schema_version";
const std::string SqlFile_t::orvelt_metadata_timestamp_column_name = "create_timestamp";

namespace
{
bool SqlFileIsMetadataColumn(const std::string& column)
{
    for (const std::string* name : {&SqlFile_t::orvelt_metadata_part_number_column_name,
                                    &SqlFile_t::orvelt_metadata_database_class_column_name,
                                    &SqlFile_t::orvelt_metadata_version_column_name,
                                    &SqlFile_t::orvelt_metadata_file_description_column_name,
                                    &SqlFile_t::orvelt_metadata_copyright_column_name,
                                    &SqlFile_t::orvelt_metadata_schema_version_column_name,
                                    &SqlFile_t::orvelt_metadata_timestamp_column_name})
        if (column == *name)
            return true;
    return false;
}

// The name as an SQL identifier, quotes doubled.
std::string SqlFileQuoted(const std::string& name)
{
    std::string quoted = "\"";
    for (char c : name)
    {
        quoted += c;
        if (c == '"')
            quoted += '"';
    }
    return quoted + "\"";
}
} // namespace

SqlFile_t::SqlFile_t(const char* path) : mFilePath(path) {}

SqlFile_t::~SqlFile_t()
{
    Close();
}

bool SqlFile_t::Open(std::uint8_t mode)
{
    if (mOpen)
        throw glo::Exception_t(__FILE__, __LINE__,
                               L"SQL file " + glo::FromUtf8(mFilePath) +
                                   L" is already open. Please call close() first. \n",
                               std::string(), false);
    if (SQL_open_utf8_real(mFilePath.c_str(), &mDatabaseHandle, mode) != SQL_STATUS_OK)
        return false;
    mOpen = true;
    read_database_class(mDatabaseClass);
    read_data_version(mDataVersion);
    read_schema_version(mSchemaVersion);
    read_part_number(mPartNumber);
    read_file_description(mFileDescription);
    read_copyright(mCopyright);
    read_timestamp_str(mTimestampStr);
    return true;
}

void SqlFile_t::Close()
{
    SQL_close_real(&mDatabaseHandle);
    mDatabaseClass = 0;
    mCopyright.clear();
    mFileDescription.clear();
    mPartNumber.clear();
    mDataVersion = 0;
    mSchemaVersion = 0;
    mTimestampStr.clear();
    mOpen = false;
}

void SqlFile_t::CheckOpen() const
{
    if (!mOpen)
        throw glo::Exception_t(__FILE__, __LINE__, std::string("SQL file is not open!"),
                               std::string(), false);
}

std::uint32_t SqlFile_t::DatabaseClass() const
{
    CheckOpen();
    return mDatabaseClass;
}

SQL_dbhndl_struct* SqlFile_t::DatabaseHandle() const
{
    CheckOpen();
    return mDatabaseHandle;
}

const std::string& SqlFile_t::FilePath() const
{
    CheckOpen();
    return mFilePath;
}

const std::string& SqlFile_t::Copyright() const
{
    CheckOpen();
    return mCopyright;
}

const std::string& SqlFile_t::FileDescription() const
{
    CheckOpen();
    return mFileDescription;
}

const std::string& SqlFile_t::PartNumber() const
{
    CheckOpen();
    return mPartNumber;
}

const std::string& SqlFile_t::TimestampStr() const
{
    CheckOpen();
    return mTimestampStr;
}

std::uint32_t SqlFile_t::SchemaVersion() const
{
    CheckOpen();
    return mSchemaVersion;
}

std::uint32_t SqlFile_t::DataVersion() const
{
    CheckOpen();
    return mDataVersion;
}

// A metadata value that cannot be read (also a query that does not prepare on a damaged or
// locked file) is a value not read; only a closed file throws.
bool SqlFile_t::ReadMetadataNumber(const std::string& column, std::uint32_t& out) const
{
    CheckOpen();
    try
    {
        return table_exists(orvelt_metadata_table_name) &&
               column_exists(orvelt_metadata_table_name, column) &&
               read_uint32_field(orvelt_metadata_table_name, column, out);
    }
    catch (const glo::Exception_t&)
    {
        return false;
    }
}

bool SqlFile_t::ReadMetadataText(const std::string& column, std::string& out) const
{
    CheckOpen();
    try
    {
        return table_exists(orvelt_metadata_table_name) &&
               column_exists(orvelt_metadata_table_name, column) &&
               read_text_field(orvelt_metadata_table_name, column, out);
    }
    catch (const glo::Exception_t&)
    {
        return false;
    }
}

bool SqlFile_t::read_database_class(std::uint32_t& out) const
{
    return ReadMetadataNumber(orvelt_metadata_database_class_column_name, out);
}

bool SqlFile_t::read_data_version(std::uint32_t& out) const
{
    return ReadMetadataNumber(orvelt_metadata_version_column_name, out);
}

bool SqlFile_t::read_schema_version(std::uint32_t& out) const
{
    return ReadMetadataNumber(orvelt_metadata_schema_version_column_name, out);
}

bool SqlFile_t::read_part_number(std::string& out) const
{
    return ReadMetadataText(orvelt_metadata_part_number_column_name, out);
}

bool SqlFile_t::read_file_description(std::string& out) const
{
    return ReadMetadataText(orvelt_metadata_file_description_column_name, out);
}

bool SqlFile_t::read_copyright(std::string& out) const
{
    return ReadMetadataText(orvelt_metadata_copyright_column_name, out);
}

bool SqlFile_t::read_timestamp_str(std::string& out) const
{
    return ReadMetadataText(orvelt_metadata_timestamp_column_name, out);
}

bool SqlFile_t::table_exists(const std::string& table) const
{
    return SQL_table_exists_utf8(DatabaseHandle(), table.c_str()) != 0;
}

bool SqlFile_t::column_exists(const std::string& table, const std::string& column) const
{
    return SQL_column_exists_utf8(DatabaseHandle(), table.c_str(), column.c_str()) != 0;
}

bool SqlFile_t::read_uint32_field(const std::string& table, const std::string& column,
                                  std::uint32_t& out) const
{
    CheckOpen();
    std::string query;
    build_single_column_select_query(table, column, query);
    const SqlStatement_t statement(*this, query.c_str());
    if (SQL_step(statement) != SQL_STATUS_ROW)
        return false;
    out = SQL_read_uint32(statement, 0);
    return true;
}

bool SqlFile_t::read_text_field(const std::string& table, const std::string& column,
                                std::string& out) const
{
    CheckOpen();
    std::string query;
    build_single_column_select_query(table, column, query);
    const SqlStatement_t statement(*this, query.c_str());
    if (SQL_step(statement) != SQL_STATUS_ROW)
        return false;
    const char* text = SQL_read_text_utf8(statement, 0);
    if (text == nullptr)
        return false;
    out = text;
    return true;
}

void SqlFile_t::build_single_column_select_query(const std::string& table,
                                                 const std::string& column, std::string& out)
{
    if (table != orvelt_metadata_table_name || !SqlFileIsMetadataColumn(column))
        throw glo::Exception_t(__FILE__, __LINE__,
                               L"Not a column of the metadata table: " + glo::FromUtf8(table) +
                                   L"." + glo::FromUtf8(column),
                               std::string(), false);
    out = "SELECT " + SqlFileQuoted(column) + " FROM " + SqlFileQuoted(table);
}

SqlStatement_t::SqlStatement_t(const SqlFile_t& file, const char* sql)
{
    SQL_dbhndl_struct* const db = file.DatabaseHandle();
    if (SQL_prepare_utf8(db, sql, &mStatement) != SQL_STATUS_OK)
    {
        SQL_finalize(&mStatement);
        throw glo::Exception_t(__FILE__, __LINE__,
                               L"SQL statement does not prepare on " +
                                   glo::FromUtf8(file.FilePath()) + L": " + glo::FromUtf8(sql),
                               std::string(), false);
    }
}

SqlStatement_t::~SqlStatement_t()
{
    SQL_finalize(&mStatement);
}
} // namespace mdb
