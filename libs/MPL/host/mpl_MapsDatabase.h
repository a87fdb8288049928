#pragma once
// The maps database of a product: where the files of its maps live (a folder, a disk image
// ...). MapsDatabase_t is a shared handle to one; the engine's file hooks open every subfile
// of a map through the database of the map's host handle (mpl_HostFiles.h). A database and
// its handles stay on the thread that opened them (the count is not atomic).

#include "DSK/dsk_Directory.h"
#include "FIL/fil_FileIntf.h"
#include "GEO/geo_Position.h"
#include "GLO/glo_RefCounter.h"
#include "GLO/glo_SmartPtr.h"

#include <cstdint>
#include <string>
#include <vector>

namespace mpl
{
class MapsDatabaseIntf_t : public glo::RefCounter_t
{
public:
    // Copies the named file into a directory of an IMG disk image.
    virtual void CopyFile(const std::wstring& name, const dsk::DirectoryPtr_t& directory) const = 0;
    // Writes the named file to a host path.
    virtual void ExtractFile(const std::wstring& name, const std::wstring& destination) const = 0;
    // Whether OpenFile of that name can succeed.
    virtual bool FileExists(const std::wstring& name) const = 0;
    // Base names ("12345678.TRE"), sorted by character value.
    virtual std::vector<std::wstring> FindAllFiles() const = 0;
    // The map (image) names; opening a map by number tries them in this order.
    virtual std::vector<std::wstring> FindAllMaps() const = 0;
    // The map-directory (MDR) files.
    virtual std::vector<std::wstring> FindAllDirectories() const = 0;
    // The sort (SRT) files.
    virtual std::vector<std::wstring> FindAllSort() const = 0;
    // The map that best covers the position at the engine resolution; empty for none.
    virtual std::wstring FindBestMap(unsigned int productId, const geo::Position_t& position,
                                     unsigned char resolution) const = 0;
    // A file of the database by its plain name, open for reading with a position of its own.
    // Throws the fil errors (fil::FileNotFound_t for a name the database does not hold); a
    // name is only ever looked up inside the database.
    virtual glo::SmartPtr_t<fil::FileIntf_t> OpenFile(const std::wstring& name) const = 0;
    // Where the database lies, for messages.
    virtual const std::wstring& Path() const = 0;
    virtual bool IsOpen() const = 0;
    // Whether each map is one combined OMP file holding its subfiles.
    virtual bool CompressedMaps() const = 0;
};

// A shared handle; every operation but IsOpen halts on an empty handle.
class MapsDatabase_t
{
public:
    // An empty handle: no database.
    MapsDatabase_t() = default;
    // Takes a share of the database.
    explicit MapsDatabase_t(const MapsDatabaseIntf_t* database) : mDatabase(database) {}
    explicit MapsDatabase_t(const glo::SmartPtr_t<const MapsDatabaseIntf_t>& database)
        : mDatabase(database)
    {
    }
    MapsDatabase_t(const MapsDatabase_t&) = default;
    MapsDatabase_t& operator=(const MapsDatabase_t&) = default;
    virtual ~MapsDatabase_t() = default;

    // What a subclass tells its user when the medium is missing; nothing here.
    virtual void MediaUnavailableText(const std::wstring& text);

    void CopyFile(const std::wstring& name, const dsk::DirectoryPtr_t& directory) const;
    void ExtractFile(const std::wstring& name, const std::wstring& destination) const;
    bool FileExists(const std::wstring& name) const;
    std::vector<std::wstring> FindAllFiles() const;
    std::vector<std::wstring> FindAllMaps() const;
    std::vector<std::wstring> FindAllDirectories() const;
    std::vector<std::wstring> FindAllSort() const;
    std::wstring FindBestMap(unsigned int productId, const geo::Position_t& position,
                             unsigned char resolution) const;
    glo::SmartPtr_t<fil::FileIntf_t> OpenFile(const std::wstring& name) const;
    const std::wstring& Path() const;
    // False for an empty handle.
    bool IsOpen() const;
    bool CompressedMaps() const;

private:
    glo::SmartPtr_t<const MapsDatabaseIntf_t> mDatabase;
};
} // namespace mpl
