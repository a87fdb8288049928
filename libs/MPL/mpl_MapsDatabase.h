#pragma once
// The maps database of a product: where the files of its maps live (a folder, a disk image
// ...). MapsDatabase_t is a shared handle to one; the engine's file hooks open every subfile
// of a map through the database of the map's host handle (mpl_HostFiles.h).

#include "FIL/fil_FileIntf.h"
#include "GLO/glo_RefCounter.h"
#include "GLO/glo_SmartPtr.h"

#include <string>

namespace mpl
{
class MapsDatabaseIntf_t : public glo::RefCounter_t
{
public:
    // Where the database lies, for error texts.
    virtual std::wstring Path() const = 0;
    // Whether the database keeps its maps as OMP containers (one file per map).
    virtual bool IsOmp() const = 0;
    // A file of the database by its plain name ("12345678.TRE"), open for reading with a
    // position of its own. Throws the fil errors (fil::FileNotFound_t for a name the database
    // does not hold); a name is only ever looked up inside the database.
    virtual glo::SmartPtr_t<fil::FileIntf_t> OpenFile(const std::string& name) const = 0;
};

class MapsDatabase_t
{
public:
    // An empty handle: no database.
    MapsDatabase_t() = default;
    // Takes a share of the database.
    explicit MapsDatabase_t(MapsDatabaseIntf_t* database) : mDatabase(database) {}

    bool IsOpen() const { return mDatabase.Get() != nullptr; }
    // The database's location; empty for an empty handle.
    std::wstring Path() const;
    // The database; halts on an empty handle.
    MapsDatabaseIntf_t& Database() const { return *mDatabase; }

private:
    glo::SmartPtr_t<MapsDatabaseIntf_t> mDatabase;
};
} // namespace mpl
