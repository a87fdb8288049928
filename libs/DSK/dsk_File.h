#pragma once
// One opening of a file inside an image, as a fil::FileIntf_t: read, write or append, with a
// 512-byte read-ahead window for GetBuffer. Several readers may share an entry; a writer has
// it alone. Positions reach the size but never pass it (fil::BadFilePosition_t).

#include "DSK/dsk_Directory.h"
#include "DSK/dsk_Disk.h"
#include "FIL/fil_FileIntf.h"
#include "GLO/glo_SmartPtr.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace dsk
{
class FileBuffer_t;

class File_t : public fil::FileIntf_t
{
public:
    enum OpenMode_t : std::uint8_t
    {
        eRead = 0,
        // The entry is created when missing; position 0, nothing truncated.
        eWrite = 1,
        // As eWrite, from the end.
        eAppend = 2
    };

    // Binds to the entry and opens it; a missing entry is created except in read mode
    // (fil::FileNotFound_t). The disk is kept alive while the file lives (it may be empty).
    File_t(const std::wstring& name, DirectoryPtr_t directory, OpenMode_t mode,
           const glo::SmartPtr_t<Disk_t>& disk);
    // Bound to the entry, not open.
    File_t(FileBuffer_t& buffer, const glo::SmartPtr_t<Disk_t>& disk);
    // The same entry opened for reading at 0; the source must be bound and in read mode.
    File_t(const File_t& other);
    File_t& operator=(const File_t&) = delete;
    ~File_t() override;

    // The 8.3 name: a base of 1 to 8 and an optional extension of up to 3 characters from
    // 0x21 to 0x7E, without "/" or "\"; case is kept. fil::BadFileName_t otherwise.
    static std::wstring Make8Dot3(const std::wstring& name);

    // Unbound: fil::BadFile_t.
    void Open(OpenMode_t mode);
    // Rebinds (closing the present binding) and opens.
    void Open(const std::wstring& name, DirectoryPtr_t directory, OpenMode_t mode);

    // Of the bound entry; unbound: fil::FileNotOpen_t.
    std::wstring Name() const;
    std::uint64_t Size() const override;
    bool IsReadOnly() const;
    bool IsDirectory() const;
    // Not open: fil::FileNotOpen_t.
    OpenMode_t OpenMode() const;
    std::uint64_t CurrentPosition() const override;
    bool IsOpen() const override { return mOpen; }
    bool EndOfFile() const;

    // Exactly n bytes, else fil::BadFilePosition_t.
    std::uint64_t Read(void* buffer, std::uint64_t n) override;
    std::uint64_t ReadAt(std::uint64_t position, void* buffer, std::uint64_t n) override;
    // Read mode or a read-only entry: fil::BadFile_t.
    void Write(const void* data, std::uint64_t n) override;
    std::uint64_t RelativeSeek(std::int64_t offset) override;
    std::uint64_t AbsoluteSeek(std::uint64_t position) override;
    // Cuts the file at the position.
    void Truncate();
    // Writes the source's bytes over this file from its start; a longer tail stays.
    void CopyFrom(File_t& source);
    // Up to 512 bytes around the position without copying; 0 in the write modes.
    std::uint32_t GetBuffer(const unsigned char** data, std::uint32_t* back) override;
    glo::SmartPtr_t<fil::FileIntf_t> CloneForRead() const override;
    // Closes and unbinds; closing an unbound file does nothing.
    void Close() override;

private:
    FileBuffer_t& Bound() const;
    void CheckOpen() const;
    void CheckWritable() const;
    std::uint64_t Seek(std::int64_t target);

    glo::SmartPtr_t<Disk_t> mDisk;
    FileBuffer_t* mBuffer = nullptr;
    std::uint32_t mPosition = 0;
    OpenMode_t mMode = eRead;
    bool mOpen = false;
    std::array<unsigned char, 512> mWindow;
    std::uint32_t mWindowSize = 0;
    std::optional<std::uint32_t> mWindowStart;
};

// Host file into an image file (open for writing, not read-only: fil::BadFile_t otherwise),
// from position 0 in 2048-byte chunks; the target is not truncated. A host file that cannot
// be opened or read, is no regular file or is a link: glo::FileError_t with its path.
void CopyDskFile(const std::wstring& hostPath, File_t& target);
// An open image file into a new host file (written beside and renamed over); a host file
// that cannot be made: glo::FileError_t with its path.
void CopyDskFile(File_t& source, const std::wstring& hostPath);
} // namespace dsk
