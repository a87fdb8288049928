#pragma once
// A medium over a byte vector in memory, optionally read-only: the medium of tests, fuzzing
// and images built in memory.

#include "DSK/dsk_Media.h"

#include <vector>

namespace dsk
{
class MemoryMedia_t : public Media_t
{
public:
    explicit MemoryMedia_t(std::vector<std::uint8_t> bytes = {}, bool readOnly = false,
                           std::wstring name = L"memory");

    std::uint64_t Size() const override { return mBytes.size(); }
    // fil::BadFile_t on a read-only medium.
    void Write(const void* data, std::uint64_t count) override;
    std::uint64_t Read(void* data, std::uint64_t count) override;
    // fil::BadFilePosition_t beyond the size.
    void Seek(std::uint64_t offset) override;
    std::wstring Name() const override { return mName; }
    bool IsReadOnly() const override { return mReadOnly; }
    bool IsBandwidthLimited() const override { return false; }

    const std::vector<std::uint8_t>& Bytes() const { return mBytes; }

private:
    std::vector<std::uint8_t> mBytes;
    bool mReadOnly;
    std::wstring mName;
    std::uint64_t mPosition = 0;
};
} // namespace dsk
