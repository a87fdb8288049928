#pragma once
// Replacing a file safely ("write beside, rename over"). Every writer that replaces a file, or
// makes one whose half-written form must never be seen, goes through here:
//
// - the new contents go to a hidden file in the target's folder, ".<name>.<8 letters or
//   digits>", made with O_CREAT, O_EXCL and O_NOFOLLOW and mode 0600 while it is written, and
//   locked (flock) by its writer until it is renamed or removed;
// - the new file then gets the permission bits of the file it replaces (a new file: 0666
//   less the umask) unless the caller fixes them, and the old owner and group where the
//   system allows it (else set-user-id and set-group-id are dropped);
// - it is synced, renamed over the target, and the folder is synced (a failure of that last
//   sync is not reported: the replacement already stands);
// - on any failure the hidden file is removed, the target is untouched and the error is
//   thrown: the writer's own exception as it stands, else win::FileError_t naming the target
//   (win::FileWriteProtectError_t on a read-only volume).
//
// So the target holds the old file whole or the new one whole, whatever ends the write. What
// no removal follows (SIGKILL, a crash, a power cut) can leave only the hidden file beside it,
// and the next write of that name into that folder removes it: each write first lists the
// folder once and removes the hidden files of the target's name that are regular files of the
// process's user and that no writer holds (a live writer's lock is what tells, not the file's
// age). What else of that pattern it meets (another user's, a link, a folder) it leaves, with
// a line in the log (win::Log). Where the file system has no flock (some network file systems),
// writes go on unlocked and their hidden files are never removed by another write.
//
// The target's folder must exist. A symbolic link at the target is refused with
// win::LinkRefused_t: it is neither followed (the write would land wherever the link points)
// nor silently replaced by a plain file. Anything else that is not a regular file is refused
// with win::FileError_t.
// Any thread may call these; two calls on one target leave the contents of one of them.

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

namespace win
{
// Writes the new contents to the open descriptor and throws on failure. It must not close
// the descriptor.
using FileWriter_t = std::function<void(int fd)>;
// Writes the new contents to the stream; a failed stream fails the replacement.
using StreamWriter_t = std::function<void(std::ostream& stream)>;
// Permission bits of the new file (0600 for a private file), or none to keep the old ones.
using ReplaceMode_t = std::optional<std::uint32_t>;

void SafeReplace(const std::wstring& target, const FileWriter_t& writer,
                 ReplaceMode_t mode = std::nullopt);
// As SafeReplace, for the entry `name` (one name, no "/") of the open folder, which stays
// open: the temporary file is made, renamed and removed through that descriptor, so that the
// folder replaced in is the one the caller opened and checked. `target` names it in errors.
void SafeReplaceAt(int folder, const std::string& name, const std::wstring& target,
                   const FileWriter_t& writer, ReplaceMode_t mode = std::nullopt);
// Removes what writes of the target that ended without their end left beside it, as every
// replacement does before it writes (above): for a caller that counts the room in the folder
// before it writes. Does nothing where the folder cannot be opened.
void RemoveLeftovers(const std::wstring& target);
// As RemoveLeftovers, for the entry `name` of the open folder; `target` names it in the log.
void RemoveLeftoversAt(int folder, const std::string& name, const std::wstring& target);
void SafeReplaceStream(const std::wstring& target, const StreamWriter_t& writer,
                       ReplaceMode_t mode = std::nullopt);
void SafeReplaceBytes(const std::wstring& target, std::string_view bytes,
                      ReplaceMode_t mode = std::nullopt);
// Copies the source file with its permission bits and its access and modification times.
// Throws win::FileError_t naming the source when it is missing, not a regular file or
// cannot be read.
void SafeReplaceCopy(const std::wstring& source, const std::wstring& target);
// SafeReplaceCopy's writer for an open regular file: its bytes from where it stands, then its
// access and modification times given to the new file. `source` names it in errors, `target`
// the new file.
FileWriter_t CopyWriter(int fd, const std::wstring& source, const std::wstring& target);

// Writes all the bytes, retrying short and interrupted writes; throws win::FileError_t
// naming the path.
void WriteAll(int fd, std::string_view bytes, const std::wstring& path);
} // namespace win
