#include "MPL/factory/mpl_MapIndex.h"

#include "TDB/tdb_Exception.h"
#include "TDB/tdb_ProductDir.h"

#include "THR/thr_ThreadLocalCache.h"
#include "WIN/win_FileOperations.h"
#include "WIN/win_RegularFile.h"
#include "WIN/win_SafeReplace.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>

namespace mpl
{
namespace
{
constexpr std::uint32_t gcMapIndexCookie = 0x7864694D; // "Midx"
constexpr std::uint16_t gcMapIndexVersion = 100;
constexpr std::uint32_t gcMapIndexRecordBytes = 12;
constexpr std::uint32_t gcMapIndexHeaderBytes = 14;
// Records read per call of read(2).
constexpr std::size_t gcMapIndexChunkRecords = 4096;
// Family 44 has no product 0: its maps are read as product 1's.
constexpr std::uint32_t gcMapIndexProductZeroOf44 = 0x2C0000;

std::uint32_t MapIndexU32(const unsigned char* bytes)
{
    return std::uint32_t{bytes[0]} | std::uint32_t{bytes[1]} << 8 | std::uint32_t{bytes[2]} << 16 |
           std::uint32_t{bytes[3]} << 24;
}

void MapIndexPutU32(std::string& out, std::uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        out += static_cast<char>(value >> shift & 0xFF);
}

// Reads up to `size` bytes; fewer only at the end of the file (or on an error, which ends the
// records as the end of the file would).
std::size_t MapIndexRead(int fd, unsigned char* buffer, std::size_t size)
{
    std::size_t done = 0;
    while (done < size)
    {
        const ssize_t got = ::read(fd, buffer + done, size - done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        done += static_cast<std::size_t>(got);
    }
    return done;
}

class MapIndexFile_t
{
public:
    explicit MapIndexFile_t(const std::wstring& path) : mFd(win::OpenRegularFile(path, mSize)) {}
    ~MapIndexFile_t()
    {
        if (mFd >= 0)
            ::close(mFd);
    }
    MapIndexFile_t(const MapIndexFile_t&) = delete;
    MapIndexFile_t& operator=(const MapIndexFile_t&) = delete;

    int mFd;
    std::uint64_t mSize = 0;
};

tdb::BadProductInstallation_t MapIndexBad(const char* file, std::uint16_t line,
                                          const tdb::Family_t& family, const std::wstring& text)
{
    return tdb::BadProductInstallation_t(file, line, family.mName, text, std::wstring());
}

// A function object, so that the sort inlines it.
struct MapIndexOrder_t
{
    bool operator()(const MapIndex_t::value_type& a, const MapIndex_t::value_type& b) const
    {
        return a.first != b.first ? a.first < b.first : a.second < b.second;
    }
};
} // namespace

void MapIndex_t::Open(const tdb::Family_t& family)
{
    if (!family.mIdxPath.IsKnown())
        throw MapIndexBad(__FILE__, __LINE__, family, L"TDB Family with unknown index file");
    const std::wstring& path = family.mIdxPath.Value();
    const MapIndexFile_t file(path);
    if (file.mFd < 0)
        throw MapIndexBad(__FILE__, __LINE__, family,
                          L"Failed to open index file: " + path + L"\n");

    // A header cut short reads as zeros from where it ends.
    unsigned char header[gcMapIndexHeaderBytes] = {};
    MapIndexRead(file.mFd, header, sizeof header);
    const std::uint32_t cookie = MapIndexU32(header);
    if (cookie != gcMapIndexCookie)
        throw MapIndexBad(__FILE__, __LINE__, family,
                          L"Invalid cookie (" + std::to_wstring(cookie) + L") in index file: " +
                              path + L"\n");
    // The version (bytes 4 and 5) is not examined; the count only sizes the vector.
    const std::uint32_t recordSize = MapIndexU32(header + 6);
    const std::uint32_t count = MapIndexU32(header + 10);
    if (recordSize < gcMapIndexRecordBytes)
        throw MapIndexBad(__FILE__, __LINE__, family,
                          L"Invalid record size in map index file: " + path + L"\n");

    // The count comes from the file: never reserve more than the records it can hold.
    const std::uint64_t present = file.mSize > gcMapIndexHeaderBytes
                                      ? (file.mSize - gcMapIndexHeaderBytes) / gcMapIndexRecordBytes
                                      : 0;
    mPairs.reserve(mPairs.size() +
                   static_cast<std::size_t>(std::min<std::uint64_t>(count, present)));
    std::vector<unsigned char> chunk(gcMapIndexChunkRecords * gcMapIndexRecordBytes);
    for (;;)
    {
        const std::size_t got = MapIndexRead(file.mFd, chunk.data(), chunk.size());
        // A record cut short by the end of the file is dropped.
        for (std::size_t at = 0; at + gcMapIndexRecordBytes <= got; at += gcMapIndexRecordBytes)
        {
            const unsigned char* record = chunk.data() + at;
            ProductMap_t mapped{MapIndexU32(record + 4), MapIndexU32(record + 8)};
            if (mapped.mProductId == gcMapIndexProductZeroOf44)
                ++mapped.mProductId;
            if (mapped.mProductId != 0)
                mPairs.emplace_back(MapIndexU32(record), mapped);
        }
        if (got < chunk.size())
            break;
    }
    Sort();
}

void MapIndex_t::Close()
{
    mFamilyId = 0;
    mPairs.clear();
}

MapIndex_t::iterator MapIndex_t::find(const unsigned& mapId)
{
    const value_type key(mapId, ProductMap_t{0, 0});
    const iterator found = std::lower_bound(mPairs.begin(), mPairs.end(), key, MapIndexOrder_t());
    return found != mPairs.end() && found->first == mapId ? found : mPairs.end();
}

MapIndex_t::iterator MapIndex_t::find_by_mapped(iterator first, iterator last,
                                                const ProductMap_t& mapped)
{
    return std::find_if(first, last, [&](const value_type& pair) { return pair.second == mapped; });
}

void MapIndex_t::insert(const value_type& pair)
{
    mPairs.push_back(pair);
    Sort();
}

void MapIndex_t::WriteMdxFile(const std::wstring& path) const
{
    std::string bytes;
    bytes.reserve(gcMapIndexHeaderBytes + mPairs.size() * gcMapIndexRecordBytes);
    MapIndexPutU32(bytes, gcMapIndexCookie);
    bytes += static_cast<char>(gcMapIndexVersion & 0xFF);
    bytes += static_cast<char>(gcMapIndexVersion >> 8);
    MapIndexPutU32(bytes, gcMapIndexRecordBytes);
    MapIndexPutU32(bytes, static_cast<std::uint32_t>(mPairs.size()));
    for (const value_type& pair : mPairs)
    {
        MapIndexPutU32(bytes, pair.first);
        MapIndexPutU32(bytes, pair.second.mProductId);
        MapIndexPutU32(bytes, pair.second.mMapNumber);
    }
    win::SafeReplaceBytes(path, bytes);
}

void MapIndex_t::Sort()
{
    // Files are written in order: most loads find nothing to sort.
    if (!std::is_sorted(mPairs.begin(), mPairs.end(), MapIndexOrder_t()))
        std::sort(mPairs.begin(), mPairs.end(), MapIndexOrder_t());
}

MapIndex_t& MapIndex(unsigned short familyId)
{
    // One index per thread: directory searches and map caches of several threads each load
    // the family they need without replacing what another thread is reading.
    static thr::ThreadLocalCache_t<MapIndex_t> indexes;
    MapIndex_t& index = indexes.GetInstance();
    if (familyId == index.mFamilyId)
        return index;
    index.Close();
    if (familyId == 0)
        return index;
    const tdb::ProductDir_t& directory = tdb::ProductDir();
    if (directory.Families().count(familyId) == 0)
        throw tdb::Exception_t(__FILE__, __LINE__,
                               L"Looking for Family ID: " + std::to_wstring(familyId), false);
    const tdb::Family_t& family = directory.FindFamily(familyId);
    index.mFamilyId = familyId;
    if (family.mIdxPath.IsKnown() && win::FileExists(family.mIdxPath.Value()))
        index.Open(family);
    return index;
}
} // namespace mpl
