#pragma once
// A read-only file served from memory. Memory for the whole file is set aside when it opens
// (the system hands it out only as it is written, in huge pages of 2 MiB for a file of at
// least that size where it offers them); each chunk of gcChunkSize bytes is read
// from the disk once, on its first use, and kept while the file is open, so that a read is a
// bounded copy and GetBuffer serves the whole chunk around the position.
// The file is read (pread), never mapped: a mapped file that another program truncates kills
// the reader with SIGBUS when it touches the lost pages, whereas a chunk read from a shrunken
// file only comes up short, and the read fails with FileError_t. A file replaced under its
// name reads on as the one opened (the descriptor holds it); bytes changed in place are seen
// in chunks not read yet.
// The bytes may also come from another open file (a file inside a disk image), read chunk by
// chunk through its ReadAt: its reads then happen once per chunk instead of once per call.
// A handle and its chunks belong to one thread; other threads read through clones, which
// read their chunks again.

#include "FIL/fil_FileIntf.h"
#include "GLO/glo_SmartPtr.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace fil
{
class MemoryReadFile_t final : public FileIntf_t
{
public:
    static constexpr std::uint32_t gcChunkSize = 1u << 16;
    // Larger files are read through the paged read cache (OpenMemoryReadFile): the memory of
    // every chunk read stays with the file until it closes.
    static constexpr std::uint64_t gcMaxSize = std::uint64_t{256} << 20;

    // Takes over the descriptor of a regular file open for reading, which the file closes;
    // the path names it in errors. FileError_t (the descriptor closed) when it cannot be
    // sized or is larger than gcMaxSize.
    MemoryReadFile_t(int fd, const std::wstring& path);
    // Serves the bytes of an open file of at most gcMaxSize bytes (FileError_t otherwise), its
    // size as it is now, and holds the file until Close; the path names it in errors.
    MemoryReadFile_t(const glo::SmartPtr_t<FileIntf_t>& source, const std::wstring& path);
    ~MemoryReadFile_t() override;

    void Close() override;
    bool IsOpen() const override { return mOpen; }

    // 0 when closed.
    std::uint64_t Size() const override { return mSize; }
    // Fewer bytes than asked only at the end of the file. A chunk that cannot be read whole
    // (a disk error, a file shrunk since it opened) throws FileError_t, the position unchanged
    // (a source file's own exceptions pass); on a closed file FileError_t.
    std::uint64_t Read(void* buffer, std::uint64_t n) override
    {
        CheckOpen(__LINE__);
        const std::uint64_t count = std::min(n, mSize - mPosition);
        if (count > 0)
        {
            Load(mPosition, count);
            std::memcpy(buffer, mBytes.get() + mPosition, count);
        }
        mPosition += count;
        return count;
    }
    // A position beyond the size throws BadFilePosition_t.
    std::uint64_t ReadAt(std::uint64_t position, void* buffer, std::uint64_t n) override;
    // A programming error: halts the program.
    void Write(const void* data, std::uint64_t n) override;
    // Throws FileError_t on a closed file.
    std::uint64_t CurrentPosition() const override
    {
        CheckOpen(__LINE__);
        return mPosition;
    }
    // Seeks never read. A target outside 0 to the size throws FileError_t.
    std::uint64_t RelativeSeek(std::int64_t offset) override;
    // A position beyond the size throws BadFilePosition_t.
    std::uint64_t AbsoluteSeek(std::uint64_t position) override
    {
        CheckOpen(__LINE__);
        if (position > mSize)
            ThrowBadPosition(position);
        mPosition = position;
        return mPosition;
    }
    // Serves the chunk that holds the current position; 0 at the end or when the chunk
    // cannot be read.
    std::uint32_t GetBuffer(const unsigned char** data, std::uint32_t* before) override;
    // The same file (whatever its name now; a source file's CloneForRead), with chunks of its
    // own.
    glo::SmartPtr_t<FileIntf_t> CloneForRead() const override;

private:
    void CheckOpen(std::uint16_t line) const
    {
        if (!mOpen)
            ThrowClosed(line);
    }
    // Sets the size and the memory aside; FileError_t (closed) above gcMaxSize.
    void Prepare(std::uint64_t size);
    [[noreturn]] void ThrowClosed(std::uint16_t line) const;
    [[noreturn]] void ThrowBadPosition(std::uint64_t position) const;
    // Reads the chunks holding n (> 0) bytes at the position that are not in memory yet.
    void Load(std::uint64_t position, std::uint64_t n)
    {
        const std::uint64_t last = (position + n - 1) / gcChunkSize;
        for (std::uint64_t chunk = position / gcChunkSize; chunk <= last; ++chunk)
            if (!mLoaded[chunk])
                ReadChunk(chunk);
    }
    void ReadChunk(std::uint64_t chunk);

    struct FreeBytes_t
    {
        void operator()(unsigned char* bytes) const;
    };
    using Bytes_t = std::unique_ptr<unsigned char[], FreeBytes_t>;
    static Bytes_t AllocateBytes(std::uint64_t size);

    bool mOpen = true;
    // The descriptor read, or the source file.
    int mFd = -1;
    glo::SmartPtr_t<FileIntf_t> mSource;
    std::wstring mPath;
    std::uint64_t mSize = 0;
    std::uint64_t mPosition = 0;
    Bytes_t mBytes;
    std::vector<bool> mLoaded;
};

// A regular file opened for reading, never through a link: a MemoryReadFile_t up to its
// gcMaxSize, the paged read cache (CachedReadFile_t, default pages) above it. FileNotFound_t
// when it cannot be opened or is not a regular file (a link, a folder, a device), FileError_t
// when it cannot be sized.
glo::SmartPtr_t<FileIntf_t> OpenMemoryReadFile(const std::wstring& path);
// An open file served from memory (a MemoryReadFile_t over it) up to gcMaxSize; a larger one
// is given back as it is.
glo::SmartPtr_t<FileIntf_t> ServeFromMemory(const glo::SmartPtr_t<FileIntf_t>& file,
                                            const std::wstring& path);
} // namespace fil
