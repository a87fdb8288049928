#pragma once
// The exceptions of the platform layer's file and folder operations.

#include "GLO/glo_Exception.h"
#include "WIN/win_Error.h"

#include <cerrno>
#include <cstdint>
#include <string>
#include <utility>

namespace win
{
// What a file operation was doing when it failed.
enum class FileAction_t : std::uint8_t
{
    eNotRecorded,
    eOpen,       // opening or looking up an item
    eRead,       // reading a file's bytes
    eWrite,      // writing or making a file
    eRemove,     // removing an item
    eRename,     // renaming an item, or putting a new file in place of one
    eList,       // listing a folder
    eMakeFolder, // making a folder
    eSetMode     // setting an item's mode (its access)
};

// What refused, seen from the error's path. What the error number tells by itself (a link at
// ELOOP, a file where a folder is wanted at ENOTDIR, a folder where a file is at EISDIR) is
// not recorded again here.
enum class RefusedPlace_t : std::uint8_t
{
    eNotRecorded,
    eFolder,       // the folder holding the path (its entries may not be changed), or mAt
    eItself,       // the file or folder at the path
    eSource,       // the file at the path, which a copy reads from
    eClosedFolder, // the folder mAt, which may not be opened: the first on the way to the path
                   // that may not be passed, or the folder at the path, which may not be listed
    eNotFile       // seen by a look, without an error number: the item at the path is not a
                   // regular file where one was wanted
};

// For a refusal by permission (EACCES, EPERM), what is known of why.
enum class RefusalWhy_t : std::uint8_t
{
    eNotKnown,
    eMode,         // the item's mode refuses the user
    eImmutable,    // the item is flagged immutable
    eAppendOnly,   // the item is flagged append-only
    eStickyFolder, // the item is another user's, in a folder with the sticky bit
    eOtherOwner    // the item belongs to another user
};

// What refused a file operation, as recorded where the error is raised.
struct FileRefusal_t
{
    FileRefusal_t() = default;
    FileRefusal_t(FileAction_t action, RefusedPlace_t place = RefusedPlace_t::eNotRecorded,
                  RefusalWhy_t why = RefusalWhy_t::eNotKnown, std::wstring at = std::wstring())
        : mAction(action), mPlace(place), mWhy(why), mAt(std::move(at))
    {
    }

    FileAction_t mAction = FileAction_t::eNotRecorded;
    RefusedPlace_t mPlace = RefusedPlace_t::eNotRecorded;
    RefusalWhy_t mWhy = RefusalWhy_t::eNotKnown;
    // The item that refused where the place alone does not name it from the path (the file
    // standing where a folder was wanted, the folder that refused a folder on the way to
    // the path, the folder that may not be opened); empty otherwise.
    std::wstring mAt;
};

// A file or folder operation failed; the reason is "Path: " and the path. The system's error
// number is kept where the failing call gave one (0 otherwise), and what refused where it is
// known, so that the failure can be told with its cause (FailureCause). The constructor
// without a refusal records none.
class FileError_t : public Error_t
{
public:
    FileError_t(const char* file, std::uint16_t line, const std::wstring& path, int error = 0);
    FileError_t(const char* file, std::uint16_t line, const std::wstring& path, int error,
                FileRefusal_t refusal);

    const std::wstring& Path() const { return mPath; }
    int Errno() const { return mErrno; }
    const FileRefusal_t& Refusal() const { return mRefusal; }

private:
    std::wstring mPath;
    int mErrno;
    FileRefusal_t mRefusal;
};

// A folder could not be made because its volume is read-only (EROFS).
class FileWriteProtectError_t : public FileError_t
{
public:
    FileWriteProtectError_t(const char* file, std::uint16_t line, const std::wstring& path,
                            FileAction_t action = FileAction_t::eNotRecorded);
};

// A write ran out of room: the volume is full (ENOSPC, the default) or the user's quota spent
// (EDQUOT).
class DiskFullError_t : public FileError_t
{
public:
    DiskFullError_t(const char* file, std::uint16_t line, const std::wstring& path, int error,
                    FileAction_t action = FileAction_t::eNotRecorded);
};

// A path below a volume's root names a symbolic link or passes through one, which is not
// followed; the reason is "Path: " and the path, the error number ELOOP.
class LinkRefused_t : public FileError_t
{
public:
    LinkRefused_t(const char* file, std::uint16_t line, const std::wstring& path,
                  FileAction_t action = FileAction_t::eNotRecorded);
};

// A path's bytes are not UTF-8, so that it has no wide text; the reason is "Path: " and the
// path with each such byte written as "\xNN", the error number EILSEQ.
class FileNameNotUtf8_t : public FileError_t
{
public:
    FileNameNotUtf8_t(const char* file, std::uint16_t line, const std::wstring& shownPath);
};

// The cause of the failure in the user's words, from the error number and what refused as
// recorded: there is no room (ENOSPC, EDQUOT), the disk is write-protected (EROFS), the name
// is too long (ENAMETOOLONG) or not UTF-8 text (EILSEQ), a link is neither followed nor
// replaced (ELOOP), a file stands where a folder is wanted (ENOTDIR), a folder where a file
// is (EISDIR), an item seen not to be a regular file; a refusal by permission (EACCES, EPERM)
// as what refused: a folder that may not be opened, another user's file in a shared folder
// with the sticky bit, an immutable or append-only file or folder, another user's item, a
// file that may not be read or changed, a folder that may not be opened or written (also
// where nothing is recorded); a folder that does not exist; any other number with the
// system's own description of it. Localized through the table "WIN".
std::wstring FailureCause(const FileError_t& error);

// The cause of any failure in the user's words: FailureCause for a file error, the reason
// (which may be empty) otherwise, as win::LinesForMessage shows it (its line breaks kept);
// either names paths as win::NameForMessage shows them.
std::wstring CauseOf(const glo::Exception_t& error);

// A file or folder was not found; the reason is the path.
class FileNotFound_t : public glo::Exception_t
{
public:
    FileNotFound_t(const char* file, std::uint16_t line, const std::wstring& path);
    const std::wstring& Path() const { return mPath; }

private:
    std::wstring mPath;
};

// A volume has less free space than needed; the reason names the bytes needed.
class InsufficientDiskSpace_t : public glo::Exception_t
{
public:
    InsufficientDiskSpace_t(const char* file, std::uint16_t line, std::uint64_t bytesNeeded);
    std::uint64_t BytesNeeded() const { return mBytesNeeded; }

private:
    std::uint64_t mBytesNeeded;
};
} // namespace win
