#pragma once
// The point-addressing side files of a factory's family, served to the engine's side-file
// hooks for the calling thread. A file whose header the engine does not accept stays listed but
// is never found or opened. The engine's iteration hooks pass the content kind they look for:
// it is matched with the content type of each file's header.

#include "TDB/tdb_Family.h"

#include "FIL/fil_FileIntf.h"
#include "GLO/glo_RefCounter.h"
#include "GLO/glo_SmartPtr.h"
#include "UNT/MDB/core/mdb_Hooks.h"

#include <cstdint>
#include <map>
#include <vector>

namespace mpl
{
class SidFile_t : public glo::ThreadSafeRefCounter_t
{
public:
    // Takes the file over and has the engine read its header.
    explicit SidFile_t(const glo::SmartPtr_t<fil::FileIntf_t>& file);

    const glo::SmartPtr_t<fil::FileIntf_t>& File() const { return mFile; }
    std::uint16_t ContentType() const { return mContentType; }
    bool IsValid() const { return mValid; }

private:
    glo::SmartPtr_t<fil::FileIntf_t> mFile;
    std::uint16_t mContentType = 0;
    bool mValid = false;
};

class SidFileManager_t
{
public:
    // Drops every listed file, then lists each point-addressing file of the family that opens.
    void LoadFileList(const tdb::Family_t& family);
    // From index on, the first valid file of the content type: its position in index.
    bool FileExists(std::uint16_t contentType, unsigned& index) const;
    bool NextFileExists(std::uint16_t contentType, unsigned& index) const;
    // Null when index is out of range or the file not valid; else the file, handed out until
    // Close.
    fil::FileIntf_t* Open(unsigned index) const;
    void Close(fil::FileIntf_t* file) const;

    std::size_t Count() const { return mFiles.size(); }
    std::size_t HandedOut() const { return mHandedOut.size(); }

private:
    std::vector<glo::SmartPtr_t<SidFile_t>> mFiles;
    mutable std::map<fil::FileIntf_t*, glo::SmartPtr_t<SidFile_t>> mHandedOut;
};

// Installs the side-file hooks into the engine's hook table; later calls do nothing.
void InstallSidFileHooks();
// The hooks, on the calling thread's shared factory.
int SidIterateFirst(std::uint8_t kind, MDB_sid_hndl_type* sid);
int SidIterateNext(std::uint8_t kind, MDB_sid_hndl_type* sid);
// A handle is the index of a side file of the thread's factory: equal indexes, one file.
int SidHandlesEqual(MDB_sid_hndl_type a, MDB_sid_hndl_type b);
int SidOpen(MDB_sid_hndl_type sid, MDB_file_hndl_type* file);
int SidClose(MDB_sid_hndl_type* sid, MDB_sid_wa_type* workArea);
bool SidPremiumPointAddressSupported();
} // namespace mpl
