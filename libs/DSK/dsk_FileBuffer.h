#pragma once
// The state of one directory entry, shared by every opening of it: name, flags, size and the
// partition blocks that hold its bytes in file order. Bytes move in whole blocks through the
// partition's cache.

#include "GLO/glo_NonCopyable.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace dsk
{
class DirectoryImpl_t;
class PrivPartition_t;

class FileBuffer_t : private glo::NonCopyable_t
{
public:
    enum AccessMode_t : std::uint8_t
    {
        eRead = 0,
        eWrite = 1
    };

    // Marks every listed block as in use in the partition (dsk::BadImageHeader_t for a number
    // beyond it). No parent: the partition's root.
    FileBuffer_t(PrivPartition_t& partition, DirectoryImpl_t* parent, const std::wstring& name,
                 bool directory, bool readOnly, std::uint32_t size,
                 std::vector<std::uint16_t> blocks);

    // A further opening only when both are reads (fil::FileIsOpen_t otherwise); writing a
    // read-only buffer: fil::BadFile_t.
    void Open(AccessMode_t mode);
    // The last close of a buffer whose blocks or size changed rewrites its parent directory.
    // fil::FileNotOpen_t when not open.
    void Close();
    // Exactly n bytes at the position, which advances. Past the size or the blocks:
    // fil::BadFilePosition_t carrying position + n, the position unchanged.
    void Read(void* out, std::uint32_t n, std::uint32_t& position);
    // n bytes at the position, growing the file; the position advances. A file cannot pass
    // 4 GiB or 61,200 blocks (dsk::DiskFull_t); the root directory's blocks stay one run from block
    // 0 (dsk::RootDirFull_t when the next block is taken).
    void Write(const void* in, std::uint32_t n, std::uint32_t& position);
    // Adds blocks at the end.
    void Grow(std::size_t blocks);
    // Cuts to size (at most the current size): the rest of the last block becomes 0xFF and the
    // blocks after it are released.
    void Truncate(std::uint32_t size);
    // fil::FileIsOpen_t while open; a change rewrites the parent.
    void SetReadOnly();
    void ClearReadOnly();

    const std::wstring& Name() const { return mName; }
    DirectoryImpl_t* Directory() const { return mParent; }
    PrivPartition_t& Partition() const { return mPartition; }
    bool IsRoot() const { return mParent == nullptr; }
    bool IsDirectory() const { return mDirectory; }
    bool IsReadOnly() const { return mReadOnly; }
    std::uint32_t Size() const { return mSize; }
    const std::vector<std::uint16_t>& Blocks() const { return mBlocks; }
    bool IsOpen() const { return mOpenCount > 0; }
    AccessMode_t Mode() const { return mMode; }
    std::uint32_t BlockSize() const { return mBlockMask + 1; }

    // The flag alone, without a rewrite (the root while its records are written).
    void ReadOnlyFlag(bool readOnly) { mReadOnly = readOnly; }

private:
    void ChangeReadOnly(bool readOnly);

    PrivPartition_t& mPartition;
    DirectoryImpl_t* mParent;
    std::wstring mName;
    bool mDirectory;
    bool mReadOnly;
    std::uint32_t mSize;
    std::vector<std::uint16_t> mBlocks;
    bool mChanged = false;
    std::uint32_t mOpenCount = 0;
    AccessMode_t mMode = eRead;
    // One block while open for writing.
    std::unique_ptr<std::uint8_t[]> mWork;
    std::uint8_t mBlockExponent;
    std::uint32_t mBlockMask;
};
} // namespace dsk
