#pragma once
// A read cursor over one file between a start and a limit, for the address data readers:
// whole bytes (little-endian), var-size numbers and bits most significant first. Nothing is
// read at or beyond the limit; reads go through the host 16 bytes at a time.

#include "UNT/MDB/core/mdb_Hooks.h"
#include "UNT/MDB/core/mdb_Status.h"
#include "UNT/MDB/core/mdb_VarSize.h"

#include <algorithm>
#include <cstdint>

class AdrBitCursor_t
{
public:
    AdrBitCursor_t() = default;
    AdrBitCursor_t(MDB_file_hndl_type file, std::uint64_t position, std::uint64_t limit)
        : mFile(file), mPosition(position), mLimit(limit)
    {
    }
    MDB_file_hndl_type File() const { return mFile; }
    // The offset of the next whole byte.
    std::uint64_t Offset() const { return mPosition + (mBit != 0 ? 1 : 0); }
    std::uint64_t Limit() const { return mLimit; }
    // Bits of the current byte already read (0-7).
    std::uint8_t BitOffset() const { return mBit; }
    std::uint64_t Position() const { return mPosition; }

    void Align()
    {
        if (mBit != 0)
        {
            ++mPosition;
            mBit = 0;
        }
    }
    // Moves to an offset at or before the limit.
    int Seek(std::uint64_t offset)
    {
        if (offset > mLimit)
            return MDB_STATUS_FAILURE;
        mPosition = offset;
        mBit = 0;
        return MDB_STATUS_SUCCESS;
    }
    // Moves to a bit of a byte at or before the limit.
    int SeekBit(std::uint64_t offset, std::uint8_t bit)
    {
        const int status = Seek(offset);
        mBit = static_cast<std::uint8_t>(bit & 7);
        return status;
    }
    int Skip(std::uint64_t count)
    {
        Align();
        return Seek(mPosition + count);
    }
    int Bits(std::uint32_t count, std::uint32_t* value)
    {
        std::uint32_t v = 0;
        for (std::uint32_t i = 0; i < count; ++i)
        {
            std::uint8_t byte = 0;
            const int status = At(mPosition, &byte);
            if (status != MDB_STATUS_SUCCESS)
                return status;
            v = v << 1 | (byte >> (7 - mBit) & 1);
            if (++mBit == 8)
            {
                mBit = 0;
                ++mPosition;
            }
        }
        *value = v;
        return MDB_STATUS_SUCCESS;
    }
    // count (0-4) whole bytes, little-endian.
    int Le(std::uint32_t count, std::uint32_t* value)
    {
        Align();
        std::uint32_t v = 0;
        for (std::uint32_t i = 0; i < count; ++i)
        {
            std::uint8_t byte = 0;
            const int status = At(mPosition, &byte);
            if (status != MDB_STATUS_SUCCESS)
                return status;
            v |= static_cast<std::uint32_t>(byte) << (8 * i);
            ++mPosition;
        }
        *value = v;
        return MDB_STATUS_SUCCESS;
    }
    int VarSize(std::uint32_t* value)
    {
        std::uint32_t first = 0;
        int status = Le(1, &first);
        const std::uint8_t n = mdb_var_sz_len(static_cast<std::uint8_t>(first));
        std::uint32_t rest = 0;
        if (status == MDB_STATUS_SUCCESS && n > 1)
            status = Le(n - 1u, &rest);
        if (status == MDB_STATUS_SUCCESS)
            *value = mdb_var_sz_value(first | rest << 8);
        return status;
    }

private:
    int At(std::uint64_t offset, std::uint8_t* byte)
    {
        if (offset >= mLimit)
            return MDB_STATUS_FAILURE;
        if (offset < mCacheStart || offset >= mCacheStart + mCacheLength)
        {
            auto n =
                static_cast<std::uint32_t>(std::min<std::uint64_t>(sizeof mCache, mLimit - offset));
            if (offset > 0x7FFFFFFFu)
                return MDB_STATUS_FAILURE;
            int status = mdb_fread(mFile, static_cast<std::int32_t>(offset), mCache, n, nullptr);
            // Near the file's end only the byte itself is there to read.
            if (status != MDB_STATUS_SUCCESS && n > 1)
            {
                n = 1;
                status = mdb_fread(mFile, static_cast<std::int32_t>(offset), mCache, n, nullptr);
            }
            if (status != MDB_STATUS_SUCCESS)
                return status;
            mCacheStart = offset;
            mCacheLength = n;
        }
        *byte = mCache[offset - mCacheStart];
        return MDB_STATUS_SUCCESS;
    }

    MDB_file_hndl_type mFile = nullptr;
    std::uint64_t mPosition = 0;
    std::uint64_t mLimit = 0;
    std::uint8_t mBit = 0;
    std::uint8_t mCache[16] = {};
    std::uint64_t mCacheStart = 0;
    std::uint32_t mCacheLength = 0;
};
