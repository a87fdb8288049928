#include "UNT/MDB/core/mdb_PerfectHash.h"
#include "UNT/MDB/core/mdb_Status.h"

#include "mapwriter/mdbw_G2s.h"
#include "mapwriter/mdbw_TileHost.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace
{
// Distinct keys of 0 to 70 bytes, so that every tail length of both hashes occurs.
std::vector<mdbw::Bytes_t> PerfectHashKeys(unsigned n)
{
    std::vector<mdbw::Bytes_t> keys;
    for (unsigned i = 0; i < n; ++i)
    {
        mdbw::Bytes_t key(i % 71 < 2 && i >= 71 ? i % 71 + 2 : i % 71);
        for (std::size_t k = 0; k < key.size(); ++k)
            key[k] = static_cast<std::uint8_t>(i * 7 + k * 13);
        if (!key.empty())
            key[0] = static_cast<std::uint8_t>(i);
        if (key.size() > 1)
            key[1] = static_cast<std::uint8_t>(i >> 8);
        keys.push_back(key);
    }
    return keys;
}

// An MPH table in a file, 5 bytes into it.
class PerfectHashFile_t
{
public:
    explicit PerfectHashFile_t(const mdbw::Bytes_t& table) : mBytes(5, 0xEE)
    {
        mBytes.insert(mBytes.end(), table.begin(), table.end());
        mFile = mdbw::OpenMemoryFile(mBytes.data(), static_cast<std::uint32_t>(mBytes.size()), 16);
    }
    ~PerfectHashFile_t() { mdb_fclose(&mFile); }
    PerfectHashFile_t(const PerfectHashFile_t&) = delete;
    PerfectHashFile_t& operator=(const PerfectHashFile_t&) = delete;

    int Open(MDB_mph_wa_type* wa, std::uint16_t version = 1, std::uint16_t length = 41)
    {
        return MDB_mph_open_wa(mFile, 5, version, length, wa);
    }

private:
    mdbw::Bytes_t mBytes;
    MDB_file_hndl_type mFile = nullptr;
};

TEST(PerfectHash, ShiftsOfRanges)
{
    const struct
    {
        std::uint32_t range, shift;
    } cases[] = {{0, 32}, {1, 32}, {2, 31}, {3, 30}, {1024, 22}, {1025, 21}, {0x80000000u, 1}};
    for (const auto& c : cases)
    {
        std::uint32_t shift = 99;
        EXPECT_EQ(MDB_mph_get_a_value(3, c.range, &shift), MDB_STATUS_SUCCESS) << c.range;
        EXPECT_EQ(shift, c.shift) << c.range;
    }
    std::uint32_t shift = 0;
    EXPECT_EQ(MDB_mph_get_a_value(4, 0x80000001u, &shift), MDB_STATUS_FAILURE);
    EXPECT_EQ(MDB_mph_get_a_value(2, 1024, &shift), MDB_STATUS_FAILURE);
}

TEST(PerfectHash, TheEngineHashesAgreeWithTheWritersOwn)
{
    for (const mdbw::Bytes_t& key : PerfectHashKeys(71))
    {
        for (std::uint32_t seed : {0u, 1u, 0xDEADBEEFu})
        {
            EXPECT_EQ(MDB_mph_lookup(key.data(), static_cast<std::uint32_t>(key.size()), seed),
                      mdbw::MphWriterLookup2(key, seed))
                << key.size();
            std::uint32_t a[8], b[8];
            for (int i = 0; i < 8; ++i)
                a[i] = b[i] = seed + static_cast<std::uint32_t>(i);
            MDB_mph_checksum(key.data(), static_cast<std::uint32_t>(key.size()), a);
            mdbw::MphWriterChecksum(key, b);
            EXPECT_TRUE(std::equal(a, a + 8, b)) << key.size();
        }
    }
}

TEST(PerfectHash, EveryKeyOfEachKindGetsItsOwnIndex)
{
    for (std::uint8_t kind : {1, 2, 3, 4})
    {
        SCOPED_TRACE(static_cast<int>(kind));
        const auto keys = PerfectHashKeys(kind == 1 ? 1 : 500);
        const mdbw::MphTable_t table = mdbw::BuildMph(keys, kind, kind == 3 ? 3 : 2, 4);
        PerfectHashFile_t file(table.bytes);
        MDB_mph_wa_type wa;
        ASSERT_EQ(file.Open(&wa), MDB_STATUS_SUCCESS);
        std::set<std::uint32_t> seen;
        for (std::size_t i = 0; i < keys.size(); ++i)
        {
            std::uint32_t index = 0xFFFFFFFF;
            ASSERT_EQ(MDB_mph_get_index(&wa, keys[i].data(),
                                        static_cast<std::uint32_t>(keys[i].size()), &index),
                      MDB_STATUS_SUCCESS);
            EXPECT_EQ(index, table.indexes[i]);
            seen.insert(index);
        }
        EXPECT_EQ(seen.size(), keys.size());
        EXPECT_LT(*seen.rbegin(), keys.size());
    }
}

TEST(PerfectHash, AWrongSeedBreaksTheMapping)
{
    for (std::uint8_t kind : {2, 3, 4})
    {
        const auto keys = PerfectHashKeys(200);
        mdbw::MphTable_t table = mdbw::BuildMph(keys, kind);
        table.bytes[1] ^= 0x40; // the seed
        PerfectHashFile_t file(table.bytes);
        MDB_mph_wa_type wa;
        ASSERT_EQ(file.Open(&wa), MDB_STATUS_SUCCESS);
        unsigned wrong = 0;
        for (std::size_t i = 0; i < keys.size(); ++i)
        {
            std::uint32_t index = 0;
            const int status = MDB_mph_get_index(
                &wa, keys[i].data(), static_cast<std::uint32_t>(keys[i].size()), &index);
            wrong += status != MDB_STATUS_SUCCESS || index != table.indexes[i];
        }
        EXPECT_GT(wrong, 0u) << static_cast<int>(kind);
    }
}

TEST(PerfectHash, RefusesBadHeadersAndEntries)
{
    const auto keys = PerfectHashKeys(20);
    const mdbw::MphTable_t good = mdbw::BuildMph(keys, 4);
    MDB_mph_wa_type wa;
    {
        PerfectHashFile_t file(good.bytes);
        EXPECT_EQ(file.Open(&wa, 2), MDB_STATUS_FAILURE);
        // A short stored header leaves the tables empty: every entry is outside them.
        ASSERT_EQ(file.Open(&wa, 1, 9), MDB_STATUS_SUCCESS);
        std::uint32_t index = 0;
        EXPECT_EQ(MDB_mph_get_index(&wa, keys[3].data(), 3, &index), MDB_STATUS_FAILURE);
    }
    const struct
    {
        unsigned at;
        std::uint8_t value;
        int open, lookup;
    } cases[] = {
        {0, 0, MDB_STATUS_FAILURE, 0},                   // kind 0
        {0, 5, MDB_STATUS_FAILURE, 0},                   // kind 5
        {8, 0x81, MDB_STATUS_FAILURE, 0},                // range above 2^31
        {32, 0x10, MDB_STATUS_FAILURE, 0},               // first table past the file's end
        {40, 0x80, MDB_STATUS_FAILURE, 0},               // its offset far beyond
        {33, 5, MDB_STATUS_SUCCESS, MDB_STATUS_FAILURE}, // entries of 5 bytes
        {13, 3, MDB_STATUS_SUCCESS, MDB_STATUS_NOTHING}, // fewer keys than indexes
    };
    for (const auto& c : cases)
    {
        mdbw::Bytes_t bytes = good.bytes;
        bytes[c.at] = c.value;
        PerfectHashFile_t file(bytes);
        EXPECT_EQ(file.Open(&wa), c.open) << c.at;
        if (c.open != MDB_STATUS_SUCCESS)
            continue;
        int worst = MDB_STATUS_SUCCESS;
        for (const mdbw::Bytes_t& key : keys)
        {
            std::uint32_t index = 0;
            const int status =
                MDB_mph_get_index(&wa, key.data(), static_cast<std::uint32_t>(key.size()), &index);
            if (status != MDB_STATUS_SUCCESS)
                worst = status;
        }
        EXPECT_EQ(worst, c.lookup) << c.at;
    }
}
} // namespace
