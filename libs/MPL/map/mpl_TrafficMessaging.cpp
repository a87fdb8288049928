/*
 * Keeps one engine work area that is cleared at construction, reused by each Open and closed at
 * destruction.
 */
#include "MPL/map/mpl_TrafficMessaging.h"

#include "FIL/fil_Exception.h"
#include "UNT/MDB/sidefiles/mdb_Trf.h"
#include "WIN/win_WPath.h"

namespace mpl
{
TrafficMessaging_t::TrafficMessaging_t()
{
    TRF_init_work_area(&mWorkArea);
}

// Once the delegated constructor has finished, a throw from Open still runs the destructor.
TrafficMessaging_t::TrafficMessaging_t(const std::wstring& path) : TrafficMessaging_t()
{
    Open(path);
}

TrafficMessaging_t::~TrafficMessaging_t()
{
    Close();
}

void TrafficMessaging_t::Open(const std::wstring& path)
{
    Close();
    InstallHostFileHooks();
    const win::WPath_t parts(path);
    // The folder goes into the handle before TRF_open, which is given only the bare file name.
    mHandle.prefix = parts.Folder();
    const std::string name = EngineFileName(parts.BaseExtension());
    if (TRF_open(&mWorkArea, name.c_str(), &mHandle) != 0)
    {
        // The engine keeps the file of a bad header open: let go of it.
        Close();
        throw fil::FileNotFound_t(__FILE__, __LINE__, path);
    }
}

void TrafficMessaging_t::Close()
{
    // Also reached with nothing open, from Open and the destructor, so the work area must have
    // been cleared before.
    TRF_close(&mWorkArea);
}

void TrafficMessaging_t::Init()
{
    TRF_init_work_area(&mWorkArea);
}
} // namespace mpl
