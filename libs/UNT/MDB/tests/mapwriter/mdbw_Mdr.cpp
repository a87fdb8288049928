/*
 * Builds search index files in memory and runs the engine on them. MdrWriter_t collects table
 * bytes in a body and remembers which header fields point at them; Bytes turns those places into
 * file offsets and joins header and body. MdrOpened_t serves such files through a tile host and
 * owns the work area and its huffman buffer. MdrMembers_t answers the engine's load and release
 * hooks with member maps, which the hooks reach through a file-wide pointer to the active object.
 */
#include "mapwriter/mdbw_Mdr.h"

#include "mapwriter/mdbw_Tile.h"

#include "UNT/MDB/core/mdb_WorkArea.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <stdexcept>

namespace mdbw
{
namespace
{
// Size of the header buffer, whatever the chosen length; it ends where the last type list, at 796,
// ends.
constexpr std::uint32_t gcMdrWriterHeaderMax = 804;
// The hooks receive no pointer to their MdrMembers_t, so they find it here. One object can be
// active at a time.
MdrMembers_t* gMdrMembersActive = nullptr;
} // namespace

Bytes_t MdrLe(std::uint32_t value, unsigned width)
{
    Bytes_t bytes;
    // Bytes beyond the value's four are zero.
    for (unsigned i = 0; i < width; ++i)
        bytes.push_back(i < 4 ? static_cast<std::uint8_t>(value >> (8 * i)) : 0);
    return bytes;
}

// The length field keeps the value given, even where HeaderBlock limits the bytes really written.
MdrWriter_t::MdrWriter_t(std::uint16_t header_length)
    : mLength(header_length), mHeader(gcMdrWriterHeaderMax, 0)
{
    Put16(0, header_length);
    const char* signature = "ORVELT MDR";
    // Ten characters, without the terminating NUL: they fill bytes 2 to 11, and the next field
    // starts at 12.
    std::copy(signature, signature + 10, mHeader.begin() + 2);
    Put16(12, 1);
    Put16(14, 2026);
    Put8(16, 12);
    Put8(17, 18);
    SetLangInfo(1252, 1, 1);
}

void MdrWriter_t::SetLangInfo(std::uint16_t code_page, std::uint16_t sort_id,
                              std::uint16_t sort_version)
{
    Put16(21, code_page);
    Put16(23, sort_id);
    Put16(25, sort_version);
}

// The other Put functions end up here, so at() makes a write past the header buffer throw instead
// of spoiling memory.
void MdrWriter_t::Put8(std::uint32_t at, std::uint32_t value)
{
    mHeader.at(at) = static_cast<std::uint8_t>(value);
}

void MdrWriter_t::Put16(std::uint32_t at, std::uint32_t value)
{
    Put8(at, value);
    Put8(at + 1, value >> 8);
}

void MdrWriter_t::Put32(std::uint32_t at, std::uint32_t value)
{
    Put16(at, value);
    Put16(at + 2, value >> 16);
}

// Returns a place counted from the start of the body, not a file offset; add HeaderBlock() to get
// one. Field 0 means that no header field points at the bytes. A second Append for the same field
// moves its position, while the earlier bytes stay in the body.
std::uint32_t MdrWriter_t::Append(const Bytes_t& bytes, std::uint32_t at)
{
    const auto place = static_cast<std::uint32_t>(mBody.size());
    mBody.insert(mBody.end(), bytes.begin(), bytes.end());
    if (at != 0)
        mPositions[at] = place;
    return place;
}

void MdrWriter_t::PutTable(std::uint32_t at, const Bytes_t& records, std::uint16_t rec_size,
                           std::uint32_t flags)
{
    Append(records, at);
    Put32(at + 4, static_cast<std::uint32_t>(records.size()));
    Put16(at + 8, rec_size);
    Put32(at + 10, flags);
}

// Unlike PutTable, the size cannot be taken from the bytes, as the last byte may be partly used;
// the caller gives it in bits.
void MdrWriter_t::PutBitTable(std::uint32_t at, const Bytes_t& bits, std::uint32_t size_bits,
                              std::uint16_t rec_bits, std::uint32_t flags)
{
    Append(bits, at);
    Put32(at + 4, size_bits);
    Put16(at + 8, rec_bits);
    Put32(at + 10, flags);
}

// The record size takes four bytes here, which moves the flags to at + 12 instead of at + 10.
void MdrWriter_t::PutPhoneTable(std::uint32_t at, const Bytes_t& records, std::uint32_t rec_size,
                                std::uint32_t flags)
{
    Append(records, at);
    Put32(at + 4, static_cast<std::uint32_t>(records.size()));
    Put32(at + 8, rec_size);
    Put32(at + 12, flags);
}

void MdrWriter_t::PutArea(std::uint32_t at, const Bytes_t& bytes, std::uint32_t extra)
{
    Append(bytes, at);
    Put32(at + 4, static_cast<std::uint32_t>(bytes.size()));
    Put32(at + 8, extra);
}

void MdrWriter_t::PutTypeList(std::uint32_t at, const Bytes_t& entries, std::uint16_t entry_size)
{
    Append(entries, at);
    // The field holds a count of entries, not bytes. Entry size 0 gives count 0 and avoids a
    // division by zero.
    Put16(at + 4, static_cast<std::uint32_t>(entry_size == 0 ? 0 : entries.size() / entry_size));
    Put16(at + 6, entry_size);
}

void MdrWriter_t::PutSpan(std::uint32_t at, const Bytes_t& bytes)
{
    Append(bytes, at);
    Put32(at + 4, static_cast<std::uint32_t>(bytes.size()));
}

void MdrWriter_t::PutStrings(const Bytes_t& table, std::uint8_t encoding)
{
    Append(table, 223);
    Put32(227, static_cast<std::uint32_t>(table.size()));
    Put8(231, encoding);
}

void MdrWriter_t::PutHuffman(const Bytes_t& record)
{
    PutTable(232, record, 1);
}

// Each table is preceded by its VarSize length, so the tables lie one after another in a single
// area without a directory.
void MdrWriter_t::PutAccelerators(const std::vector<Bytes_t>& tables)
{
    Bytes_t area;
    for (const Bytes_t& table : tables)
    {
        const Bytes_t length = VarSize(static_cast<std::uint32_t>(table.size()));
        area.insert(area.end(), length.begin(), length.end());
        area.insert(area.end(), table.begin(), table.end());
    }
    PutArea(246, area);
}

// The header is a length word and five descriptors of 14 bytes, 72 bytes in all. The length word
// is written as given and does not change the size of the span.
void MdrWriter_t::PutPls(std::uint16_t length, const std::array<MdrPlsTable_t, 5>& tables)
{
    Bytes_t descriptors;
    std::vector<std::uint32_t> places;
    // The bits go into the body first, because the descriptors need their places.
    for (const MdrPlsTable_t& t : tables)
        places.push_back(Append(t.bits));
    Bytes_t header = Le16(length);
    // The descriptors hold file offsets: the header block's size is fixed at construction.
    const std::uint32_t base = HeaderBlock();
    for (unsigned k = 0; k < 5; ++k)
    {
        const MdrPlsTable_t& t = tables[k];
        const Bytes_t d =
            Concat({Le32(base + places[k]), Le32(t.size_bits), Le16(t.rec_bits), Le32(t.flags)});
        descriptors.insert(descriptors.end(), d.begin(), d.end());
    }
    header.insert(header.end(), descriptors.begin(), descriptors.end());
    PutSpan(660, header);
}

void MdrWriter_t::PutDelimiters(const std::string& text)
{
    Bytes_t bytes(text.begin(), text.end());
    bytes.push_back(0);
    Append(bytes, 620);
}

void MdrWriter_t::PutBloomDelimiters(const std::string& text)
{
    Bytes_t bytes(text.begin(), text.end());
    bytes.push_back(0);
    Append(bytes, 704);
}

void MdrWriter_t::PutMapIds(const std::vector<MdrMapRnums_t>& maps,
                            const std::array<std::uint8_t, 9>& widths, std::uint16_t rec_size,
                            std::uint32_t flags, std::uint16_t block_length)
{
    // Offsets within the block of each kind's list offset (kind 1 shares kind 0's count).
    constexpr std::uint32_t kListAt[9] = {2, 10, 14, 22, 30, 38, 46, 54, 62};
    // For each map the body gets a block, then its lists, then, if records have room for it, a
    // second block; the record holds the file offsets of the blocks.
    Bytes_t records;
    for (const MdrMapRnums_t& map : maps)
    {
        Bytes_t lists;
        Bytes_t block(70, 0);
        const auto put32 = [&block](std::uint32_t at, std::uint32_t value)
        {
            for (unsigned i = 0; i < 4; ++i)
                block[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
        };
        for (unsigned kind = 0; kind < 9; ++kind)
        {
            // For now the offset counts from the start of the lists. With two 3-byte numbers of
            // kind 0, the list of kind 1 starts at 6.
            put32(kListAt[kind], static_cast<std::uint32_t>(lists.size()));
            if (kind != 1)
                put32(kListAt[kind] + 4, static_cast<std::uint32_t>(map.lists[kind].size()));
            for (const std::uint32_t n : map.lists[kind])
            {
                const Bytes_t le = MdrLe(n, widths[kind]);
                lists.insert(lists.end(), le.begin(), le.end());
            }
        }
        // The lists follow the block: their offsets count from its start.
        const std::uint32_t length = std::max<std::uint16_t>(block_length, 2);
        // Rebases the offsets once the block's length is known: with a length of 70, list offset 6
        // becomes 76.
        for (unsigned kind = 0; kind < 9; ++kind)
            put32(kListAt[kind], length + (block[kListAt[kind]] | block[kListAt[kind] + 1] << 8 |
                                           block[kListAt[kind] + 2] << 16 |
                                           std::uint32_t{block[kListAt[kind] + 3]} << 24));
        block[0] = static_cast<std::uint8_t>(block_length);
        block[1] = static_cast<std::uint8_t>(block_length >> 8);
        // Cut only now, as the writes above reach up to byte 69 whatever block_length is. A length
        // above 70 is filled with zeros.
        block.resize(length);
        const std::uint32_t block_at = HeaderBlock() + Append(block);
        // This must directly follow the block's Append, since the list offsets assume that nothing
        // lies between them.
        Append(lists);
        // The second block is 10 bytes: its length, the offset of its list (also 10, as the list
        // follows at once) and the count.
        Bytes_t second = MdrLe(10, 2);
        const Bytes_t second_lists = [&]
        {
            Bytes_t out;
            for (const std::uint32_t n : map.second_cntry)
            {
                const Bytes_t le = MdrLe(n, widths[7]);
                out.insert(out.end(), le.begin(), le.end());
            }
            return out;
        }();
        const Bytes_t fields =
            Concat({MdrLe(10, 4), MdrLe(static_cast<std::uint32_t>(map.second_cntry.size()), 4)});
        second.insert(second.end(), fields.begin(), fields.end());
        second.insert(second.end(), second_lists.begin(), second_lists.end());
        // Records under 12 bytes have no field for the second block, so it is not appended at all.
        const std::uint32_t second_at = rec_size >= 12 ? HeaderBlock() + Append(second) : 0;
        Bytes_t record = Concat({MdrLe(map.id, 4), MdrLe(block_at, 4)});
        if (rec_size >= 12)
        {
            const Bytes_t le = MdrLe(second_at, 4);
            record.insert(record.end(), le.begin(), le.end());
        }
        record.resize(rec_size, 0);
        records.insert(records.end(), record.begin(), record.end());
    }
    PutTable(29, records, rec_size, flags);
}

// The number of header bytes in the file, and so where the body begins: a length of 5 gives 14,
// and 1000 gives 804. It depends on mLength alone, which lets methods compute file offsets before
// the body is complete.
std::uint32_t MdrWriter_t::HeaderBlock() const
{
    return std::clamp<std::uint32_t>(mLength, 14, gcMdrWriterHeaderMax);
}

Bytes_t MdrWriter_t::Bytes() const
{
    // Works on a copy, so the writer can be extended and asked for its bytes again.
    Bytes_t header = mHeader;
    const std::uint32_t base = HeaderBlock();
    for (const auto& [at, place] : mPositions)
    {
        const std::uint32_t value = base + place;
        for (unsigned i = 0; i < 4; ++i)
            header[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
    // Fields past the header block are dropped here, whatever was put into them.
    Bytes_t file(header.begin(), header.begin() + base);
    file.insert(file.end(), mBody.begin(), mBody.end());
    return file;
}

std::uint32_t MdrStrings_t::Add(const std::string& text)
{
    const auto offset = static_cast<std::uint32_t>(mBytes.size());
    mBytes.insert(mBytes.end(), text.begin(), text.end());
    mBytes.push_back(0);
    return offset;
}

// Each string is encoded by itself, so its offset is a whole number of bytes. The offsets are
// added to what the vector already holds, and the pointer must not be null.
Bytes_t MdrHuffStrings(const HuffmanCode_t& code, const std::vector<std::string>& texts,
                       std::vector<std::uint32_t>* offsets)
{
    Bytes_t table;
    for (const std::string& text : texts)
    {
        offsets->push_back(static_cast<std::uint32_t>(table.size()));
        std::vector<std::uint32_t> symbols(text.begin(), text.end());
        // Where char is signed, a byte such as 0xE9 widens to 0xFFFFFFE9; the mask brings back the
        // symbol 0xE9.
        for (std::uint32_t& s : symbols)
            s &= 0xFF;
        symbols.push_back(0);
        const Bytes_t coded = code.Encode(symbols);
        table.insert(table.end(), coded.begin(), coded.end());
    }
    return table;
}

// The format word packs the sizes, each less its minimum. 0x0322 means numbers of 2 bytes, entries
// of 6 and keys of 4, so "abc" with number 5 becomes 61 62 63 00 05 00.
Bytes_t MdrAccelTable(std::uint16_t format,
                      const std::vector<std::pair<std::string, std::uint32_t>>& entries)
{
    const unsigned width = (format >> 1 & 3) + 1;
    const unsigned size = (format >> 3 & 0x1F) + 2;
    const unsigned key = (format >> 8 & 0xF) + 1;
    Bytes_t table = Le16(format);
    for (const auto& [text, rnum] : entries)
    {
        Bytes_t entry(size, 0);
        // Text longer than the key is cut, and a shorter one leaves zeros behind it.
        std::copy_n(text.begin(), std::min<std::size_t>(text.size(), key), entry.begin());
        const Bytes_t number = MdrLe(rnum, width);
        // This copy is not bounded by the entry, so the format must satisfy key + width <= size.
        std::copy(number.begin(), number.end(), entry.begin() + key);
        table.insert(table.end(), entry.begin(), entry.end());
    }
    return table;
}

MdrOpened_t::MdrOpened_t(std::map<std::string, mdbw::Bytes_t> files, std::uint32_t page_size)
    : mHost(std::move(files), false, page_size), mWa(std::make_unique<MDB_mdr_work_area_type>())
{
    MDB_init_mdr_work_area(mWa.get());
}

MdrOpened_t::~MdrOpened_t()
{
    // Runs before the members are destroyed, so the host and the huffman buffer still exist during
    // the close.
    MDB_mdr_close(mWa.get());
}

int MdrOpened_t::Open(const char* base, const char* srt)
{
    int status = MDB_mdr_open(mWa.get(), base, srt, mHost.Handle());
    if (status != 0)
        return status;
    const MDB_mdr_tbl_type& t = mWa->huff_tbl;
    // The size comes from the table entry in the work area, so this has to wait until MDB_mdr_open
    // has succeeded. The cast makes the product a size_t.
    mHuffman.assign(static_cast<std::size_t>(t.count) * t.rec_size, 0);
    // The work area only borrows the buffer, which is why it is a member and not a local.
    mWa->huff_buffer = mHuffman.empty() ? nullptr : mHuffman.data();
    return MDB_mdr_init_huff_tbl(mWa.get());
}

// One opened member map with the host that serves its files. The host is declared first, so it is
// built before the work area and outlives it.
struct MdrMembers_t::Member_t
{
    explicit Member_t(const Tile_t& tile)
        : host(tile.SeparateFiles("MEMBER01"), false),
          wa(static_cast<MDB_work_area_tag_type*>(::operator new(sizeof(MDB_work_area_tag_type))))
    {
        MDB_create_work_area(wa);
    }
    ~Member_t()
    {
        // A member whose open failed is destroyed too, so MDB_close is called only when a TRE file
        // is set.
        if (wa->tre.tre_file)
            MDB_close(wa);
        MDB_destroy_work_area(wa);
        ::operator delete(wa);
    }
    TileHost_t host;
    MDB_work_area_tag_type* wa;
};

// The hook functions. As a nested type it can reach the private members of MdrMembers_t, and
// static functions fit the hook pointers.
struct MdrMembers_t::Access_t
{
    static int Load(MDB_mdr_work_area_type* work_area, std::uint32_t map_rnum)
    {
        MdrMembers_t* m = gMdrMembersActive;
        if (!m || !work_area)
            return 1;
        // Counted before the lookup, so loads that fail for an unknown map or a failed open count
        // as well.
        ++m->mLoads;
        auto open = m->mOpen.find(map_rnum);
        if (open == m->mOpen.end())
        {
            const auto tile = m->mTiles.find(map_rnum);
            if (tile == m->mTiles.end())
                return 1;
            auto member = std::make_unique<Member_t>(tile->second);
            // On failure the member is destroyed on return and not stored, so a later load of the
            // same map tries again.
            if (MDB_open(member->wa, "MEMBER01", nullptr, member->host.Handle()) != 0)
                return 1;
            open = m->mOpen.emplace(map_rnum, std::move(member)).first;
        }
        // The map is lent, not handed over: mOpen keeps ownership, and loading it again gives the
        // same work area.
        work_area->map_wa = open->second->wa;
        return 0;
    }
    static int Release(MDB_mdr_work_area_type* work_area)
    {
        if (gMdrMembersActive)
            ++gMdrMembersActive->mReleases;
        // Only the loan ends here; the map stays open for the next load.
        if (work_area)
            work_area->map_wa = nullptr;
        return 0;
    }
};

MdrMembers_t::MdrMembers_t(std::map<std::uint32_t, Tile_t> tiles)
    : mTiles(std::move(tiles)), mSaved(MDB_get_host_hooks())
{
    // Starts from a copy of the current hooks, so all but the two replaced here stay as they were.
    MDB_host_hooks_type hooks = mSaved;
    hooks.mdr_load_usr_data = Access_t::Load;
    hooks.mdr_rel_usr_data = Access_t::Release;
    MDB_set_host_hooks(&hooks);
    gMdrMembersActive = this;
}

// The open members are destroyed after this body, so their MDB_close calls run with the saved
// hooks back in place.
MdrMembers_t::~MdrMembers_t()
{
    gMdrMembersActive = nullptr;
    MDB_set_host_hooks(&mSaved);
}
} // namespace mdbw
