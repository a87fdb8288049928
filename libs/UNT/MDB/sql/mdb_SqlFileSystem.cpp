/*
 * Keeps the index map and the path map in step and mirrors each file into the collection of its
 * class, when there is one. Files and collections may arrive in either order: adding a file looks
 * for its collection, and registering a collection pulls in the files already present. Both ask a
 * file for its class, which throws once it is closed, so a file has to stay open while it is
 * registered.
 */
#include "UNT/MDB/sql/mdb_SqlFileSystem.h"

#include "GLO/glo_Assert.h"

#include <algorithm>

namespace OMAP_Utils
{
bool fileNamesEqual(std::string a, std::string b)
{
    // ASCII only: the locale must not decide whether two paths name one file.
    const auto lower = [](std::string& text)
    {
        for (char& c : text)
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
    };
    lower(a);
    lower(b);
    return a == b;
}
} // namespace OMAP_Utils

namespace mdb
{
void SqlFileSystem_t::AddFile(boost::shared_ptr<SqlFile_t> file)
{
    const std::string& path = file->FilePath();
    // The path map is keyed by exact bytes and would miss a path that differs only in case, so all
    // files are compared: with "/A.db" registered, "/a.db" stops here and uses up no index.
    for (const auto& [index, registered] : mIndexMap)
        if (OMAP_Utils::fileNamesEqual(registered->FilePath(), path))
            return;
    const std::uint32_t index = mNextDatabaseIndex++;
    glo::Assert(mIndexMap.emplace(index, file).second, __FILE__, __LINE__);
    glo::Assert(mPathMap.emplace(path, file).second, __FILE__, __LINE__);
    const auto collection = mCollections.find(file->DatabaseClass());
    if (collection != mCollections.end())
        collection->second->add_file(file);
}

void SqlFileSystem_t::RemoveFile(boost::shared_ptr<SqlFile_t> file)
{
    // The class is read first, so a closed file throws before anything has changed.
    const auto collection = mCollections.find(file->DatabaseClass());
    if (collection != mCollections.end())
        collection->second->remove_file(file);
    const auto entry = std::find_if(mIndexMap.begin(), mIndexMap.end(),
                                    [&file](const auto& e) { return e.second == file; });
    if (entry == mIndexMap.end())
        return;
    mIndexMap.erase(entry);
    // The parameter holds its own reference, so the path is still readable after the index entry
    // is gone.
    glo::Assert(mPathMap.erase(file->FilePath()) == 1, __FILE__, __LINE__);
}

void SqlFileSystem_t::RegisterFileCollection(boost::shared_ptr<SqlFileCollection_t> collection)
{
    const std::uint32_t databaseClass = collection->DatabaseClass();
    glo::Assert(mCollections.emplace(databaseClass, collection).second, __FILE__, __LINE__);
    // Entries the collection brought along are dropped first; otherwise a registered file could
    // appear twice. Ascending index then restores the order of adding.
    collection->remove_all_files();
    for (const auto& [index, file] : mIndexMap)
        if (file->DatabaseClass() == databaseClass)
            collection->add_file(file);
}

void SqlFileSystem_t::RemoveAllFiles()
{
    for (const auto& [databaseClass, collection] : mCollections)
        collection->remove_all_files();
    mIndexMap.clear();
    mPathMap.clear();
}

boost::shared_ptr<SqlFile_t> SqlFileSystem_t::GetFileAtDbIndex(std::uint32_t index) const
{
    const auto found = mIndexMap.find(index);
    return found == mIndexMap.end() ? boost::shared_ptr<SqlFile_t>() : found->second;
}

boost::shared_ptr<SqlFile_t> SqlFileSystem_t::GetFileAtPath(const std::string& path) const
{
    const auto found = mPathMap.find(path);
    return found == mPathMap.end() ? boost::shared_ptr<SqlFile_t>() : found->second;
}

boost::shared_ptr<SqlFileCollection_t>
SqlFileSystem_t::GetFileCollection(std::uint32_t databaseClass) const
{
    const auto found = mCollections.find(databaseClass);
    return found == mCollections.end() ? boost::shared_ptr<SqlFileCollection_t>() : found->second;
}
} // namespace mdb
