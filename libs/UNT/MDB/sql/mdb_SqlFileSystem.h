#pragma once
// The registry of the engine's open SQLite files: each added file gets a database index
// (1, 2, ...; never reused while the registry lives) and is found again by index or by path;
// for each registered database class a collection holds that class's files in the order added.
// No two registered paths are equal ignoring ASCII case. A registry belongs to one thread
// (mdb_SqlLookup.h); nothing here takes a lock. Broken invariants (a failed insertion, a second
// collection for a class) stop the program through glo::Assert.

#include "UNT/MDB/sql/mdb_SqlFile.h"
#include "UNT/MDB/sql/mdb_SqlFileCollection.h"

#include <boost/shared_ptr.hpp>

#include <cstdint>
#include <map>
#include <string>

namespace OMAP_Utils
{
// True when the two paths are equal with ASCII letters lowered.
bool fileNamesEqual(std::string a, std::string b);
} // namespace OMAP_Utils

namespace mdb
{
class SqlFileSystem_t
{
public:
    using Collections_t = std::map<std::uint32_t, boost::shared_ptr<SqlFileCollection_t>>;
    using IndexMap_t = std::map<std::uint32_t, boost::shared_ptr<SqlFile_t>>;
    using PathMap_t = std::map<std::string, boost::shared_ptr<SqlFile_t>>;

    SqlFileSystem_t() = default;
    SqlFileSystem_t(const SqlFileSystem_t&) = delete;
    SqlFileSystem_t& operator=(const SqlFileSystem_t&) = delete;

    // Registers an open file; a file whose path is registered already (ignoring ASCII case)
    // is ignored. Throws "SQL file is not open!" for a closed file.
    void AddFile(boost::shared_ptr<SqlFile_t> file);
    // Unregisters the file (it must still be open); nothing when it was never added.
    void RemoveFile(boost::shared_ptr<SqlFile_t> file);
    // Adds the collection and fills it with the registered files of its class.
    void RegisterFileCollection(boost::shared_ptr<SqlFileCollection_t> collection);
    // Empties every collection and both file maps; indexes go on growing.
    void RemoveAllFiles();

    // The file with that index, or an empty pointer.
    boost::shared_ptr<SqlFile_t> GetFileAtDbIndex(std::uint32_t index) const;
    // The file registered with exactly this path (byte for byte), or an empty pointer.
    boost::shared_ptr<SqlFile_t> GetFileAtPath(const std::string& path) const;
    // The collection of the class, or an empty pointer.
    boost::shared_ptr<SqlFileCollection_t> GetFileCollection(std::uint32_t databaseClass) const;
    // Every registered file by ascending index.
    const IndexMap_t& FilesByIndex() const { return mIndexMap; }

    // Over the files by ascending path bytes.
    PathMap_t::const_iterator begin() const { return mPathMap.begin(); }
    PathMap_t::const_iterator end() const { return mPathMap.end(); }
    std::size_t GetNumFiles() const { return mPathMap.size(); }

private:
    std::uint32_t mNextDatabaseIndex = 1;
    Collections_t mCollections;
    IndexMap_t mIndexMap;
    PathMap_t mPathMap;
};
} // namespace mdb
