#pragma once
// A plain file over the standard buffered I/O. The handle keeps the size and the position
// itself, so Size() and CurrentPosition() never ask the system; a file that another handle
// shrinks is not noticed.

#include "FIL/fil_FileIntf.h"

#include <array>
#include <cstdio>
#include <optional>
#include <string>

namespace fil
{
class File_t : public FileIntf_t
{
public:
    File_t() = default;
    File_t(const std::wstring& path, OpenFor_t openFor, ShareMode_t share);
    // Opens the name in the folder (see PathInFolder).
    File_t(const std::wstring& name, const std::wstring& folder, OpenFor_t openFor,
           ShareMode_t share);
    // Closes, ignoring errors: call Close() to learn of a failed final write.
    ~File_t() override;

    // Closes any open file, then opens. Throws FileNotFound_t, FilePermissionError_t
    // (EACCES) or FileWriteProtectError_t (EROFS) with the path, or FileError_t when the
    // size cannot be taken; a failed open leaves the handle closed.
    void Open(const std::wstring& path, OpenFor_t openFor, ShareMode_t share);
    // Closes any open file, then takes over the open descriptor (eRead or eReadWrite, as it
    // was opened), which the file closes; the path names it in errors. A clone reads the
    // same file, whatever its name now. Throws FileError_t (the descriptor closed) when the
    // size cannot be taken.
    void Open(int fd, const std::wstring& path, OpenFor_t openFor);
    // Size, position and path become 0, 0 and empty. Throws FileError_t when the buffered
    // bytes cannot be written out.
    void Close() override;
    bool IsOpen() const override { return mFile != nullptr; }
    // The path of the open file; empty when closed.
    const std::wstring& Name() const { return mPath; }

    // On a closed file every operation below throws FileError_t with an empty path.
    std::uint64_t Size() const override;
    // A short read before the end of the file throws FileError_t.
    std::uint64_t Read(void* buffer, std::uint64_t n) override;
    // An unreachable position throws BadFilePosition_t.
    std::uint64_t ReadAt(std::uint64_t position, void* buffer, std::uint64_t n) override;
    // Writes at the current position (at the end in the append modes); the size grows when
    // the position passes it. A short write throws FileError_t.
    void Write(const void* data, std::uint64_t n) override;
    std::uint64_t CurrentPosition() const override;
    // Neither seek checks the size: a write beyond the end extends the file.
    std::uint64_t RelativeSeek(std::int64_t offset) override;
    std::uint64_t AbsoluteSeek(std::uint64_t position) override;
    // Serves the 512-byte-aligned block that holds the current position.
    std::uint32_t GetBuffer(const unsigned char** data, std::uint32_t* before) override;
    // Opens the path anew for reading.
    glo::SmartPtr_t<FileIntf_t> CloneForRead() const override;

private:
    enum class Direction_t
    {
        eNone,
        eReading,
        eWriting
    };

    void CheckOpen(std::uint16_t line) const;
    // Takes the stream as the open file.
    void Take(std::FILE* file, const std::wstring& path, OpenFor_t openFor);
    void Turn(Direction_t direction);
    void CloseStream() noexcept;

    static constexpr std::uint32_t gcBlockSize = 512;

    std::FILE* mFile = nullptr;
    std::uint64_t mSize = 0;
    std::uint64_t mPosition = 0;
    std::wstring mPath;
    bool mAppending = false;
    // Opened from a descriptor: clones reopen the file, not the path.
    bool mAdopted = false;
    // The standard I/O needs a flush or a seek between reading and writing.
    Direction_t mDirection = Direction_t::eNone;
    std::array<unsigned char, gcBlockSize> mBlock;
    std::optional<std::uint64_t> mBlockOffset;
};
} // namespace fil
