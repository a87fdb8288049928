/*
 * Encodes record parts and assembles a whole TYP file in memory from records collected as bytes.
 * The assembly sorts each kind by key into a data block and a matching index, appends the blocks
 * after the room left for the header, and notes their positions in a separate header buffer that
 * is copied in last. Apart from this, a hook object swaps the host's plain-file opener for as long
 * as it lives.
 */
#include "mapwriter/mdbw_Typ.h"

#include "UNT/MDB/core/mdb_Hooks.h"

#include <algorithm>
#include <cstring>
#include <map>

namespace mdbw
{
namespace
{
void TypPutLe(Bytes_t& bytes, std::uint32_t at, std::uint32_t value, std::uint32_t width)
{
    for (std::uint32_t i = 0; i < width; ++i)
        bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

void TypAppendLe(Bytes_t& bytes, std::uint32_t value, std::uint32_t width)
{
    for (std::uint32_t i = 0; i < width; ++i)
        bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// Whole bytes of the bit length of a section size (at least one bit).
std::uint32_t TypOffsetWidth(std::uint64_t size)
{
    // 255 fits in 8 bits and gives 1 byte, 256 needs 9 bits and gives 2; an empty section still
    // gives 1.
    std::uint32_t bits = 1;
    while ((size >> bits) != 0)
        ++bits;
    return (bits + 7) / 8;
}

// One kind's data block and index; recordSize is the byte length of a single index entry, which
// the header stores beside the index.
struct TypSection_t
{
    Bytes_t data;
    Bytes_t index;
    std::uint32_t recordSize = 0;
};

// Data records in key order and their index (key width bytes, then the offset).
template <typename Key_t>
TypSection_t TypBuildSection(std::vector<std::pair<Key_t, Bytes_t>> records,
                             std::uint32_t key_width)
{
    // The list is a copy, so the caller's order stays as it was. The sort is not stable: records
    // with equal keys may come out in either order.
    std::sort(records.begin(), records.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    TypSection_t section;
    std::vector<std::uint32_t> offsets;
    for (const auto& [key, record] : records)
    {
        offsets.push_back(static_cast<std::uint32_t>(section.data.size()));
        section.data.insert(section.data.end(), record.begin(), record.end());
    }
    // The width follows the size of all the data, so every offset fits. Records of 300 and 10
    // bytes with 2-byte keys give width 2, entries of 4 bytes and offsets 0 and 300.
    const std::uint32_t offsetWidth = TypOffsetWidth(section.data.size());
    section.recordSize = key_width + offsetWidth;
    for (std::size_t i = 0; i < records.size(); ++i)
    {
        TypAppendLe(section.index, static_cast<std::uint32_t>(records[i].first), key_width);
        TypAppendLe(section.index, offsets[i], offsetWidth);
    }
    return section;
}

int TypPlainOpen(MDB_user_hndl_type_struct* host, MDB_file_hndl_type* file, const char* name)
{
    // Once a "/" is ruled out, a ".." component can only be the whole name, so "a..b" still
    // reaches the opener.
    if (!name || std::strchr(name, '/') || std::strcmp(name, "..") == 0)
        return 1;
    return mdb_fopen(host, file, name);
}
} // namespace

Bytes_t operator+(Bytes_t left, const Bytes_t& right)
{
    left.insert(left.end(), right.begin(), right.end());
    return left;
}

// The lowest set bit tells the length: bit 0 for one byte, bit 1 for two, bit 2 for three, none of
// them for four. 300 becomes 300 * 4 + 2 = 0x4B2, stored as B2 04. The four-byte form has room for
// 29 bits of value.
Bytes_t TypVarSize(std::uint32_t value)
{
    Bytes_t bytes;
    if (value < 0x80)
        TypAppendLe(bytes, value << 1 | 1, 1);
    else if (value < 0x4000)
        TypAppendLe(bytes, value << 2 | 2, 2);
    else if (value < 0x200000)
        TypAppendLe(bytes, value << 3 | 4, 3);
    else
        TypAppendLe(bytes, value << 3, 4);
    return bytes;
}

Bytes_t TypColour(std::uint32_t colour)
{
    Bytes_t bytes;
    TypAppendLe(bytes, colour, 3);
    return bytes;
}

// The size in front counts the language bytes, texts and terminators but not itself; an empty list
// gives the single byte 1.
Bytes_t TypLabelBlock(const std::vector<TypLabel_t>& labels)
{
    Bytes_t body;
    for (const auto& label : labels)
    {
        body.push_back(label.language);
        body.insert(body.end(), label.text.begin(), label.text.end());
        body.push_back(0);
    }
    return TypVarSize(static_cast<std::uint32_t>(body.size())) + body;
}

// Values may straddle bytes, and the last byte is filled up with zero bits. 1, 2, 3 at 2 bits each
// give 1 + 2 * 4 + 3 * 16 = 0x39.
Bytes_t TypPack(const std::vector<std::uint32_t>& values, std::uint32_t bits)
{
    Bytes_t bytes((values.size() * bits + 7) / 8, 0);
    std::uint64_t at = 0;
    for (const std::uint32_t value : values)
        for (std::uint32_t i = 0; i < bits; ++i, ++at)
            if (((value >> i) & 1) != 0)
                bytes[at / 8] = static_cast<std::uint8_t>(bytes[at / 8] | (1u << (at % 8)));
    return bytes;
}

Bytes_t TypFile_t::Bytes() const
{
    const TypSection_t points = TypBuildSection(mPoints, 2);
    const TypSection_t lines = TypBuildSection(mLines, 2);
    const TypSection_t areas = TypBuildSection(mAreas, 2);
    const TypSection_t extLines = TypBuildSection(mExtLines, 4);

    // Brand records, then their index keyed in whole bytes of the brand id bits.
    std::vector<std::pair<std::uint32_t, Bytes_t>> brandRecords;
    for (const auto& [id, images] : mBrands)
    {
        // The image count has one byte, so just its low 8 bits are kept.
        Bytes_t record{static_cast<std::uint8_t>(images.size())};
        for (const auto& image : images)
            record = record + TypVarSize(static_cast<std::uint32_t>(image.size())) + image;
        brandRecords.emplace_back(id, record);
    }
    const TypSection_t brands = TypBuildSection(brandRecords, (brandIdBits + 7u) / 8u);

    // Labels: texts, the name table (label offset, brand id) by text, the id table (brand id,
    // label offset, language byte) by id; four-byte fields.
    Bytes_t labelTexts;
    // Pairs each text's offset with its label's index, so that both sorted tables can still look
    // up the brand id and language.
    std::vector<std::pair<std::uint32_t, std::size_t>> offsets;
    for (std::size_t i = 0; i < mLabels.size(); ++i)
    {
        offsets.emplace_back(static_cast<std::uint32_t>(labelTexts.size()), i);
        labelTexts.insert(labelTexts.end(), mLabels[i].text.begin(), mLabels[i].text.end());
        labelTexts.push_back(0);
    }
    auto byName = offsets;
    // Stable, so labels with equal texts keep the order they were added in; the id sort below does
    // the same for equal ids.
    std::stable_sort(byName.begin(), byName.end(),
                     [&](const auto& a, const auto& b)
                     { return mLabels[a.second].text < mLabels[b.second].text; });
    auto byId = offsets;
    std::stable_sort(byId.begin(), byId.end(),
                     [&](const auto& a, const auto& b)
                     { return mLabels[a.second].brandId < mLabels[b.second].brandId; });
    Bytes_t nameTable;
    for (const auto& [offset, i] : byName)
    {
        TypAppendLe(nameTable, offset, 4);
        TypAppendLe(nameTable, mLabels[i].brandId, 4);
    }
    Bytes_t idTable;
    for (const auto& [offset, i] : byId)
    {
        TypAppendLe(idTable, mLabels[i].brandId, 4);
        TypAppendLe(idTable, offset, 4);
        // The default mark takes bit 7, which leaves 7 bits for the language.
        idTable.push_back(static_cast<std::uint8_t>((mLabels[i].language & 0x7F) |
                                                    (mLabels[i].isDefault ? 0x80 : 0)));
    }

    // Kept in the order added, since the separators between levels work by position.
    Bytes_t order;
    for (const auto& [type, mask] : mOrder)
    {
        order.push_back(type);
        TypAppendLe(order, mask, 4);
    }

    Bytes_t file(headerLength, 0);
    // Always full size, so every put stays in bounds even when headerLength is shorter.
    Bytes_t header(174, 0);
    // Appends a section and returns where it starts; the order of these calls is the order of
    // sections in the file.
    const auto place = [&](const Bytes_t& section)
    {
        const auto at = static_cast<std::uint32_t>(file.size());
        file.insert(file.end(), section.begin(), section.end());
        return at;
    };
    const auto put = [&](std::uint32_t at, std::uint32_t value, std::uint32_t width)
    { TypPutLe(header, at, value, width); };
    const auto putIndex = [&](std::uint32_t at, const TypSection_t& section)
    {
        put(at, place(section.index), 4);
        put(at + 4, section.recordSize, 2);
        put(at + 6, static_cast<std::uint32_t>(section.index.size()), 4);
    };
    put(0, headerLength, 2);
    std::memcpy(header.data() + 2, "ORVELT TYP", 10);
    put(12, 1, 2);
    put(21, codePage, 2);
    put(23, place(points.data), 4);
    put(27, static_cast<std::uint32_t>(points.data.size()), 4);
    put(31, place(lines.data), 4);
    put(35, static_cast<std::uint32_t>(lines.data.size()), 4);
    put(39, place(areas.data), 4);
    put(43, static_cast<std::uint32_t>(areas.data.size()), 4);
    putIndex(51, points);
    putIndex(61, lines);
    putIndex(71, areas);
    put(81, place(order), 4);
    put(85, 5, 2);
    put(87, static_cast<std::uint32_t>(order.size()), 4);
    putIndex(91, brands);
    put(101, brandIdBits, 1);
    put(102, place(brands.data), 4);
    put(106, static_cast<std::uint32_t>(brands.data.size()), 4);
    put(110, labelFlags, 4);
    put(114, place(labelTexts), 4);
    put(118, static_cast<std::uint32_t>(labelTexts.size()), 4);
    // The row size of the name table, 4 + 4 bytes; the id table's is 9 with its language byte.
    // Both must change with the rows built above.
    put(122, 8, 4);
    put(126, 4 | 4 << 3, 4);
    put(130, place(nameTable), 4);
    put(134, static_cast<std::uint32_t>(nameTable.size()), 4);
    put(138, 9, 4);
    put(142, 4 | 4 << 3 | 1 << 6, 4);
    // Placed once; the flag picks which header fields point to it, and the other pair stays 0.
    const std::uint32_t idAt = place(idTable);
    put(olderIdTable ? 156 : 146, idAt, 4);
    put(olderIdTable ? 160 : 150, static_cast<std::uint32_t>(idTable.size()), 4);
    putIndex(164, extLines);
    // A shorter header loses the fields past its end; a longer one keeps zeros after byte 174.
    std::copy(header.begin(), header.begin() + std::min<std::size_t>(headerLength, 174),
              file.begin());
    return file;
}

// The old opener is saved before the table changes. Nested objects must end in reverse order, or
// an opener already replaced is put back.
TypFileHook_t::TypFileHook_t() : mReplaced(MDB_get_host_hooks().standard_fopen)
{
    MDB_host_hooks_type hooks = MDB_get_host_hooks();
    hooks.standard_fopen = TypPlainOpen;
    MDB_set_host_hooks(&hooks);
}

TypFileHook_t::~TypFileHook_t()
{
    // Reads the table afresh, so that just the opener is reset and the other hooks stay as they
    // are now.
    MDB_host_hooks_type hooks = MDB_get_host_hooks();
    hooks.standard_fopen = mReplaced;
    MDB_set_host_hooks(&hooks);
}
} // namespace mdbw
