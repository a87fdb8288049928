#pragma once
// A read-only file that reads in pages of 4,096 bytes and keeps the most recently used
// pages. Consecutive reads inside one page use the last page without touching the cache; a
// read of a page or more goes straight to the file (through pages it would read two for an
// unaligned one and copy every byte twice).
// A handle and its cache belong to one thread; other threads read through clones.

#include "FIL/fil_FileIntf.h"
#include "FIL/fil_Page.h"
#include "GLO/glo_MRUCache.h"

#include <cstdio>
#include <string>

namespace fil
{
class CachedReadFile_t : public FileIntf_t
{
public:
    static constexpr std::uint64_t gcDefaultPages = 12;

    CachedReadFile_t();
    CachedReadFile_t(const std::wstring& path, std::uint64_t pages);
    // Opens the name in the folder (see PathInFolder) with the default page count.
    CachedReadFile_t(const std::wstring& name, const std::wstring& folder);
    // Opens the same path anew with the same page count and an empty cache.
    CachedReadFile_t(const CachedReadFile_t& other);
    ~CachedReadFile_t() override;

    // Closes, then opens for reading; any failure to open throws FileNotFound_t with the
    // path, a failure to take the size FileError_t.
    void Open(const std::wstring& path);
    // Closes, then takes over the descriptor open for reading, which the file closes; the
    // path names it in errors. A copy reads the same file, whatever its name now. Throws
    // FileError_t (the descriptor closed) when it cannot be read or sized.
    void Open(int fd, const std::wstring& path);
    void Close() override;
    bool IsOpen() const override { return mFile != nullptr; }
    const std::wstring& Name() const { return mPath; }

    // 0 when closed.
    std::uint64_t Size() const override;
    // Fewer bytes than asked only at the end of the file. A failed read throws and leaves
    // the position after the bytes already copied (where it was for a read of a page or
    // more); on a closed file FileError_t.
    std::uint64_t Read(void* buffer, std::uint64_t n) override;
    // A position beyond the size throws BadFilePosition_t.
    std::uint64_t ReadAt(std::uint64_t position, void* buffer, std::uint64_t n) override;
    // A programming error: halts the program.
    void Write(const void* data, std::uint64_t n) override;
    // Throws FileError_t on a closed file.
    std::uint64_t CurrentPosition() const override;
    // Seeks never read. A target outside 0 to the size throws FileError_t.
    std::uint64_t RelativeSeek(std::int64_t offset) override;
    // A position beyond the size throws BadFilePosition_t.
    std::uint64_t AbsoluteSeek(std::uint64_t position) override;
    // Serves the page that holds the current position.
    std::uint32_t GetBuffer(const unsigned char** data, std::uint32_t* before) override;
    glo::SmartPtr_t<FileIntf_t> CloneForRead() const override;

private:
    static constexpr std::uint32_t gcPageSize = Page_t::gcSize;

    void CheckOpen(std::uint16_t line) const;
    // Takes the stream as the open file; FileError_t (the stream closed) when it has no size.
    void Take(std::FILE* file, const std::wstring& path);
    const Page_t& PageAt(std::uint64_t position);
    // Reads n bytes (up to the size) at the position into the buffer, past the pages.
    std::uint64_t ReadPastCache(void* buffer, std::uint64_t n);

    std::FILE* mFile = nullptr;
    std::uint64_t mSize = 0;
    std::uint64_t mPosition = 0;
    std::wstring mPath;
    // Opened from a descriptor: copies reopen the file, not the path.
    bool mAdopted = false;
    glo::PointerMRUCache_t<std::uint64_t, Page_t> mCache;
    std::uint64_t mLastOffset = 0;
    const Page_t* mLastPage = nullptr;
};
} // namespace fil
