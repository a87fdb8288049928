#include "MPL/host/mpl_HostFiles.h"

#include "MPL/core/mpl_Seams.h"
#include "UNT/MDB/core/mdb_CallbackException.h"
#include "UNT/MDB/core/mdb_HostFile.h"
#include "UNT/MDB/core/mdb_Status.h"
#include "UNT/MDB/core/mdb_WorkArea.h"

#include "FIL/fil_Exception.h"
#include "FIL/fil_MemoryReadFile.h"
#include "GLO/glo_String.h"
#include "WIN/win_FsPath.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <filesystem>
#include <mutex>

namespace mpl
{
namespace
{
constexpr std::uint32_t gcHostFilesBadPosition = 0xFFFFFFFFu;

// What an engine file handle of this host points at: the file, and the same file when it is
// served from memory, whose reads then need no dispatch.
struct HostFile_t
{
    glo::SmartPtr_t<fil::FileIntf_t> file;
    fil::MemoryReadFile_t* memory;
};

fil::FileIntf_t* HostFileOf(MDB_file_hndl_type handle)
{
    return handle ? reinterpret_cast<HostFile_t*>(handle)->file.Get() : nullptr;
}

MDB_file_hndl_type HostFileAdopt(const glo::SmartPtr_t<fil::FileIntf_t>& file)
{
    auto* held = new HostFile_t{file, dynamic_cast<fil::MemoryReadFile_t*>(file.Get())};
    return reinterpret_cast<MDB_file_hndl_type>(held);
}

int HostFilesOpen(MDB_user_hndl_type_struct* host, MDB_file_hndl_type* slot, const char* name)
{
    if (!host || !slot || *slot || !name || !host->database.IsOpen())
        return 1;
    try
    {
        // Every name a database holds is UTF-8 text: bytes that are not name no file of it.
        const std::wstring wide = glo::FromUtf8(name);
        if (wide.empty() || !host->database.FileExists(wide))
            return 1;
        glo::SmartPtr_t<fil::FileIntf_t> file = host->database.OpenFile(wide);
        if (!file.Get())
            return 1;
        *slot = HostFileAdopt(file);
        return 0;
    }
    catch (const fil::FileNotFound_t&)
    {
        // Not there after all (a listing older than the folder): an answer, not an error.
        return 1;
    }
    catch (...)
    {
        mdb::KeepCallbackException();
        return 1;
    }
}

// A TYP or traffic name from map or catalogue data: one plain component only, so that the
// prefix's folder is the only place it can name.
bool HostFilesPlainName(const char* name)
{
    const std::size_t length = std::strlen(name);
    if (length == 0 || std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
        return false;
    return std::strpbrk(name, "/\\") == nullptr;
}

// The prefix followed directly by the name, when it resolves to a regular file inside the
// prefix's folder (a link out of it is refused).
std::filesystem::path HostFilesStandardPath(const std::wstring& prefix, const char* name)
{
    namespace fs = std::filesystem;
    fs::path joined = win::FsPath(prefix);
    joined += name;
    const fs::path folder = joined.has_parent_path() ? joined.parent_path() : fs::path(".");
    // A name that is not there is an answer (no such file), not an error.
    std::error_code missing;
    const fs::path base = fs::canonical(folder, missing);
    if (missing)
        return fs::path();
    const fs::path target = fs::canonical(joined, missing);
    if (missing)
        return fs::path();
    const auto [end, at] = std::mismatch(base.begin(), base.end(), target.begin(), target.end());
    if (end != base.end() || at == target.end() || !fs::is_regular_file(target, missing))
        return fs::path();
    return target;
}

int HostFilesStandardOpen(MDB_user_hndl_type_struct* host, MDB_file_hndl_type* slot,
                          const char* name)
{
    if (!host || !slot || *slot || !name || !HostFilesPlainName(name))
        return 1;
    try
    {
        const std::filesystem::path path = HostFilesStandardPath(host->prefix, name);
        if (path.empty())
            return 1;
        *slot = HostFileAdopt(fil::OpenMemoryReadFile(win::WidePath(path)));
        return 0;
    }
    catch (...)
    {
        mdb::KeepCallbackException();
        return 1;
    }
}

int HostFilesClose(MDB_file_hndl_type* slot)
{
    if (!slot || !*slot)
        return 1;
    delete reinterpret_cast<HostFile_t*>(*slot);
    *slot = nullptr;
    return 0;
}

int HostFilesRead(MDB_file_hndl_type handle, std::int32_t offset, void* destination,
                  std::uint32_t count, const mdb_ltoh_type* ltoh)
{
    if (!handle)
        return 1;
    const HostFile_t& held = *reinterpret_cast<const HostFile_t*>(handle);
    if (!held.file.Get())
        return 1;
    try
    {
        const int status = held.memory
                               ? mdb::HostFileReadFrom(*held.memory, offset, destination, count)
                               : mdb::HostFileRead(*held.file, offset, destination, count);
        if (status == MDB_STATUS_SUCCESS && ltoh && ltoh->callback)
            ltoh->callback(destination, ltoh->user);
        return status;
    }
    catch (...)
    {
        mdb::KeepCallbackException();
        return 1;
    }
}

std::uint32_t HostFilesSeek(MDB_file_hndl_type handle, std::int32_t offset, int mode)
{
    fil::FileIntf_t* file = HostFileOf(handle);
    if (!file)
        return gcHostFilesBadPosition;
    try
    {
        return mdb::HostFileSeek(*file, offset, mode);
    }
    catch (...)
    {
        mdb::KeepCallbackException();
        return gcHostFilesBadPosition;
    }
}

std::uint32_t HostFilesTell(MDB_file_hndl_type handle)
{
    fil::FileIntf_t* file = HostFileOf(handle);
    try
    {
        return file ? mdb::HostFileTell(*file) : 0;
    }
    catch (...)
    {
        mdb::KeepCallbackException();
        return 0;
    }
}

std::uint32_t HostFilesPage(MDB_file_hndl_type handle, const std::uint8_t** data,
                            std::uint32_t* before)
{
    *data = nullptr;
    fil::FileIntf_t* file = HostFileOf(handle);
    if (!file)
        return 0;
    try
    {
        return mdb::HostFilePage(*file, data, before);
    }
    catch (...)
    {
        mdb::KeepCallbackException();
        *data = nullptr;
        return 0;
    }
}

bool HostFilesIsOmp(const char*, const char*, MDB_user_hndl_type_struct* host)
{
    try
    {
        return host && host->database.IsOpen() && host->database.CompressedMaps();
    }
    catch (...)
    {
        mdb::KeepCallbackException();
        return false;
    }
}
} // namespace

void InstallHostFileHooks()
{
    static std::once_flag installed;
    std::call_once(installed,
                   []
                   {
                       MDB_host_hooks_type hooks = MDB_get_host_hooks();
                       hooks.fopen = HostFilesOpen;
                       hooks.standard_fopen = HostFilesStandardOpen;
                       hooks.fclose = HostFilesClose;
                       hooks.fread = HostFilesRead;
                       hooks.fseek = HostFilesSeek;
                       hooks.ftell = HostFilesTell;
                       hooks.get_fbuf = HostFilesPage;
                       hooks.is_omp_file = HostFilesIsOmp;
                       MDB_set_host_hooks(&hooks);
                   });
    Seams().install_factory_hooks();
}

std::string EngineFileName(const std::wstring& name)
{
    return win::FsPath(name).native();
}

bool EngineHoldsWhole(const std::string& name)
{
    return name.size() < sizeof(MDB_work_area_tag_type::id.map_name);
}

MDB_file_hndl_type CloneHostFile(MDB_file_hndl_type handle)
{
    fil::FileIntf_t* file = HostFileOf(handle);
    if (!file)
        return nullptr;
    try
    {
        glo::SmartPtr_t<fil::FileIntf_t> clone = file->CloneForRead();
        return clone.Get() ? HostFileAdopt(clone) : nullptr;
    }
    catch (const std::exception&)
    {
        return nullptr;
    }
}

MDB_file_hndl_type AdoptHostFile(const glo::SmartPtr_t<fil::FileIntf_t>& file)
{
    return HostFileAdopt(file);
}

fil::FileIntf_t* HostFile(MDB_file_hndl_type handle)
{
    return HostFileOf(handle);
}

std::vector<std::uint8_t> ReadSortImage(MDB_file_hndl_type file)
{
    constexpr std::uint32_t cSortFileCap = 64u << 20;
    const std::uint32_t size = mdb_fseek(file, 0, 2);
    if (size == 0 || size > cSortFileCap)
        return {};
    std::vector<std::uint8_t> bytes(size);
    if (mdb_fread(file, 0, bytes.data(), size, nullptr) != MDB_STATUS_SUCCESS)
        return {};
    return bytes;
}
} // namespace mpl
