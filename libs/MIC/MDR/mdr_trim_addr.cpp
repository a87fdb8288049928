// The small address tables of the trimmed index: postcodes, the street index, the address
// format table, the word delimiter string, the token tables and the Japanese address-to-POI
// table; the street-like record reader and the name order shared by the address packers.
#include "MIC/MDR/mdr_Trimmer.h"

#include "UNT/MDB/core/mdb_LittleEndian.h"
#include "UNT/MDB/core/mdb_Srt.h"
#include "UNT/MDB/core/mdb_Status.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace mdr
{
namespace
{
// Bytes of a street number in the new street index: by the count of kept streets.
std::uint32_t AddrNdxStreetWidth(std::size_t kept)
{
    if (kept < 0x100)
        return 1;
    if (kept < 0x10000)
        return 2;
    return kept <= 0xFFFFFF ? 3 : 4;
}
} // namespace

bool Trimmer_t::ltstr_lvls::operator()(const std::string& a, const std::string& b) const
{
    if (srt != nullptr)
        return mdb_chr_strncmp_lvls(srt, a.c_str(), b.c_str(),
                                    static_cast<std::uint32_t>(std::max(a.size(), b.size())),
                                    255) < 0;
    return std::strcmp(a.c_str(), b.c_str()) < 0;
}

std::uint32_t Trimmer_t::NewMapRnum(std::uint32_t source_map) const
{
    const auto it = mMapRnumMap.find(source_map);
    if (it == mMapRnumMap.end())
        throw Exception_t(__FILE__, __LINE__,
                          "map id table: source map " + std::to_string(source_map) +
                              " is not a kept map");
    return it->second;
}

void Trimmer_t::ReportAddrProgress(std::uint32_t position)
{
    if (mEstSize != 0 && GetCompletionPercentage(position) != mLastPercent)
        UpdateCallback(position);
}

int Trimmer_t::get_lloc_rec(MDB_mdr_work_area_type* wa, MDB_mdr_ustreet_type* street,
                            std::uint32_t record, std::uint8_t kind)
{
    switch (kind)
    {
    case 2:
        return MDB_mdr_get_street(wa, street, record);
    case 5:
        return MDB_mdr_get_city_lloc(wa, street, record);
    case 6:
        return MDB_mdr_get_state_lloc(wa, street, record);
    case 7:
        return MDB_mdr_get_cntry_lloc(wa, street, record);
    default:
        return 1;
    }
}

const char* Trimmer_t::get_lloc_reader(std::uint8_t kind)
{
    switch (kind)
    {
    case 2:
        return "MDB_mdr_get_street";
    case 5:
        return "MDB_mdr_get_city_lloc";
    case 6:
        return "MDB_mdr_get_state_lloc";
    case 7:
        return "MDB_mdr_get_cntry_lloc";
    default:
        return "a street-like table of unknown kind";
    }
}

std::uint32_t Trimmer_t::pack_addr_pcode_tbl(std::uint32_t offset)
{
    std::vector<std::uint32_t> kept;
    fetch_rnums(kept, 4, 0);
    const std::uint32_t flags = mSrcHdr.Flags(hdr::kPcode);
    const std::uint32_t index_width = (flags & 3) + 1;
    mNewHdr.Set16(hdr::kPcode + 8, mMapRnumSz + index_width);
    std::vector<std::uint8_t> out;
    std::uint32_t written = 0;
    for (const std::uint32_t n : kept)
    {
        MDB_mdr_upcode_type pcode{};
        if (const int status = MDB_mdr_get_pcode(&mSrcWa, &pcode, n); status != MDB_STATUS_SUCCESS)
            throw StatusError_t(__FILE__, __LINE__, "MDB_mdr_get_pcode", n, status);
        TrimPutLe(out, NewMapRnum(pcode.map_rnum), mMapRnumSz);
        TrimPutLe(out, pcode.pcode_ndx, index_width);
        if (out.size() >= 4096)
        {
            WriteFileBytes(written == 0 ? static_cast<std::int32_t>(offset) : -1, out.data(),
                           static_cast<std::uint32_t>(out.size()));
            written += static_cast<std::uint32_t>(out.size());
            out.clear();
            ReportAddrProgress(offset + written);
        }
    }
    if (!out.empty())
        WriteFileBytes(written == 0 ? static_cast<std::int32_t>(offset) : -1, out.data(),
                       static_cast<std::uint32_t>(out.size()));
    return written + static_cast<std::uint32_t>(out.size());
}

std::uint32_t Trimmer_t::pack_addr_lloc_ndx(std::uint32_t offset)
{
    const std::uint32_t rec = mSrcHdr.RecSize(hdr::kStreetNdx);
    const std::uint32_t size = mSrcHdr.Size(hdr::kStreetNdx);
    const std::uint32_t flags = mSrcHdr.Flags(hdr::kStreetNdx);
    const std::uint32_t prefix = (flags >> 8) & 0xFFFF;
    const std::uint32_t width = AddrNdxStreetWidth(mKeptStreetRnums.size());
    const std::uint32_t count = rec == 0 ? 0 : size / rec;
    if (count == 0)
        return 0;
    // The prefix and a street number of 1 to 4 bytes must fill the record.
    if (prefix >= rec || rec - prefix > 4)
        throw Exception_t(__FILE__, __LINE__,
                          "street index table: record size " + std::to_string(rec) +
                              " does not fit a prefix of " + std::to_string(prefix) + " bytes");
    CheckInside(hdr::kStreetNdx, size);
    mNewHdr.Set16(hdr::kStreetNdx + 8, prefix + width);
    const std::uint32_t threshold = static_cast<std::uint32_t>((flags & 0xFF) * 1024 * 0.9);
    const std::uint32_t per_block = std::max<std::uint32_t>(4096 / rec, 1);
    std::vector<std::uint8_t> block;
    const auto entry = [&](std::uint32_t e) -> const std::uint8_t*
    {
        const std::uint32_t in_block = (e - 1) % per_block;
        if (in_block == 0 || block.empty())
        {
            const std::uint32_t first = e - 1 - in_block;
            const std::uint32_t n = std::min(per_block, count - first);
            block.resize(std::size_t{n} * rec);
            ReadSource(mSrcHdr.Offset(hdr::kStreetNdx) + std::uint64_t{first} * rec, block.data(),
                       n * rec);
        }
        return block.data() + std::size_t{in_block} * rec;
    };
    const std::vector<std::uint8_t> first_prefix(entry(1), entry(1) + prefix);
    std::vector<std::uint8_t> out;
    std::uint32_t written = 0;
    const auto put = [&](const std::uint8_t* key, std::uint32_t street)
    {
        out.insert(out.end(), key, key + prefix);
        TrimPutLe(out, street, width);
    };
    std::size_t m = 0;
    std::uint32_t passed = 0;
    bool first_out = true;
    for (std::uint32_t e = 2; e <= count; ++e)
    {
        const std::uint8_t* record = entry(e);
        const std::uint32_t street = mdb_le(record + prefix, rec - prefix);
        for (; m < mKeptStreetRnums.size() && mKeptStreetRnums[m] < street; ++m)
            ++passed;
        if (m == mKeptStreetRnums.size())
            break;
        if (passed <= threshold)
            continue;
        if (first_out)
            put(first_prefix.data(), 1);
        first_out = false;
        put(record, static_cast<std::uint32_t>(m + 1));
        passed = 0;
        if (out.size() >= 4096)
        {
            WriteFileBytes(written == 0 ? static_cast<std::int32_t>(offset) : -1, out.data(),
                           static_cast<std::uint32_t>(out.size()));
            written += static_cast<std::uint32_t>(out.size());
            out.clear();
        }
    }
    if (!out.empty())
        WriteFileBytes(written == 0 ? static_cast<std::int32_t>(offset) : -1, out.data(),
                       static_cast<std::uint32_t>(out.size()));
    return written + static_cast<std::uint32_t>(out.size());
}

std::uint32_t Trimmer_t::pack_addr_frmt_tbl(std::uint32_t offset)
{
    mNewHdr.Set32(hdr::kAddrFrmt, offset);
    for (const std::uint32_t at : {4u, 8u, 12u})
        mNewHdr.Set32(hdr::kAddrFrmt + at, mSrcHdr.U32(hdr::kAddrFrmt + at));
    const std::uint32_t size = mSrcHdr.U32(hdr::kAddrFrmt + 4);
    CheckInside(hdr::kAddrFrmt, size);
    // The declared size is kept in the header, so a short copy would leave the next table
    // inside it: a failed read is mdr::Exception_t.
    std::uint8_t chunk[4096];
    std::uint32_t copied = 0;
    while (copied < size)
    {
        const std::uint32_t n = std::min<std::uint32_t>(size - copied, sizeof chunk);
        ReadSource(std::uint64_t{mSrcHdr.Offset(hdr::kAddrFrmt)} + copied, chunk, n);
        WriteFileBytes(copied == 0 ? static_cast<std::int32_t>(offset) : -1, chunk, n);
        copied += n;
        ReportAddrProgress(offset + copied);
    }
    return copied;
}

std::uint32_t Trimmer_t::pack_word_delim_str(std::uint32_t offset)
{
    const std::uint32_t source = mSrcHdr.U32(620);
    if (source == 0)
    {
        mNewHdr.Set32(620, 0);
        return 0;
    }
    mNewHdr.Set32(620, offset);
    // The string ends at its zero byte, which must lie inside the source file.
    if (source >= mSrcWa.file_size)
        throw Exception_t(__FILE__, __LINE__,
                          "address format table: the string at byte " + std::to_string(source) +
                              " lies past the end of the file");
    const std::uint32_t room = mSrcWa.file_size - source;
    char chunk[256];
    std::uint32_t copied = 0;
    while (copied < room)
    {
        const std::uint32_t n = std::min<std::uint32_t>(room - copied, sizeof chunk);
        ReadSource(std::uint64_t{source} + copied, chunk, n);
        const void* end = std::memchr(chunk, 0, n);
        const std::uint32_t take =
            end == nullptr ? n
                           : static_cast<std::uint32_t>(static_cast<const char*>(end) - chunk) + 1;
        WriteFileBytes(copied == 0 ? static_cast<std::int32_t>(offset) : -1, chunk, take);
        copied += take;
        if (end != nullptr)
            return copied;
    }
    throw Exception_t(__FILE__, __LINE__,
                      "address format table: the string has no end inside the file");
}

namespace
{
// Token records, then the token text right behind them, both copied unchanged from the
// descriptor at `at` (records: offset, size, record size, flags; text: offset, size). Reads
// outside the source are mdr::Exception_t.
std::uint32_t AddrCopyTokens(Trimmer_t& trimmer, std::uint32_t at, std::uint32_t offset)
{
    const pckd_mdr_hdr_type& h = trimmer.SourceHeader();
    const std::uint32_t records = h.Count(at) * h.RecSize(at);
    const auto sized = [](std::uint32_t v)
    {
        if (v > 0x7FFFFFFF)
            throw Exception_t(__FILE__, __LINE__,
                              "address table: the offset or size " + std::to_string(v) +
                                  " is beyond 2 GiB");
        return static_cast<std::int32_t>(v);
    };
    std::uint32_t written = trimmer.copy_tbl(sized(h.Offset(at)), sized(records), sized(offset));
    written +=
        trimmer.copy_tbl(sized(h.U32(at + 14)), sized(h.U32(at + 18)), sized(offset + written));
    return written;
}
} // namespace

std::uint32_t Trimmer_t::pack_prefix_token_tbls(std::uint32_t offset)
{
    return AddrCopyTokens(*this, hdr::kPrefix, offset);
}

std::uint32_t Trimmer_t::pack_suffix_token_tbls(std::uint32_t offset)
{
    return AddrCopyTokens(*this, hdr::kSuffix, offset);
}

std::uint32_t Trimmer_t::pack_japan_addr_to_poi_tbl(std::uint32_t offset)
{
    const std::uint32_t size = mSrcHdr.U32(hdr::kJapanAddrToPoi + 4);
    mNewHdr.SetPlace(hdr::kJapanAddrToPoi, offset, size);
    CheckInside(hdr::kJapanAddrToPoi, size);
    return copy_tbl(static_cast<std::int32_t>(mSrcHdr.Offset(hdr::kJapanAddrToPoi)),
                    static_cast<std::int32_t>(size), static_cast<std::int32_t>(offset));
}
} // namespace mdr
