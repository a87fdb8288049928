#pragma once
// A file of the user's opened for reading only when it is a regular file, never through a
// symbolic link: a named pipe, a device node, a folder or a link named like a source, symbol
// or sound never blocks or feeds the build.
//
// A change while the file is read is told exactly when the bytes read are not the file's at
// the end of the read. Reading the file a second time tells that in every case, but costs a
// whole read; the descriptor's state tells it for nothing in the common case, by this
// argument:
// - Every change of a file's bytes or size through the system (write, truncate, a write
//   through a mapping after the page was last cleaned) sets its change time (ctime) to the
//   clock at that moment, as the file system keeps it: the kernel's coarse clock (a tick
//   behind the system's), cut down to the file system's time step (nanoseconds on most,
//   2 s on FAT). So do a new mode, owner or link count, which cost only the second read
//   below. Nobody can set the change time back: a tool that keeps the modification time
//   (utimensat) sets the change time all the same.
// - The state is taken at the open, after the clock was read. A change after that sets a
//   change time no earlier than that clock less a tick and a time step. So when the change
//   time at the open lies more than a tick and a time step before that clock (gcQuietSeconds),
//   any later change gives a later change time: a change time (and size and modification
//   time) at the end that are still those of the open mean that nothing was changed since,
//   and what was read is the file.
// - A file changed within that while before its open may still be changed without its times
//   moving (the same step), and a file whose state moved may have been changed only where it
//   was not yet read, or renamed over (which sets the change time of the file left): those
//   are read a second time and compared.
// - A file on tmpfs or ramfs is always read a second time, which costs only reads from memory
//   there: those never write a page back, and only writing a page back makes a shared mapping
//   ask again before its next write to the page. So a write through a mapping sets the times
//   only at its first write to each page; every later write to that page through that mapping,
//   a second later or a day, sets none. The change time there tells every write and cut
//   through the system, and the first write of each page through each mapping, but not a
//   page rewritten through a mapping that wrote it before, however long before the open.
//   A file on an overlay is read a second time too: its upper layer, where it is written, may
//   be a tmpfs (as on a live system), which the descriptor does not tell.
// Where the argument fails, a change that the second read might have caught goes untold: the
// system clock set back, in the course of a read, to within a step of the open's change time;
// a write call that set the times before the open and was still copying gcQuietSeconds later;
// a writer through a shared mapping whose pages were already dirty at the open (on a file
// system that writes pages back, it sets no time until they are). Neither check sees a
// change made elsewhere to a network file system whose attributes and pages this machine
// caches. The bytes are hashed with XXH3-128, made for speed: two runs of bytes that differ
// pass for the same only by a chance of 2^-128 unless made to on purpose, and whoever may
// write the file could as well write what they want before it is opened.

#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <memory>
#include <string>

namespace poi
{
// A tick of the kernel's coarse clock and the coarsest time step of a file system (FAT's
// 2 s), with room for a write in flight at the open: a change time this long before the
// open's clock tells that nothing was written since.
inline constexpr std::int64_t gcQuietSeconds = 4;

// The clock an open reads to tell a file left alone gcQuietSeconds before it: the system's
// real-time clock, or one set for a fuzz target, which must reach the road of such a file
// without waiting that long for each file it writes (nothing sets a change time back). Set a
// minute ahead of the system's, a file just written counts as left alone, on any file system
// (a tmpfs too: the file system is not asked). Whoever sets it answers for the rest of the
// argument above: that each change it makes after an open sets a change time past the file's
// at the open, as a write, a cut or a rename over the file does once the system's coarse
// clock has passed that time (a write through a mapping may not). nullptr, the default:
// the system's clock.
using OpenClock_t = struct timespec (*)();
void SetOpenClock(OpenClock_t clock);

class RegularFile_t
{
public:
    // Opens without blocking, then checks the kind. Throws Exception_t "<path>: not a file"
    // for anything but a regular file or a link, SourceError_t "<path>: <reason>" for a link
    // ("the file is a link (links are not followed)", for a link to nothing "the file does
    // not exist (or is a link to nothing)", for a link in or into a loop of links "the file is
    // a loop of links") and when it cannot be opened (missing, no permission).
    explicit RegularFile_t(const std::wstring& path);
    ~RegularFile_t();
    RegularFile_t(const RegularFile_t&) = delete;
    RegularFile_t& operator=(const RegularFile_t&) = delete;

    int Descriptor() const { return mFd; }
    // The size when opened.
    std::uint64_t Size() const { return static_cast<std::uint64_t>(mOpened.st_size); }
    // The open file under a path of its own (/proc/self/fd/<n>), for readers that take a path:
    // they open this very file, whatever the user's path names meanwhile.
    std::wstring OpenPath() const;
    // Up to count bytes, read on from the last; 0 at the end. Throws SourceError_t "<path>:
    // the file cannot be read".
    std::size_t Read(char* bytes, std::size_t count);
    // Reads on to the end of the file as it was opened (and one byte past it), then throws
    // ChangedWhileRead_t unless the bytes Read gave from the start are the file's bytes now,
    // every one: told by the descriptor's state where it can (above), else by reading the file
    // once more through the descriptor, their hashes compared, its size and modification time
    // held across that read. Throws so too when the file's state cannot be had, and "<path>:
    // the file cannot be read".
    void RequireUnchanged();

private:
    // Bytes from the start: what Read gave, or the file now.
    class Digest_t;

    // Reads count bytes from offset into the digest, fewer at the end of the file; how many.
    std::uint64_t Digest(std::uint64_t offset, std::uint64_t count, Digest_t& digest);

    std::wstring mPath;
    int mFd = -1;
    // The descriptor's state at the open.
    struct stat mOpened = {};
    // Nothing changed the file within gcQuietSeconds before its open.
    bool mQuietAtOpen = false;
    std::uint64_t mRead = 0;
    std::unique_ptr<Digest_t> mDigest;
};
} // namespace poi
