#pragma once
// Temporary files: each object makes a new, empty file of a name no other file has in the
// application's private temporary folder (win::AppTempPath), and removes it when it goes.

#include "GLO/glo_NonCopyable.h"
#include "GLO/glo_RefCounter.h"
#include "GLO/glo_SmartPtr.h"

#include <cstdint>
#include <string>
#include <vector>

namespace win
{
// Shared through glo::SmartPtr_t; one thread at a time.
class SmartTempFile_t : public glo::RefCounter_t, private glo::NonCopyable_t
{
public:
    // The name is prefix + process id + suffix (as given, nothing added between); when that
    // is taken, a new GUID is appended until the name is free. The file is made exclusively
    // (never through an existing name or a symbolic link) with mode 0600. The number has no
    // effect. Throws what win::AppTempPath throws, win::FileError_t when prefix or suffix
    // hold a "/", and win::FileError_t or win::FileWriteProtectError_t when the file cannot
    // be made.
    SmartTempFile_t(const std::wstring& prefix, std::uint32_t number);
    SmartTempFile_t(const std::wstring& prefix, const std::wstring& suffix, std::uint32_t number);
    // Removes the file; a file already gone is no error.
    ~SmartTempFile_t() override;

    const std::wstring& Path() const { return mPath; }

    // win::AppTempPath(), taken on the first call.
    static const std::wstring& RootPath();

private:
    void Initialize(const std::wstring& prefix, const std::wstring& suffix);

    std::wstring mPath;
};

// Temporary files in the order made; each is removed when its last holder goes.
class SmartTempFileList_t
{
public:
    SmartTempFileList_t() = default;
    SmartTempFileList_t(const SmartTempFileList_t&) = delete;
    SmartTempFileList_t& operator=(const SmartTempFileList_t&) = delete;
    ~SmartTempFileList_t();

    // Makes a file SmartTempFile_t(prefix, number), appends it, and returns its path.
    std::wstring CreateFile(const std::wstring& prefix, std::uint32_t number);
    std::vector<std::wstring> Names() const;
    // Releases the files from the last to the first.
    void clear();

private:
    std::vector<glo::SmartPtr_t<SmartTempFile_t>> mFiles;
};
} // namespace win
