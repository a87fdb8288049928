/*
 * Keeps a list of shared file pointers and refuses a file of another class before the list
 * changes, so a rejected call leaves it as it was.
 */
#include "UNT/MDB/sql/mdb_SqlFileCollection.h"

#include "GLO/glo_Exception.h"

#include <algorithm>

namespace mdb
{
SqlFileCollection_t::SqlFileCollection_t(std::uint32_t databaseClass)
    : mDatabaseClass(databaseClass)
{
}

void SqlFileCollection_t::add_file(boost::shared_ptr<SqlFile_t> file)
{
    if (file->DatabaseClass() != mDatabaseClass)
        throw glo::Exception_t(__FILE__, __LINE__,
                               std::string("Tried to add database file to collection that was "
                                           "not the correct class type for the collection"),
                               std::string(), false);
    mFiles.push_back(std::move(file));
}

void SqlFileCollection_t::remove_file(boost::shared_ptr<SqlFile_t> file)
{
    // Shared pointers compare by address: another object for the same path does not match and is
    // not removed.
    const auto found = std::find(mFiles.begin(), mFiles.end(), file);
    if (found != mFiles.end())
        mFiles.erase(found);
}

void SqlFileCollection_t::remove_all_files()
{
    mFiles.clear();
}
} // namespace mdb
