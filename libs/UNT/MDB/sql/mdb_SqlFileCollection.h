#pragma once
// The open SQLite files of one database class, in the order the registry added them
// (mdb_SqlFileSystem.h).

#include "UNT/MDB/sql/mdb_SqlFile.h"

#include <boost/shared_ptr.hpp>

#include <cstdint>
#include <vector>

namespace mdb
{
// The files of one database class. add_file, remove_file and remove_all_files are the
// registry's; other code only reads.
class SqlFileCollection_t
{
public:
    using Files_t = std::vector<boost::shared_ptr<SqlFile_t>>;

    explicit SqlFileCollection_t(std::uint32_t databaseClass);

    std::uint32_t DatabaseClass() const { return mDatabaseClass; }
    Files_t::iterator begin() { return mFiles.begin(); }
    Files_t::iterator end() { return mFiles.end(); }
    Files_t::const_iterator begin() const { return mFiles.begin(); }
    Files_t::const_iterator end() const { return mFiles.end(); }
    std::size_t size() const { return mFiles.size(); }

    // Appends the file; throws glo::Exception_t when its class is not the collection's (and
    // "SQL file is not open!" for a closed file).
    void add_file(boost::shared_ptr<SqlFile_t> file);
    // Removes the first entry that is this object; nothing when there is none.
    void remove_file(boost::shared_ptr<SqlFile_t> file);
    void remove_all_files();
    // A hook for the collection's owners; called by nobody.
    void file_added_or_removed() {}

private:
    std::uint32_t mDatabaseClass;
    Files_t mFiles;
};
} // namespace mdb
