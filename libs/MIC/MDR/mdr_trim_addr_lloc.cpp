// The street table and the city, state and country street-location tables of the trimmed
// index: kept records renumbered, marked where a new street begins, grouped by street body
// with the body flags of their prefix and suffix variants, and the name accelerators.
#include "MIC/MDR/mdr_Trimmer.h"

#include "UNT/MDB/core/mdb_Srt.h"
#include "UNT/MDB/core/mdb_Status.h"
#include "UNT/MDB/index/mdb_MdrLabels.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace mdr
{
namespace
{
constexpr std::uint32_t kLlocNewStreet = 0x800000;
constexpr std::uint32_t kLlocLabelRef = 0x3FFFFF;
// Label options: the body in the index's code page, its prefix part and its suffix part.
constexpr std::uint32_t kLlocBodyOptions = 0x800006;
constexpr std::uint32_t kLlocPrefixOptions = 0x820004;
constexpr std::uint32_t kLlocSuffixOptions = 0x840004;
// Accelerator numbers have three bits in every flags word that carries one.
constexpr std::uint32_t kLlocAccelMax = 7;
// Records written at a time.
constexpr std::size_t kLlocBatch = 4096;

std::uint32_t LlocBits(std::uint32_t n)
{
    std::uint32_t bits = 0;
    for (; n != 0; n >>= 1)
        ++bits;
    return bits;
}

std::uint32_t LlocDescriptor(std::uint8_t kind)
{
    switch (kind)
    {
    case 2:
        return hdr::kStreet;
    case 5:
        return hdr::kCityLloc;
    case 6:
        return hdr::kStateLloc;
    case 7:
        return hdr::kCntryLloc;
    default:
        throw Assert_t(__FILE__, __LINE__,
                       "location table: kind " + std::to_string(kind) + " unknown");
    }
}

// The first four bytes of a body: the accelerator key.
std::string LlocAccelKey(const std::string& body)
{
    return body.substr(0, 4);
}

// Walks the boundaries of a street-location table: record numbers at which the next city,
// state or country begins (entries of 0 have none).
class LlocBoundaries_t
{
public:
    explicit LlocBoundaries_t(const std::vector<std::uint32_t>* firsts) : mFirsts(firsts) {}
    // Whether source record n begins a new city, state or country.
    bool Crosses(std::uint32_t n)
    {
        if (mFirsts == nullptr)
            return false;
        bool crossed = false;
        for (; mAt < mFirsts->size() && ((*mFirsts)[mAt] == 0 || (*mFirsts)[mAt] <= n); ++mAt)
            crossed = crossed || (*mFirsts)[mAt] != 0;
        return crossed;
    }

private:
    const std::vector<std::uint32_t>* mFirsts;
    std::size_t mAt = 0;
};
} // namespace

void Trimmer_t::ReadStreetParts(const MDB_mdr_ustreet_type& street, std::string& body,
                                std::string* prefix, std::string* suffix)
{
    char text[gcMdrLabelBuffer];
    const auto read = [&](std::uint8_t kind, std::uint32_t options, std::string& out)
    {
        text[0] = '\0';
        if (const int status = MDB_mdr_get_lbl(&mSrcWa, &street, kind, text, sizeof text, options);
            status != MDB_STATUS_SUCCESS)
            throw StatusError_t(__FILE__, __LINE__, "MDB_mdr_get_lbl", street.str_offset, status,
                                "string offset");
        text[sizeof text - 1] = '\0';
        out.assign(text);
    };
    read(MDB_MDR_LBL_STREET_BODY, kLlocBodyOptions, body);
    if (prefix != nullptr)
        read(MDB_MDR_LBL_STREET, kLlocPrefixOptions, *prefix);
    if (suffix != nullptr)
        read(MDB_MDR_LBL_STREET, kLlocSuffixOptions, *suffix);
}

int Trimmer_t::GetBodyFlagsFieldSize(std::uint32_t& bytes, std::uint32_t& prefix_bits,
                                     std::uint32_t& progress)
{
    const MDB_srt_wa_tag_type* srt = &mSrcWa.srt_wa;
    const bool by_string = (mSrcHdr.Flags(hdr::kStreet) & 1) != 0;
    std::size_t most_prefixes = 0, most_suffixes = 0;
    // Parts distinct at every level are parts of distinct bytes.
    std::set<std::string> prefixes, suffixes;
    std::string group_body;
    std::uint64_t previous_name = ~std::uint64_t{0};
    for (std::size_t i = 0; i < mKeptStreetRnums.size(); ++i)
    {
        MDB_mdr_ustreet_type street{};
        if (const int status = get_lloc_rec(&mSrcWa, &street, mKeptStreetRnums[i], 2);
            status != MDB_STATUS_SUCCESS)
            throw StatusError_t(__FILE__, __LINE__, "MDB_mdr_get_street", mKeptStreetRnums[i],
                                status);
        const std::uint64_t name =
            by_string ? street.str_offset
                      : std::uint64_t{street.map_rnum} << 32 | (street.map_lbl & kLlocLabelRef);
        if (i % 2 == 1)
            progress += 8;
        if (i != 0 && name == previous_name)
            continue;
        previous_name = name;
        std::string body, prefix, suffix;
        ReadStreetParts(street, body, &prefix, &suffix);
        if (i != 0 && body != group_body &&
            mdb_chr_strncmp_lvls(srt, body.c_str(), group_body.c_str(), 255, 0) != 0)
        {
            most_prefixes = std::max(most_prefixes, prefixes.size());
            most_suffixes = std::max(most_suffixes, suffixes.size());
            prefixes.clear();
            suffixes.clear();
        }
        if (prefixes.empty())
            group_body = body;
        prefixes.insert(prefix);
        suffixes.insert(suffix);
    }
    most_prefixes = std::max(most_prefixes, prefixes.size());
    most_suffixes = std::max(most_suffixes, suffixes.size());
    prefix_bits = LlocBits(static_cast<std::uint32_t>(most_prefixes));
    const std::uint32_t n = prefix_bits + LlocBits(static_cast<std::uint32_t>(most_suffixes)) + 1;
    if (n >= 33)
        return 1;
    bytes = (n + 7) / 8;
    return 0;
}

std::uint32_t Trimmer_t::write_addr_lloc_records(const std::vector<pckd_add_llctn_type>& records,
                                                 std::int32_t offset, std::uint32_t body_bytes)
{
    const bool has_affix = (mSrcHdr.Flags(hdr::kStreet) & 0x20) != 0;
    std::vector<std::uint8_t> out;
    for (const pckd_add_llctn_type& r : records)
    {
        TrimPutLe(out, r.map_rnum, mMapRnumSz);
        TrimPutLe(out, r.label, 3);
        if (has_affix)
            out.push_back(r.affix);
        TrimPutLe(out, r.body_flags, body_bytes);
    }
    if (!out.empty())
        WriteFileBytes(offset, out.data(), static_cast<std::uint32_t>(out.size()));
    ReportAddrProgress(mOutPos);
    return static_cast<std::uint32_t>(out.size());
}

void Trimmer_t::FinishLlocTable(std::uint8_t kind, std::vector<pckd_acc_type>& accel,
                                std::uint32_t records, std::uint32_t body_bytes,
                                std::uint32_t prefix_bits, bool refers)
{
    const std::uint32_t descriptor = LlocDescriptor(kind);
    const std::uint32_t src_flags = mSrcHdr.Flags(descriptor);
    const bool has_affix = (mSrcHdr.Flags(hdr::kStreet) & 0x20) != 0;
    std::uint32_t number = 0;
    if (!accel.empty())
    {
        pckd_acc_tbl_t table;
        table.flags = get_acc_flags(records, 4, 4);
        table.kind = kind;
        table.elements = std::move(accel);
        mAccelTbls.push_back(std::move(table));
        number = static_cast<std::uint32_t>(mAccelTbls.size());
        // A number of more than three bits would run into the next field.
        if (number > kLlocAccelMax)
            throw Assert_t(__FILE__, __LINE__,
                           "location table: accelerator table " + std::to_string(number) +
                               " beyond the seventh");
    }
    const std::uint32_t record_size = mMapRnumSz + 3 + (has_affix ? 1 : 0) + body_bytes;
    mNewHdr.Set16(descriptor + 8, record_size);
    if (kind == 2)
    {
        mNewStreetFlags = (src_flags & ~(0x4001u | 0x2u | 0x1Cu | 0x1C0u | 0x3E00u)) | 0x2 |
                          body_bytes << 6 | prefix_bits << 9 | number << 2;
        mNewHdr.Set32(descriptor + 10, mNewStreetFlags);
        return;
    }
    std::uint32_t flags = 0;
    if (refers)
        flags = kind == 5 ? 0 : src_flags & 0x800;
    else
        flags = src_flags & ~0x1FFFFFu;
    flags |= 0x2 | (has_affix ? 0x4 : 0) | body_bytes << 3 | prefix_bits << 6;
    if (kind == 6)
        flags |= number << 13;
    else if (kind == 7)
        flags |= number << 18;
    mNewHdr.Set32(descriptor + 10, flags);
}

namespace
{
// The name accelerator of a street-like table: an entry (the body's first four bytes and the
// record's 1-based position) at the first record, at a boundary, and where those bytes change
// at the primary level.
struct LlocAccel_t
{
    const MDB_srt_wa_tag_type* srt;
    bool on;
    std::vector<pckd_acc_type> entries;
    std::string last;

    void Add(const std::string& body, std::uint32_t position, bool crossed)
    {
        if (!on)
            return;
        const std::string key = LlocAccelKey(body);
        if (!entries.empty() && !crossed &&
            (key == last || mdb_chr_strncmp_lvls(srt, key.c_str(), last.c_str(), 16, 0) == 0))
            return;
        pckd_acc_type e;
        std::memcpy(e.prefix.data(), key.data(), key.size());
        e.index = position;
        entries.push_back(e);
        last = key;
    }
};

// For each text, the place among the distinct texts in collation order (texts of equal bytes
// share it). Collation decides only between texts that differ.
std::vector<std::uint32_t> LlocOrdinals(const std::vector<const std::string*>& texts,
                                        const Trimmer_t::ltstr_lvls& order)
{
    const auto by_bytes = [](const std::string* a, const std::string* b) { return *a < *b; };
    std::vector<const std::string*> distinct(texts);
    std::sort(distinct.begin(), distinct.end(), by_bytes);
    distinct.erase(std::unique(distinct.begin(), distinct.end(),
                               [](const std::string* a, const std::string* b) { return *a == *b; }),
                   distinct.end());
    std::vector<std::pair<const std::string*, std::uint32_t>> place;
    if (distinct.size() > 1)
    {
        std::vector<const std::string*> collated(distinct);
        std::sort(collated.begin(), collated.end(),
                  [&order](const std::string* a, const std::string* b) { return order(*a, *b); });
        for (std::uint32_t k = 0; k < collated.size(); ++k)
            place.emplace_back(collated[k], k);
        std::sort(place.begin(), place.end(),
                  [](const auto& a, const auto& b) { return *a.first < *b.first; });
    }
    std::vector<std::uint32_t> out;
    out.reserve(texts.size());
    for (const std::string* t : texts)
    {
        const auto it =
            std::lower_bound(place.begin(), place.end(), t,
                             [](const auto& p, const std::string* v) { return *p.first < *v; });
        out.push_back(it == place.end() ? 0 : it->second);
    }
    return out;
}

struct LlocPart_t
{
    std::string body, prefix, suffix;
};

// The name identifier of a street: its index string when the street table has them, else its
// map and label.
std::uint64_t LlocNameId(const MDB_mdr_ustreet_type& street, bool by_string)
{
    return by_string ? street.str_offset
                     : std::uint64_t{street.map_rnum} << 32 | (street.map_lbl & kLlocLabelRef);
}
} // namespace

std::uint32_t Trimmer_t::pack_addr_lloc_tbl(std::uint32_t offset, std::uint8_t kind)
{
    const std::uint32_t descriptor = LlocDescriptor(kind);
    if ((kind == 2 && mV2Packing) || (kind == 6 && mNoStateTbls) || (kind == 7 && mNoCntryTbls))
        return 0;
    const std::uint32_t street_flags = mSrcHdr.Flags(hdr::kStreet);
    const std::uint32_t src_flags = mSrcHdr.Flags(descriptor);
    const bool has_affix = (street_flags & 0x20) != 0;
    std::vector<std::uint32_t> kept;
    fetch_rnums(kept, kind, 0);
    const std::vector<std::uint32_t>* boundaries = kind == 2 ? nullptr : &mScFirstLlocRnums;
    if (kind == 2)
    {
        mKeptStreetRnums = kept;
        if ((street_flags & 0x1C0) != 0)
        {
            mBodyFlagsBytes = (street_flags >> 6) & 7;
            mPrefixBits = (street_flags >> 9) & 0x1F;
            return pack_lloc_tbl_w_prior_pfx_sfx(offset, kind, kept, nullptr, mBodyFlagsBytes,
                                                 mPrefixBits, has_affix, false);
        }
        std::uint32_t progress = 0;
        if (GetBodyFlagsFieldSize(mBodyFlagsBytes, mPrefixBits, progress) != 0)
            throw Exception_t(__FILE__, __LINE__,
                              "street table: the streets' name parts fit no body flags field");
    }
    else
    {
        const bool refers =
            (kind == 5 && (src_flags & 0x800) != 0) || (kind != 5 && (src_flags & 0x1000) != 0);
        if (refers)
            return pack_lloc_tbl_w_prior_pfx_sfx(offset, kind, kept, boundaries,
                                                 (street_flags >> 6) & 7,
                                                 (street_flags >> 9) & 0x1F, has_affix, true);
        if ((src_flags & 0x38) != 0)
            return pack_lloc_tbl_w_prior_pfx_sfx(offset, kind, kept, boundaries,
                                                 (src_flags >> 3) & 7, (src_flags >> 6) & 0x1F,
                                                 has_affix, false);
    }
    const std::uint32_t body_bytes = mBodyFlagsBytes;
    const std::uint32_t prefix_bits = mPrefixBits;
    if (body_bytes < 1 || body_bytes > 4 || prefix_bits + 2 > 8 * body_bytes)
        throw Exception_t(__FILE__, __LINE__,
                          "street location table: " + std::to_string(body_bytes) +
                              " body flag bytes cannot hold " + std::to_string(prefix_bits) +
                              " prefix bits");

    const MDB_srt_wa_tag_type* srt = &mSrcWa.srt_wa;
    const ltstr_lvls order{mdb_srt_is_open(srt) ? srt : nullptr};
    const bool by_string = (street_flags & 1) != 0;
    LlocAccel_t accel{srt, kind != 5 && !mTwoByteLabels && !mV2Packing, {}, {}};
    LlocBoundaries_t bounds(boundaries);
    std::vector<pckd_add_llctn_type> pending;
    std::vector<LlocPart_t> parts;
    std::uint32_t records = 0;
    std::uint32_t written = 0;
    std::vector<pckd_add_llctn_type> batch;
    const auto emit = [&](std::vector<pckd_add_llctn_type>& records, bool all)
    {
        batch.insert(batch.end(), records.begin(), records.end());
        records.clear();
        if (batch.empty() || (!all && batch.size() < kLlocBatch))
            return;
        written += write_addr_lloc_records(
            batch, written == 0 ? static_cast<std::int32_t>(offset) : -1, body_bytes);
        batch.clear();
    };
    const auto finish = [&]()
    {
        if (pending.empty())
            return;
        // Bodies distinct at every level ranked in order, and within each body its distinct
        // prefix and suffix parts numbered in order.
        std::vector<const std::string*> texts;
        for (const LlocPart_t& p : parts)
            texts.push_back(&p.body);
        const std::vector<std::uint32_t> ranks = LlocOrdinals(texts, order);
        std::map<std::uint32_t, std::vector<std::size_t>> by_body;
        for (std::size_t i = 0; i < parts.size(); ++i)
            by_body[ranks[i]].push_back(i);
        std::vector<std::uint32_t> prefix_of(parts.size()), suffix_of(parts.size());
        for (const auto& [rank, members] : by_body)
        {
            for (const bool prefix : {true, false})
            {
                texts.clear();
                for (const std::size_t i : members)
                    texts.push_back(prefix ? &parts[i].prefix : &parts[i].suffix);
                const std::vector<std::uint32_t> ordinals = LlocOrdinals(texts, order);
                for (std::size_t k = 0; k < members.size(); ++k)
                    (prefix ? prefix_of : suffix_of)[members[k]] = ordinals[k];
            }
        }
        const std::uint32_t suffix_room = 8 * body_bytes - 1 - prefix_bits;
        for (std::size_t i = 0; i < pending.size(); ++i)
        {
            const std::uint32_t p = prefix_of[i];
            const std::uint32_t s = suffix_of[i];
            if (LlocBits(p) > prefix_bits || LlocBits(s) > suffix_room)
                throw Assert_t(__FILE__, __LINE__,
                               "street location table, record " + std::to_string(i + 1) +
                                   ": prefix or suffix number does not fit its bits");
            pending[i].body_flags = (p | s << prefix_bits) << 1;
            pending[i].rank = ranks[i];
        }
        std::stable_sort(pending.begin(), pending.end(),
                         [](const pckd_add_llctn_type& a, const pckd_add_llctn_type& b)
                         { return a.rank < b.rank; });
        for (std::size_t i = 0; i < pending.size(); ++i)
            if (i == 0 || pending[i].rank != pending[i - 1].rank)
                pending[i].body_flags |= 1;
        emit(pending, false);
        parts.clear();
    };
    std::uint64_t previous_name = 0;
    std::uint8_t previous_affix = 0;
    for (const std::uint32_t n : kept)
    {
        MDB_mdr_ustreet_type street{};
        if (const int status = get_lloc_rec(&mSrcWa, &street, n, kind);
            status != MDB_STATUS_SUCCESS)
            throw StatusError_t(__FILE__, __LINE__, get_lloc_reader(kind), n, status);
        const bool crossed = bounds.Crosses(n);
        const std::uint64_t name = LlocNameId(street, by_string);
        const auto affix = static_cast<std::uint8_t>(street.name_start);
        const bool new_street = records == 0 || name != previous_name ||
                                (has_affix && affix != previous_affix) || crossed;
        previous_name = name;
        previous_affix = affix;
        LlocPart_t part;
        ReadStreetParts(street, part.body, &part.prefix, &part.suffix);
        accel.Add(part.body, records + 1, crossed);
        if (!pending.empty() &&
            (crossed || (part.body != parts.back().body &&
                         mdb_chr_strncmp_lvls(srt, part.body.c_str(), parts.back().body.c_str(),
                                              255, 0) != 0)))
            finish();
        pckd_add_llctn_type r;
        r.map_rnum = NewMapRnum(street.map_rnum);
        r.label = (street.map_lbl & kLlocLabelRef) | (new_street ? kLlocNewStreet : 0);
        r.affix = affix;
        pending.push_back(r);
        parts.push_back(std::move(part));
        ++records;
    }
    finish();
    emit(pending, true);
    FinishLlocTable(kind, accel.entries, records, body_bytes, prefix_bits, false);
    mNewHdr.SetPlace(descriptor, offset, written);
    return written;
}

std::uint32_t Trimmer_t::pack_lloc_tbl_w_prior_pfx_sfx(std::uint32_t offset, std::uint8_t kind,
                                                       const std::vector<std::uint32_t>& kept,
                                                       const std::vector<std::uint32_t>* boundaries,
                                                       std::uint32_t body_bytes,
                                                       std::uint32_t prefix_bits, bool has_affix,
                                                       bool refers_to_streets)
{
    const std::uint32_t descriptor = LlocDescriptor(kind);
    if (kind != 2 && boundaries == nullptr)
        throw Exception_t(__FILE__, __LINE__,
                          std::string(hdr::Name(descriptor)) + ": no boundaries given");
    // Bit 0, the prefix bits and at least one suffix bit.
    if (body_bytes < 1 || body_bytes > 4 || prefix_bits + 2 > 8 * body_bytes)
        throw Exception_t(__FILE__, __LINE__,
                          std::string(hdr::Name(descriptor)) + ": " + std::to_string(body_bytes) +
                              " body flag bytes cannot hold " + std::to_string(prefix_bits) +
                              " prefix bits");
    const MDB_srt_wa_tag_type* srt = &mSrcWa.srt_wa;
    const bool by_string = (mSrcHdr.Flags(hdr::kStreet) & 1) != 0;
    LlocAccel_t accel{srt, kind != 5 && !mTwoByteLabels && !mV2Packing, {}, {}};
    LlocBoundaries_t bounds(boundaries);
    std::vector<pckd_add_llctn_type> pending;
    std::string previous_body;
    std::uint32_t records = 0;
    std::uint32_t written = 0;
    std::vector<pckd_add_llctn_type> batch;
    const auto emit = [&](std::vector<pckd_add_llctn_type>& records, bool all)
    {
        batch.insert(batch.end(), records.begin(), records.end());
        records.clear();
        if (batch.empty() || (!all && batch.size() < kLlocBatch))
            return;
        written += write_addr_lloc_records(
            batch, written == 0 ? static_cast<std::int32_t>(offset) : -1, body_bytes);
        batch.clear();
    };
    const auto flush = [&]()
    {
        if (pending.empty())
            return;
        emit(pending, false);
    };
    std::uint64_t previous_name = 0;
    std::uint8_t previous_affix = 0;
    for (const std::uint32_t n : kept)
    {
        MDB_mdr_ustreet_type street{};
        if (const int status = get_lloc_rec(&mSrcWa, &street, n, kind);
            status != MDB_STATUS_SUCCESS)
            throw StatusError_t(__FILE__, __LINE__, get_lloc_reader(kind), n, status);
        if (refers_to_streets)
        {
            const std::uint32_t ref = street.ref;
            if (ref == 0)
                throw Exception_t(__FILE__, __LINE__,
                                  std::string(hdr::Name(descriptor)) + ", record " +
                                      std::to_string(n) + ": no street");
            if (const int status = MDB_mdr_get_street(&mSrcWa, &street, ref);
                status != MDB_STATUS_SUCCESS)
                throw StatusError_t(__FILE__, __LINE__, "MDB_mdr_get_street", ref, status);
        }
        const bool crossed = bounds.Crosses(n);
        const std::uint64_t name = LlocNameId(street, by_string);
        const auto affix = static_cast<std::uint8_t>(street.name_start);
        const bool new_street = records == 0 || name != previous_name ||
                                (has_affix && affix != previous_affix) || crossed;
        previous_name = name;
        previous_affix = affix;
        std::string body;
        ReadStreetParts(street, body, nullptr, nullptr);
        accel.Add(body, records + 1, crossed);
        // Groups end where the body changes at any level.
        if (crossed || (records != 0 && body != previous_body))
            flush();
        previous_body = body;
        if (prefix_bits == 0 && street.bit_set != 0)
            throw Exception_t(__FILE__, __LINE__,
                              std::string(hdr::Name(descriptor)) + ", record " + std::to_string(n) +
                                  ": a prefix flag without prefix bits");
        pckd_add_llctn_type r;
        r.map_rnum = NewMapRnum(street.map_rnum);
        r.label = (street.map_lbl & kLlocLabelRef) | (new_street ? kLlocNewStreet : 0);
        r.affix = affix;
        r.body_flags = street.bit_set << 1 | street.extra_value << (prefix_bits + 1);
        if (pending.empty())
        {
            r.body_flags |= 1;
            r.label |= kLlocNewStreet;
        }
        pending.push_back(r);
        ++records;
    }
    flush();
    emit(pending, true);
    FinishLlocTable(kind, accel.entries, records, body_bytes, prefix_bits, refers_to_streets);
    mNewHdr.SetPlace(descriptor, offset, written);
    return written;
}
} // namespace mdr
