/*
 * Stands in for a file on disk by keeping its bytes in a vector and one position, which reads,
 * writes and seeks share. Reads copy out of the vector and writes grow it when they pass its end,
 * so a test can write a file, take its bytes, change them and read them back through another
 * object.
 */
#pragma once
// A file in memory for the tests, the fuzz target and the benchmark. Seeking beyond the end
// is allowed, as with standard files; reads there give nothing and writes fill the gap with
// zero bytes.

#include "FIL/fil_FileIntf.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

namespace adm::test
{
class MemoryFile_t : public fil::FileIntf_t
{
public:
    MemoryFile_t() = default;
    explicit MemoryFile_t(std::vector<unsigned char> bytes) : mBytes(std::move(bytes)) {}

    // Refers to the live bytes, so copy them if they must outlast the file or a later write.
    const std::vector<unsigned char>& Bytes() const { return mBytes; }
    std::vector<unsigned char>& Bytes() { return mBytes; }

    std::uint64_t Size() const override { return mBytes.size(); }
    std::uint64_t Read(void* buffer, std::uint64_t n) override
    {
        // Beyond the end the subtraction would wrap to a huge number, hence the comparison first.
        const std::uint64_t available = mPosition < Size() ? Size() - mPosition : 0;
        n = std::min(n, available);
        // An empty vector may have a null data pointer, which memcpy must not get even for zero
        // bytes.
        if (n > 0)
            std::memcpy(buffer, mBytes.data() + mPosition, n);
        mPosition += n;
        return n;
    }
    std::uint64_t ReadAt(std::uint64_t position, void* buffer, std::uint64_t n) override
    {
        // The position is not restored: afterwards it stands behind the bytes read.
        mPosition = position;
        return Read(buffer, n);
    }
    void Write(const void* data, std::uint64_t n) override
    {
        if (mPosition + n > Size())
            mBytes.resize(mPosition + n);
        if (n > 0)
            std::memcpy(mBytes.data() + mPosition, data, n);
        mPosition += n;
    }
    std::uint64_t CurrentPosition() const override { return mPosition; }
    std::uint64_t RelativeSeek(std::int64_t offset) override
    {
        // The signed type lets a negative offset move back: from 10, an offset of -4 gives 6.
        mPosition = static_cast<std::uint64_t>(static_cast<std::int64_t>(mPosition) + offset);
        return mPosition;
    }
    std::uint64_t AbsoluteSeek(std::uint64_t position) override
    {
        mPosition = position;
        return mPosition;
    }
    // Lends a pointer into the vector without moving the position. A write that grows the vector
    // makes that pointer invalid.
    std::uint32_t GetBuffer(const unsigned char** data, std::uint32_t* before) override
    {
        if (mPosition >= Size())
        {
            *data = nullptr;
            return 0;
        }
        *data = mBytes.data() + mPosition;
        if (before != nullptr)
            *before = static_cast<std::uint32_t>(mPosition + 1);
        return static_cast<std::uint32_t>(Size() - mPosition);
    }
    glo::SmartPtr_t<fil::FileIntf_t> CloneForRead() const override
    {
        // The clone has its own copy of the bytes and starts at position 0; later writes to either
        // are not seen by the other.
        return glo::SmartPtr_t<fil::FileIntf_t>(new MemoryFile_t(mBytes));
    }
    bool IsOpen() const override { return true; }
    // The bytes stay readable after closing, and IsOpen still says true.
    void Close() override {}

private:
    std::vector<unsigned char> mBytes;
    std::uint64_t mPosition = 0;
};
} // namespace adm::test
