/*
 * Builds a whole G2S file in memory from a spec. Sections are appended behind a fixed header, and
 * their offsets are written back into it or into tables reserved beforehand. BuildMph gives each
 * key a place in a table, and the records are stored at those places, so keys and records must be
 * handled in the same order. Adjacency and line lists are packed as bits, with side tables holding
 * the bit at which each list starts. Blocks and regions use offsets relative to their own start,
 * which lets them be built separately and appended anywhere.
 */
#include "mapwriter/mdbw_G2s.h"

#include <algorithm>
#include <stdexcept>

namespace mdbw
{
namespace
{
// Overwrites existing bytes, lowest first, and never grows the buffer, so the space has to be
// there already.
void G2sPut(Bytes_t& b, std::size_t at, std::uint64_t value, unsigned bytes)
{
    for (unsigned i = 0; i < bytes; ++i)
        b[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// Returns where the appended bytes begin. Callers nest it inside G2sPut, which works because the
// append finishes before G2sPut runs and indexes into the same, possibly moved, buffer.
std::uint32_t G2sAppend(Bytes_t& b, const Bytes_t& more)
{
    const auto at = static_cast<std::uint32_t>(b.size());
    b.insert(b.end(), more.begin(), more.end());
    return at;
}

// Bits least significant first.
class G2sBits_t
{
public:
    void Add(std::uint64_t value, unsigned bits)
    {
        for (unsigned i = 0; i < bits; ++i, ++mBit)
        {
            if (mBit % 8 == 0)
                mBytes.push_back(0);
            // Shifting a 64-bit value by 64 or more is undefined, so bits past the value's width
            // are written as zeros.
            if (i < 64 && (value >> i & 1))
                mBytes.back() = static_cast<std::uint8_t>(mBytes.back() | 1u << (mBit % 8));
        }
    }
    std::uint64_t Bit() const { return mBit; }
    const Bytes_t& Bytes() const { return mBytes; }

private:
    Bytes_t mBytes;
    std::uint64_t mBit = 0;
};

// Reads up to four bytes, lowest first; a count of 0 gives 0, which the hash tails rely on.
std::uint32_t MphWriterWord(const Bytes_t& key, std::size_t at, std::size_t count)
{
    std::uint32_t v = 0;
    for (std::size_t k = 0; k < count; ++k)
        v |= static_cast<std::uint32_t>(key[at + k]) << (8 * k);
    return v;
}

// The nine steps of lookup2's mix over (a, b, c), each on the next variable in turn.
void MphWriterMix(std::uint32_t v[3])
{
    static const int shifts[9] = {-13, 8, -13, -12, 16, -5, -3, 10, -15};
    for (int i = 0; i < 9; ++i)
    {
        std::uint32_t& x = v[i % 3];
        const std::uint32_t y = v[(i + 1) % 3];
        const std::uint32_t z = v[(i + 2) % 3];
        x -= y;
        x -= z;
        // A negative entry in the table means a right shift, a positive one a left shift.
        x ^= shifts[i] < 0 ? z >> -shifts[i] : z << shifts[i];
    }
}

// The eight steps of the checksum's mix over eight words.
void MphWriterMixc(std::uint32_t s[8])
{
    static const int shifts[8] = {11, -2, 8, -16, 10, -4, 8, -9};
    for (int i = 0; i < 8; ++i)
    {
        const std::uint32_t next = s[(i + 1) % 8];
        s[i] ^= shifts[i] < 0 ? next >> -shifts[i] : next << shifts[i];
        s[(i + 3) % 8] += s[i];
        s[(i + 1) % 8] += s[(i + 2) % 8];
    }
}

// The smallest power of two not below n: 5 gives 8, and both 0 and 1 give 1.
std::uint32_t MphWriterPow2(std::size_t n)
{
    std::uint32_t p = 1;
    while (p < n)
        p *= 2;
    return p;
}
} // namespace

std::uint32_t MphWriterLookup2(const Bytes_t& key, std::uint32_t seed)
{
    std::uint32_t v[3] = {0x9E3779B9u, 0x9E3779B9u, seed};
    const std::size_t n = key.size();
    std::size_t i = 0;
    // Whole 12-byte groups are mixed here and the remaining 0 to 11 bytes below. A 17-byte key has
    // one group and 5 bytes left: four go into v[0] and one into v[1].
    for (; n - i >= 12; i += 12)
    {
        for (int w = 0; w < 3; ++w)
            v[w] += MphWriterWord(key, i + 4 * w, 4);
        MphWriterMix(v);
    }
    v[2] += static_cast<std::uint32_t>(n);
    const std::size_t rest = n - i;
    v[0] += MphWriterWord(key, i, std::min<std::size_t>(rest, 4));
    if (rest > 4)
        v[1] += MphWriterWord(key, i + 4, std::min<std::size_t>(rest - 4, 4));
    // The lowest byte of v[2] already took the key length, so the last one to three bytes go in
    // above it.
    if (rest > 8)
        v[2] += MphWriterWord(key, i + 8, rest - 8) << 8;
    MphWriterMix(v);
    return v[2];
}

// The state is both input and output: the caller sets the starting words, and further keys could
// not share a state without changing the result.
void MphWriterChecksum(const Bytes_t& key, std::uint32_t state[8])
{
    const std::size_t n = key.size();
    std::size_t i = 0;
    for (; n - i >= 32; i += 32)
    {
        for (int w = 0; w < 8; ++w)
            state[w] += MphWriterWord(key, i + 4 * w, 4);
        for (int k = 0; k < 4; ++k)
            MphWriterMixc(state);
    }
    state[7] += static_cast<std::uint32_t>(n);
    for (int w = 0; w < 8; ++w)
    {
        const std::size_t at = i + 4 * static_cast<std::size_t>(w);
        if (at >= n)
            break;
        const std::uint32_t word = MphWriterWord(key, at, std::min<std::size_t>(n - at, 4));
        // At most 31 bytes remain here, so the eighth word has no more than three and moves up one
        // byte, past the length added to state[7].
        state[w] += w == 7 ? word << 8 : word;
    }
    for (int k = 0; k < 4; ++k)
        MphWriterMixc(state);
}

// Finds a seed and one value per bucket so that high ^ value sends each of the n keys to its own
// index below n. Seeds are tried from 1 upwards, so the same keys give the same table. Two equal
// keys collide under every seed and end in the exception, except with kind 1, which does no
// search.
MphTable_t BuildMph(const std::vector<Bytes_t>& keys, std::uint8_t kind, std::uint32_t first_width,
                    std::uint32_t second_width)
{
    MphTable_t t;
    Bytes_t h(41, 0);
    h[0] = kind;
    const std::size_t n = keys.size();
    // Kind 1 has no tables, just the key count, and sends every key to index 0. The records
    // therefore get separate places only when there is a single key.
    if (kind == 1)
    {
        G2sPut(h, 13, n, 4);
        t.bytes = h;
        t.indexes.assign(n, 0);
        return t;
    }
    const std::uint32_t range = MphWriterPow2(n);
    const std::uint32_t buckets = MphWriterPow2(n);
    // Makes shift equal to 32 less the number of index bits: a range of 8 gives c = 4 and shift =
    // 29, which keeps the top three bits of the hash.
    std::uint32_t c = 1;
    while ((std::uint64_t{1} << (c - 1)) < range)
        ++c;
    const std::uint32_t shift = 33 - c;
    for (std::uint32_t seed = 1; seed < 1000; ++seed)
    {
        std::vector<std::uint32_t> bucket(n), high(n);
        for (std::size_t i = 0; i < n; ++i)
        {
            if (kind == 2)
            {
                std::uint32_t s[8];
                std::fill(s, s + 8, seed);
                MphWriterChecksum(keys[i], s);
                bucket[i] = s[1] & (buckets - 1);
                high[i] = s[0] & (range - 1);
            }
            else
            {
                const std::uint32_t hash = MphWriterLookup2(keys[i], seed);
                bucket[i] = hash & (buckets - 1);
                // With a range of 1 the shift would be 32, which is undefined for a 32-bit value,
                // so the result is set to 0 directly.
                high[i] = shift >= 32 ? 0 : hash >> shift;
            }
        }
        std::vector<std::vector<std::size_t>> members(buckets);
        for (std::size_t i = 0; i < n; ++i)
            members[bucket[i]].push_back(i);
        std::vector<std::uint32_t> order(buckets);
        for (std::uint32_t b = 0; b < buckets; ++b)
            order[b] = b;
        // Buckets with the most keys go first, while most indexes are still free. The stable sort
        // keeps ties in bucket order, so the result does not depend on the library.
        std::stable_sort(order.begin(), order.end(),
                         [&](std::uint32_t a, std::uint32_t b)
                         { return members[a].size() > members[b].size(); });
        std::vector<bool> used(n, false);
        std::vector<std::uint32_t> value(buckets, 0);
        bool placed = true;
        for (std::uint32_t b : order)
        {
            // The order is by falling size, so after the first empty bucket no keys are left to
            // place.
            if (members[b].empty())
                break;
            bool found = false;
            // Tries each value until all keys of the bucket land on free, distinct indexes below
            // n. With n = 5 and highs 3 and 6, 0 gives 3 and 6, 1 gives 2 and 7, both too high,
            // and 2 gives 1 and 4, which fit if free. Keys with equal highs clash for every value,
            // so only another seed helps.
            for (std::uint32_t x = 0; x < range && !found; ++x)
            {
                std::vector<std::uint32_t> got;
                found = true;
                for (std::size_t i : members[b])
                {
                    const std::uint32_t index = high[i] ^ x;
                    if (index >= n || used[index] ||
                        std::find(got.begin(), got.end(), index) != got.end())
                    {
                        found = false;
                        break;
                    }
                    got.push_back(index);
                }
                if (found)
                {
                    value[b] = x;
                    for (std::uint32_t index : got)
                        used[index] = true;
                }
            }
            if (!found)
            {
                placed = false;
                break;
            }
        }
        if (!placed)
            continue;
        t.indexes.resize(n);
        for (std::size_t i = 0; i < n; ++i)
            t.indexes[i] = high[i] ^ value[bucket[i]];
        // Kind 3 keeps the values in its one table; kinds 2 and 4 reach them through the
        // first table's bucket numbers.
        Bytes_t first(std::size_t{buckets} * first_width, 0), second;
        if (kind == 3)
            for (std::uint32_t b = 0; b < buckets; ++b)
                G2sPut(first, std::size_t{b} * first_width, value[b], first_width);
        else
        {
            second.assign(std::size_t{buckets} * second_width, 0);
            for (std::uint32_t b = 0; b < buckets; ++b)
            {
                // The first table maps each bucket to itself. first_width must be able to hold the
                // highest bucket number and second_width the largest value, because G2sPut drops
                // higher bytes.
                G2sPut(first, std::size_t{b} * first_width, b, first_width);
                G2sPut(second, std::size_t{b} * second_width, value[b], second_width);
            }
        }
        // The offsets count from the start of the hash itself: the first table follows these 41
        // bytes and the second follows the first. For kind 3 the second table's size is 0.
        G2sPut(h, 1, seed, 4);
        G2sPut(h, 5, range, 4);
        G2sPut(h, 9, buckets, 4);
        G2sPut(h, 13, n, 4);
        G2sPut(h, 17, second.size(), 4);
        G2sPut(h, 21, second_width, 4);
        G2sPut(h, 25, 41 + first.size(), 4);
        G2sPut(h, 29, first.size(), 4);
        G2sPut(h, 33, first_width, 4);
        G2sPut(h, 37, 41, 4);
        t.bytes = h;
        G2sAppend(t.bytes, first);
        G2sAppend(t.bytes, second);
        return t;
    }
    throw std::runtime_error("no perfect hash found");
}

namespace
{
constexpr unsigned gcG2sWriterRecordBits = 24;

Bytes_t G2sU32Key(std::uint32_t value)
{
    Bytes_t k(4);
    G2sPut(k, 0, value, 4);
    return k;
}

void G2sWriteList(G2sBits_t& bits, const G2sFormat_t& f, const G2sList_t& list, bool line)
{
    for (std::size_t i = 0; i < list.entries.size(); ++i)
    {
        const G2sEntry_t& e = list.entries[i];
        const bool last = i + 1 == list.entries.size();
        bits.Add(e.id, f.id_bits);
        bits.Add(e.info, f.info_bits);
        // Bit 0 is the direction and bit 1 ends the list. The last entry has no fraction or
        // position; a line list gives its final position after it instead.
        bits.Add((e.direction ? 1u : 0u) | (last ? 2u : 0u), 2);
        if (line && !last)
            bits.Add(e.position, f.position_bits);
        if (!last)
            bits.Add(e.fraction, f.fraction_bits);
    }
    if (line)
        bits.Add(list.final_position, f.position_bits);
}

void G2sWriteLists(G2sBits_t& bits, const G2sFormat_t& f, const G2sList_t& first, bool has_second,
                   const G2sList_t& second, bool line)
{
    G2sWriteList(bits, f, first, line);
    // One bit says whether another list follows, so a second list is closed with a 0 bit.
    bits.Add(has_second ? 1 : 0, 1);
    if (has_second)
    {
        G2sWriteList(bits, f, second, line);
        bits.Add(0, 1);
    }
}

std::uint32_t G2sInfoWord(const G2sFormat_t& f)
{
    return (f.info_base & 0xFFFFFF) | f.info_mask_bits << 24;
}

// A node block's header and everything after it, offsets relative to its start.
Bytes_t G2sBlock(const G2sBlock_t& block)
{
    const G2sFormat_t& f = block.format;
    std::vector<Bytes_t> keys;
    G2sBits_t lists;
    std::vector<std::uint64_t> starts;
    for (const G2sAdjacency_t& a : block.adjacencies)
    {
        Bytes_t key(17, 0);
        G2sPut(key, 1, block.map_id, 4);
        G2sPut(key, 5, a.link, 4);
        // The two ends swap places when the adjacency is not forward, so the direction is part of
        // the key being hashed. Byte 0 stays zero.
        G2sPut(key, 9, a.forward ? a.from : a.to, 4);
        G2sPut(key, 13, a.forward ? a.to : a.from, 4);
        keys.push_back(key);
        starts.push_back(lists.Bit());
        G2sWriteLists(lists, f, a.list, a.has_second, a.second, false);
    }
    const MphTable_t mph = BuildMph(keys, block.kind);
    std::vector<std::uint64_t> records(keys.size());
    // The hash decides the order of the records, while the lists stay in input order and are
    // reached through their start bits. A start has 24 bits, so the lists of a block must begin
    // within the first 2^24 bits.
    for (std::size_t i = 0; i < keys.size(); ++i)
        records[mph.indexes[i]] = starts[i];
    G2sBits_t table;
    for (std::uint64_t r : records)
        table.Add(r, gcG2sWriterRecordBits);
    Bytes_t b(28, 0);
    // The id and fraction widths are stored less one and so must be at least 1; the info width is
    // stored as it is and may be 0.
    G2sPut(b, 0,
           (f.id_bits - 1) | (f.fraction_bits - 1) << 6 | f.info_bits << 11 |
               (gcG2sWriterRecordBits - 1) << 17 | (gcG2sWriterRecordBits - 1) << 25,
           4);
    G2sPut(b, 4, G2sAppend(b, mph.bytes), 4);
    G2sPut(b, 8, G2sAppend(b, table.Bytes()), 4);
    G2sPut(b, 12, G2sAppend(b, lists.Bytes()), 4);
    G2sPut(b, 16, f.ssid_base, 8);
    G2sPut(b, 24, G2sInfoWord(f), 4);
    return b;
}

// A region header and its line table and lists, offsets relative to its start.
Bytes_t G2sRegion(const G2sRegion_t& region)
{
    const G2sFormat_t& f = region.format;
    G2sBits_t lists, table;
    // Lines need no hash: the table has one start per line in the order given, beginning with
    // first_line from the header.
    for (const G2sLine_t& line : region.lines)
    {
        table.Add(lists.Bit(), gcG2sWriterRecordBits);
        G2sWriteLists(lists, f, line.list, line.has_second, line.second, true);
    }
    Bytes_t b(30, 0);
    G2sPut(b, 0,
           (f.id_bits - 1) | (f.position_bits - 1) << 6 | f.info_bits << 11 |
               (gcG2sWriterRecordBits - 1) << 17 | (gcG2sWriterRecordBits - 1) << 22 |
               (f.fraction_bits - 1) << 27,
           4);
    G2sPut(b, 4, region.first_line, 4);
    G2sPut(b, 8, G2sAppend(b, table.Bytes()), 4);
    G2sPut(b, 14, G2sAppend(b, lists.Bytes()), 4);
    G2sPut(b, 18, f.ssid_base, 8);
    G2sPut(b, 26, G2sInfoWord(f), 4);
    return b;
}
} // namespace

Bytes_t G2sFile(const G2sSpec_t& spec)
{
    Bytes_t file(109, 0);
    G2sPut(file, 0, 109, 2);
    const std::string signature = "ORVELT G2S";
    for (unsigned i = 0; i < 10; ++i)
        file[2 + i] = static_cast<std::uint8_t>(signature[i]);
    G2sPut(file, 12, spec.version, 2);
    // Node-block records of 64 bits: map id and header offset of 32 bits; map list records
    // of 32 bits.
    G2sPut(file, 35, 63u | 31u << 8 | 31u << 13 | 31u << 19, 4);
    G2sPut(file, 39, 28, 2);
    G2sPut(file, 41, 41, 2);
    G2sPut(file, 43, spec.mph_version, 2);
    G2sPut(file, 61, spec.map_id_base, 4);

    Bytes_t numbers;
    for (const std::string& number : spec.part_numbers)
    {
        Bytes_t record(spec.part_number_rec_size, 0);
        // Longer part numbers are cut to the record size and shorter ones are filled up with
        // zeros.
        for (std::size_t i = 0; i < number.size() && i < record.size(); ++i)
            record[i] = static_cast<std::uint8_t>(number[i]);
        G2sAppend(numbers, record);
    }
    G2sPut(file, 65, G2sAppend(file, numbers), 4);
    G2sPut(file, 73, spec.part_number_rec_size, 2);
    G2sPut(file, 75, spec.part_numbers.size(), 2);

    G2sBits_t list;
    // Ids are stored relative to map_id_base. The subtraction is unsigned, so an id below the base
    // wraps around.
    for (std::uint32_t id : spec.map_list)
        list.Add(id - spec.map_id_base, 32);
    G2sPut(file, 77, G2sAppend(file, list.Bytes()), 4);
    G2sPut(file, 85, spec.map_list.size(), 4);

    {
        std::vector<Bytes_t> keys;
        for (const G2sBlock_t& b : spec.blocks)
        {
            Bytes_t key(8);
            G2sPut(key, 0, b.map_id, 4);
            G2sPut(key, 4, b.block_id, 4);
            keys.push_back(key);
        }
        const MphTable_t mph = BuildMph(keys, spec.block_kind);
        G2sPut(file, 45, G2sAppend(file, mph.bytes), 4);
        // The table is reserved before the blocks are appended, since its records need the blocks'
        // offsets. Each one is then filled in at the place the hash gave its key.
        const std::uint32_t table = G2sAppend(file, Bytes_t(8 * keys.size(), 0));
        G2sPut(file, 53, table, 4);
        for (std::size_t i = 0; i < spec.blocks.size(); ++i)
        {
            const auto at = static_cast<std::uint32_t>(file.size());
            G2sAppend(file, G2sBlock(spec.blocks[i]));
            const std::size_t record = table + 8 * std::size_t{mph.indexes[i]};
            // The record holds the map id less the base, although the key was hashed with the full
            // id.
            G2sPut(file, record, spec.blocks[i].map_id - spec.map_id_base, 4);
            G2sPut(file, record + 4, at, 4);
        }
    }

    // Map table records of 32 bits holding the road feature header's offset.
    G2sPut(file, 89, 31u | 31u << 8, 4);
    {
        std::vector<Bytes_t> keys;
        for (const G2sMap_t& m : spec.maps)
            keys.push_back(G2sU32Key(m.map_id));
        const MphTable_t mph = BuildMph(keys, spec.map_kind, 2, 3);
        G2sPut(file, 93, G2sAppend(file, mph.bytes), 4);
        const std::uint32_t table = G2sAppend(file, Bytes_t(4 * keys.size(), 0));
        G2sPut(file, 101, table, 4);
        for (std::size_t i = 0; i < spec.maps.size(); ++i)
        {
            const G2sMap_t& m = spec.maps[i];
            const std::uint32_t road = G2sAppend(file, Bytes_t(20, 0));
            G2sPut(file, table + 4 * std::size_t{mph.indexes[i]}, road, 4);
            // The region offsets get their space right after the road header, before any region is
            // appended. Each region's position from the start of the file then goes into its
            // entry, in the order of m.regions.
            const std::uint32_t regions = G2sAppend(file, Bytes_t(4 * m.regions.size(), 0));
            G2sPut(file, road, m.first_region, 4);
            G2sPut(file, road + 4, 32, 4);
            G2sPut(file, road + 8, 32, 4);
            G2sPut(file, road + 12, regions, 4);
            for (std::size_t r = 0; r < m.regions.size(); ++r)
                G2sPut(file, regions + 4 * r, G2sAppend(file, G2sRegion(m.regions[r])), 4);
        }
    }
    return file;
}
} // namespace mdbw
