#pragma once
// A product's traffic location table (TRF file), opened through the engine for its traffic
// readers. The engine opens the file by its plain name in the file's own folder and nothing
// outside it.

#include "MPL/host/mpl_HostFiles.h"
#include "UNT/MDB/core/mdb_WorkArea.h"

#include <string>

namespace mpl
{
class TrafficMessaging_t
{
public:
    TrafficMessaging_t();
    // Opens the table on the path; fil::FileNotFound_t with the path when the engine cannot.
    explicit TrafficMessaging_t(const std::wstring& path);
    ~TrafficMessaging_t();
    TrafficMessaging_t(const TrafficMessaging_t&) = delete;
    TrafficMessaging_t& operator=(const TrafficMessaging_t&) = delete;

    // Closes a table already open first.
    void Open(const std::wstring& path);
    void Close();
    // Clears the work area again (without closing: call Close first on an open table).
    void Init();
    TRF_wa_type& WorkArea() { return mWorkArea; }
    bool IsOpen() const { return mWorkArea.trf_file != nullptr; }

private:
    TRF_wa_type mWorkArea{};
    MDB_user_hndl_type_struct mHandle;
};
} // namespace mpl
