#pragma once
// The directory tree of a partition in memory. A directory holds its entries by 8.3 name
// (compared by character code, so case counts), owns their file buffers and its
// subdirectories, and rewrites its records at the moments listed in
// docs/img-disk-images.md ("Flush moments"). Directory_t is the handle callers hold.

#include "DSK/dsk_DirectoryRecord.h"
#include "DSK/dsk_FileBuffer.h"
#include "GLO/glo_NonCopyable.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace dsk
{
class File_t;
class PrivPartition_t;

// Directories nest at most this deep below the root; a deeper tree is refused on reading.
inline constexpr std::size_t gcMaxDirectoryDepth = 32;

// What reading a tree keeps between its directories: the blocks that directory files hold
// (a directory naming one of them again would make the tree a loop) and the depth.
struct DirectoryReading_t
{
    std::vector<bool> mClaimed;
    std::size_t mDepth = 0;
};

class DirectoryImpl_t : private glo::NonCopyable_t
{
public:
    using Entries_t = std::map<std::wstring, std::unique_ptr<FileBuffer_t>>;
    using SubDirList_t = std::map<std::wstring, std::unique_ptr<DirectoryImpl_t>>;

    // Builds the directory from the records of its file buffer, and its subdirectories from
    // theirs. A buffer that is no directory, or whose size is not whole records: fil::BadFile_t.
    // Without `reading` the buffer must be empty (a new directory). Records with a name the
    // format cannot hold, and continuation records without their first record, are logged and
    // kept aside: they stay on the medium and their blocks in use, but are not listed.
    DirectoryImpl_t(FileBuffer_t& own, DirectoryReading_t* reading);

    FileBuffer_t& Own() const { return mOwn; }
    const Entries_t& Entries() const { return mEntries; }
    // The entry of that (normalised) name, or null.
    FileBuffer_t* Find(const std::wstring& name) const;
    DirectoryImpl_t* SubDirectory(const std::wstring& name) const;

    // A new empty entry under its normalised name; the directory is rewritten.
    // fil::BadFile_t in a read-only subdirectory or when the name is taken.
    FileBuffer_t& CreateFileBuffer(const std::wstring& name, bool directory);
    DirectoryImpl_t& CreateDirectory(const std::wstring& name);
    void RemoveFile(const std::wstring& name);
    void RemoveDirectory(const std::wstring& name);
    void CopyFrom(DirectoryImpl_t& source);

    // Rewrites the records unless flushing is suspended.
    void Flush();
    void SuspendFlush() { mSuspended = true; }
    void ResumeFlush() { mSuspended = false; }

private:
    using RawRecord_t = std::array<std::uint8_t, DirectoryRecord_t::mcSize>;

    void Read(DirectoryReading_t& reading);
    // CopyFrom's work, with the rewrites held back.
    void CopyEntriesFrom(DirectoryImpl_t& source);
    // A record kept out of the listing: its blocks in use, written back as it was.
    void SetAside(const DirectoryRecord_t& record, const RawRecord_t& raw);
    // The records of every entry in name order, then those set aside.
    std::vector<std::uint8_t> Records(bool rootReadOnly) const;
    // Writes the records at start, skipping the blocks that already hold them.
    void WriteChanged(const std::vector<std::uint8_t>& records, std::uint32_t start);

    FileBuffer_t& mOwn;
    Entries_t mEntries;
    SubDirList_t mSubDirs;
    std::vector<RawRecord_t> mSetAside;
    bool mSuspended = false;
};

// A handle on a directory: copying copies the pointer. Names are normalised with
// File_t::Make8Dot3 (fil::BadFileName_t).
class Directory_t
{
public:
    class const_iterator
    {
    public:
        explicit const_iterator(DirectoryImpl_t::Entries_t::const_iterator at) : mAt(at) {}
        // A file bound to the entry but not open.
        File_t operator*() const;
        const_iterator& operator++()
        {
            ++mAt;
            return *this;
        }
        bool operator==(const const_iterator& other) const { return mAt == other.mAt; }
        bool operator!=(const const_iterator& other) const { return mAt != other.mAt; }

    private:
        DirectoryImpl_t::Entries_t::const_iterator mAt;
    };

    explicit Directory_t(DirectoryImpl_t* impl = nullptr) : mImpl(impl) {}

    bool IsValid() const { return mImpl != nullptr; }
    DirectoryImpl_t& Impl() const;

    // Empty for a root.
    std::wstring Name() const;
    // No directory for a root.
    Directory_t ParentDirectory() const;
    bool FileExists(const std::wstring& name) const;
    bool SubDirectoryExists(const std::wstring& name) const;
    // No entry: nothing. A directory: fil::BadFile_t; an open file: fil::FileIsOpen_t.
    void RemoveFile(const std::wstring& name);
    // fil::FileNotFound_t without the entry, fil::FileIsOpen_t while it is open.
    void SetReadOnly(const std::wstring& name);
    void ClearReadOnly(const std::wstring& name);
    // fil::BadFile_t when the name is taken.
    Directory_t CreateDirectory(const std::wstring& name);
    // fil::FileNotFound_t when there is no such subdirectory.
    Directory_t SubDirectory(const std::wstring& name) const;
    // No such subdirectory: nothing. Not empty: fil::BadFile_t.
    void RemoveDirectory(const std::wstring& name);
    // Copies the source's tree into this directory: subdirectories that exist here are left
    // alone, files are written over from their start.
    void CopyFrom(Directory_t& source);
    void Flush();
    void SuspendFlush();
    // Does not flush.
    void ResumeFlush();

    const_iterator begin() const;
    const_iterator end() const;
    // The directory's file has size 0.
    bool empty() const;
    // Entries, subdirectories and a root's own entry included.
    std::size_t NumFiles() const;

    bool operator==(const Directory_t& other) const { return mImpl == other.mImpl; }

private:
    DirectoryImpl_t* mImpl;
};

using DirectoryPtr_t = Directory_t;

// Holds back the rewrites of a directory for a scope; its end resumes and rewrites once.
// A failure of that rewrite is reported (glo::ReportError), not thrown.
class SuspendedFlush_t : private glo::NonCopyable_t
{
public:
    explicit SuspendedFlush_t(Directory_t& directory);
    ~SuspendedFlush_t();

private:
    Directory_t mDirectory;
};
} // namespace dsk
