/*
 * Turns declared sort weights into a binary sort file. SrtFile reserves the header and both
 * directories, then appends each table from SrtwTable and fills in its directory record. Within a
 * table the contractions are packed first, because their total size fixes the entry width; the
 * character and extended entries come next and add to one shared expansion list as they are built.
 * Only then are the part sizes known and the table header written. SrtTableHeaderOffset follows a
 * finished directory back to a table.
 */
#include "mapwriter/mdbw_Srt.h"

#include <stdexcept>

namespace mdbw
{
namespace
{
constexpr std::uint32_t gcSrtwHeaderSize = 92;
constexpr std::uint32_t gcSrtwFileHeaderSize = 37;
constexpr std::uint32_t gcSrtwDirRecordSize = 16;

void SrtwPut(Bytes_t& bytes, std::uint32_t at, std::uint32_t value, unsigned width)
{
    for (unsigned i = 0; i < width; ++i)
        bytes.at(at + i) = static_cast<std::uint8_t>(value >> 8 * i);
}

// Weights are packed without gaps, level 0 first and lowest bit first. Flags 2 mean three levels
// of 8, 4 and 4 bits, so a record takes 2 bytes and {0x41, 2, 3, 0, 0} becomes 41 32.
struct SrtwPacker_t
{
    unsigned widths[5];
    std::uint32_t record_size;

    explicit SrtwPacker_t(std::uint32_t flags)
    {
        const unsigned wide[5] = {16, 10, 6, 16, 16};
        for (unsigned i = 0; i < 5; ++i)
            widths[i] = flags & 0x4000 ? wide[i]
                        : i == 0       ? (flags & 0x100 ? 16 : 8)
                                       : (flags & 0x200 ? 8 : 4);
        unsigned bits = 0;
        for (unsigned i = 0; i <= (flags & 7) && i < 5; ++i)
            bits += widths[i];
        record_size = (bits + 7) / 8;
    }

    Bytes_t Pack(const SrtWeights_t& weights) const
    {
        Bytes_t record(record_size, 0);
        unsigned bit = 0;
        for (unsigned level = 0; level < 5; ++level)
        {
            if (weights[level] >> widths[level] != 0)
                throw std::invalid_argument("SRT weight wider than its level");
            // Levels beyond the record are visited too: their zero bits are skipped, and a set bit
            // past the last byte makes at() throw.
            for (unsigned b = 0; b < widths[level]; ++b, ++bit)
                if (weights[level] >> b & 1)
                    record.at(bit / 8) |= static_cast<std::uint8_t>(1u << bit % 8);
        }
        return record;
    }
};

Bytes_t SrtwTable(const SrtTable_t& table)
{
    const SrtwPacker_t packer(table.flags);
    Bytes_t expansions;
    std::uint32_t expansion_count = 0;
    Bytes_t contractions;
    std::map<std::string, std::uint32_t> runs;
    for (const SrtContraction_t& c : table.contractions)
    {
        if (c.chars.size() < 2 || c.chars.size() > 9 || c.elements.empty() ||
            c.elements.size() > 8 || table.owner >= c.chars.size())
            throw std::invalid_argument("bad SRT contraction");
        // emplace keeps the first offset for an owner byte, so contractions with the same owner
        // byte must stand next to each other.
        runs.emplace(c.chars.substr(table.owner, 1),
                     static_cast<std::uint32_t>(contractions.size()));
        contractions.push_back(
            static_cast<std::uint8_t>((c.elements.size() - 1) | (c.chars.size() - 2) << 3));
        contractions.insert(contractions.end(), c.chars.begin(), c.chars.end());
        for (const SrtWeights_t& w : c.elements)
        {
            const Bytes_t record = packer.Pack(w);
            contractions.insert(contractions.end(), record.begin(), record.end());
        }
    }
    const std::uint32_t csize = static_cast<std::uint32_t>(contractions.size());
    // The width of the contraction offset in each entry follows from the total size: 0 bytes
    // without contractions, 2 for a total of 300.
    const unsigned n = csize == 0 ? 0 : csize < 0x100 ? 1 : csize < 0x10000 ? 2 : 3;
    const std::uint32_t entry_size = 1 + n + packer.record_size;

    auto entry_bytes = [&](std::uint32_t key, const SrtEntry_t& e, bool single)
    {
        Bytes_t entry(entry_size, 0);
        if (e.elements.empty() || e.elements.size() > 8)
            throw std::invalid_argument("bad SRT entry");
        std::uint8_t flags = static_cast<std::uint8_t>((e.elements.size() - 1) << 4);
        if (e.second)
            flags |= 0x08;
        SrtWeights_t own = e.elements[0];
        if (e.sub_table >= 0)
        {
            // A lead byte stores its sub-table number in place of a level 0 weight. Its elements
            // only set the count in the flags, yet the list may not be empty.
            flags |= 0x80;
            own = {static_cast<std::uint16_t>(e.sub_table), 0, 0, 0, 0};
        }
        else if (e.elements.size() > 1)
        {
            // Expansion numbers start at 1, and the run's first is taken before the loop adds
            // records. It sits in level 0, so with 8-bit weights a run that starts past record 255
            // makes Pack throw.
            own = {static_cast<std::uint16_t>(expansion_count + 1), 0, 0, 0, 0};
            for (const SrtWeights_t& w : e.elements)
            {
                const Bytes_t record = packer.Pack(w);
                expansions.insert(expansions.end(), record.begin(), record.end());
                ++expansion_count;
            }
        }
        const auto run = runs.find(std::string(1, static_cast<char>(key)));
        // Extended entries are kept out: code point 0x141 cast to a char would match the run of
        // byte 0x41. The flag also tells a run at offset 0 from no run.
        if (single && run != runs.end())
        {
            flags |= 0x04;
            SrtwPut(entry, 1, run->second, n);
        }
        entry[0] = flags;
        const Bytes_t record = packer.Pack(own);
        std::copy(record.begin(), record.end(), entry.begin() + 1 + n);
        return entry;
    };

    Bytes_t chars(255 * entry_size, 0);
    for (const auto& [byte, e] : table.chars)
    {
        if (byte == 0)
            throw std::invalid_argument("SRT byte 0");
        const Bytes_t entry = entry_bytes(byte, e, true);
        std::copy(entry.begin(), entry.end(), chars.begin() + (byte - 1) * entry_size);
    }
    std::uint32_t first_page = 0, last_page = 0;
    Bytes_t pages, ext;
    if (!table.ext.empty())
    {
        first_page = table.ext.begin()->first >> 8;
        last_page = table.ext.rbegin()->first >> 8;
        // Pages between the first and the last are written even when no code point uses them, so a
        // slot follows from arithmetic: with 0x152 and 0x2C6, pages 1 and 2 are stored and 0x2C6
        // is entry 256 + 198 = 454.
        for (std::uint32_t page = first_page; page <= last_page; ++page)
        {
            Bytes_t record(4, 0);
            SrtwPut(record, 0, (page - first_page) * 256 * entry_size, 4);
            pages.insert(pages.end(), record.begin(), record.end());
        }
        ext.assign((last_page - first_page + 1) * 256 * entry_size, 0);
        for (const auto& [cp, e] : table.ext)
        {
            const Bytes_t entry = entry_bytes(cp, e, false);
            std::copy(entry.begin(), entry.end(),
                      ext.begin() + ((cp >> 8) - first_page) * 256 * entry_size +
                          (cp & 0xFF) * entry_size);
        }
    }

    Bytes_t out(gcSrtwHeaderSize, 0);
    // These offsets count from the start of the table, not of the file, and must follow the order
    // of the final Concat.
    const std::uint32_t at_chars = gcSrtwHeaderSize;
    const std::uint32_t at_expansions = at_chars + static_cast<std::uint32_t>(chars.size());
    const std::uint32_t at_contractions =
        at_expansions + static_cast<std::uint32_t>(expansions.size());
    const std::uint32_t at_pages = at_contractions + csize;
    const std::uint32_t at_ext = at_pages + static_cast<std::uint32_t>(pages.size());
    SrtwPut(out, 0, gcSrtwHeaderSize, 2);
    SrtwPut(out, 2, table.sort_id, 2);
    SrtwPut(out, 4, table.sort_version, 2);
    SrtwPut(out, 6, table.code_page, 2);
    SrtwPut(out, 8, table.flags, 4);
    SrtwPut(out, 12, at_chars, 4);
    SrtwPut(out, 16, 255, 4);
    SrtwPut(out, 20, entry_size, 4);
    SrtwPut(out, 28, at_expansions, 4);
    SrtwPut(out, 32, expansion_count, 4);
    SrtwPut(out, 36, packer.record_size, 4);
    SrtwPut(out, 44, at_contractions, 4);
    SrtwPut(out, 48, csize, 4);
    SrtwPut(out, 52, first_page, 4);
    SrtwPut(out, 56, last_page, 4);
    SrtwPut(out, 60, at_pages, 4);
    SrtwPut(out, 68, 4, 4);
    SrtwPut(out, 76, at_ext, 4);
    SrtwPut(out, 84, entry_size, 4);
    return Concat({out, chars, expansions, contractions, pages, ext});
}
} // namespace

Bytes_t SrtFile(const std::vector<SrtTable_t>& first, const std::vector<SrtTable_t>& second)
{
    const std::uint32_t records = static_cast<std::uint32_t>(first.size() + second.size());
    Bytes_t file(gcSrtwFileHeaderSize + records * gcSrtwDirRecordSize, 0);
    SrtwPut(file, 0, gcSrtwFileHeaderSize, 2);
    const std::string signature = "ORVELT SRT";
    std::copy(signature.begin(), signature.end(), file.begin() + 2);
    SrtwPut(file, 12, 1, 2);
    std::uint32_t record_at = gcSrtwFileHeaderSize;
    const std::vector<SrtTable_t>* dirs[2] = {&first, &second};
    for (unsigned d = 0; d < 2; ++d)
    {
        SrtwPut(file, 21 + 8 * d, static_cast<std::uint32_t>(dirs[d]->size()), 2);
        SrtwPut(file, 23 + 8 * d, record_at, 4);
        SrtwPut(file, 27 + 8 * d, gcSrtwDirRecordSize, 2);
        for (const SrtTable_t& table : *dirs[d])
        {
            SrtwPut(file, record_at, table.sort_id, 4);
            SrtwPut(file, record_at + 4, table.sort_version, 4);
            // file.size() is read before the table is appended, which makes it the table's start:
            // a lone table in the first directory lies at 37 + 16 = 53.
            SrtwPut(file, record_at + 8, static_cast<std::uint32_t>(file.size()), 4);
            const Bytes_t bytes = SrtwTable(table);
            file.insert(file.end(), bytes.begin(), bytes.end());
            record_at += gcSrtwDirRecordSize;
        }
    }
    return file;
}

std::uint32_t SrtTableHeaderOffset(const Bytes_t& file, unsigned directory, unsigned index)
{
    auto u32 = [&](std::uint32_t at)
    { return file.at(at) | file.at(at + 1) << 8 | file.at(at + 2) << 16 | file.at(at + 3) << 24; };
    const std::uint32_t dir = u32(23 + 8 * directory);
    // index must be below the directory's count, which is not looked at here. For table 0 of
    // directory 0 the offset is read at 37 + 8 = 45.
    return u32(dir + index * gcSrtwDirRecordSize + 8);
}
} // namespace mdbw
