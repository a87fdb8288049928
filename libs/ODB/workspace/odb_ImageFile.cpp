/*
 * Converts image paths between their stored and absolute forms and opens, checks and reads the
 * image files they name. The readers that take a path go through OpenImageFile, which applies the
 * file-type and size rules and hands back a descriptor that its caller must close.
 */
#include "ODB/workspace/odb_ImageFile.h"

#include "GLO/glo_Exception.h"
#include "GLO/glo_String.h"
#include "WIN/win_AppWorkspace.h"
#include "WIN/win_FileOperations.h"
#include "WIN/win_RegularFile.h"
#include "WIN/win_WPath.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cwctype>
#include <unistd.h>

namespace odb
{
namespace
{
// The last version that is re-based: 165 still is, 166 is read as workspace-relative.
constexpr std::uint16_t gcLastRebasedPathVersion = 165;
const std::array<std::wstring, 7> gcImageExtensions = {L".GIF", L".JPE", L".JPEG", L".JPG",
                                                       L".PNG", L".TIF", L".TIFF"};

// An open descriptor of a regular file within the cap and its size, or -1.
int OpenImageFile(const std::wstring& path, std::uint64_t& size)
{
    const int file = win::OpenRegularFile(path, size);
    if (file < 0)
        return -1;
    // A file of exactly the cap passes. A larger one is closed here, because the caller gets only
    // -1 and could not close it.
    if (size > gcMaxImageFileBytes)
    {
        ::close(file);
        return -1;
    }
    return file;
}
} // namespace

std::wstring PathToStore(const std::wstring& path)
{
    return win::wsp::AbsoluteToRelativePath(path);
}

std::wstring PathFromStore(const std::wstring& stored, std::uint16_t dataVersion)
{
    if (stored.empty())
        return stored;
    try
    {
        return dataVersion <= gcLastRebasedPathVersion ? win::wsp::ToWorkspaceAbsolutePath(stored)
                                                       : win::wsp::RelativeToAbsolutePath(stored);
    }
    catch (const glo::Exception_t&)
    {
        // A path leading out of the workspace names nothing.
        return std::wstring();
    }
}

bool HasSupportedImageExtension(const std::wstring& path)
{
    std::wstring extension = win::WPath_t(path).Extension();
    // The table holds upper-case entries with their dot, so ".jpg" has to become ".JPG" before the
    // search.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](wchar_t c) { return static_cast<wchar_t>(std::towupper(c)); });
    return std::find(gcImageExtensions.begin(), gcImageExtensions.end(), extension) !=
           gcImageExtensions.end();
}

bool IsSupportedImageFile(const std::wstring& path)
{
    // Goes by existence and name without opening the file, so the size cap plays no part here;
    // IsReadableImageFile checks that.
    return !path.empty() && win::FileExists(path) && HasSupportedImageExtension(path);
}

bool IsReadableImageFile(const std::wstring& path)
{
    std::uint64_t size = 0;
    const int file = OpenImageFile(path, size);
    if (file < 0)
        return false;
    ::close(file);
    return true;
}

bool ReadImageFile(const std::wstring& path, std::vector<unsigned char>& bytes)
{
    std::uint64_t size = 0;
    const int file = OpenImageFile(path, size);
    if (file < 0)
        return false;
    // The descriptor overload leaves the file open, so it is closed here whether or not the read
    // succeeded.
    const bool read = ReadImageFile(file, size, bytes);
    ::close(file);
    return read;
}

bool ReadImageFile(int fd, std::uint64_t size, std::vector<unsigned char>& bytes)
{
    if (size > gcMaxImageFileBytes)
        return false;
    // Filling a local buffer keeps the caller's bytes as they were when the read fails midway.
    std::vector<unsigned char> read(static_cast<std::size_t>(size));
    std::size_t done = 0;
    while (done < read.size())
    {
        // One call may return fewer bytes than asked for, so each round continues at the offset
        // reached so far.
        const ssize_t got = ::read(fd, read.data() + done, read.size() - done);
        // An interrupted call has transferred nothing and is simply repeated.
        if (got < 0 && errno == EINTR)
            continue;
        // Zero means the file ended before the expected size, which counts as a failure, not as a
        // shorter image. An expected size of 0 never enters the loop and succeeds with no bytes.
        if (got <= 0)
            return false;
        done += static_cast<std::size_t>(got);
    }
    bytes.swap(read);
    return true;
}
} // namespace odb
