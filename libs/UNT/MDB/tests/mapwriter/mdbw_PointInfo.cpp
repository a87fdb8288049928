/*
 * Encodes point-information and phone data for the LBL subfile. The field encoders yield byte
 * strings that PinfoRecord joins behind a label id and an optional mask; PutPinfoTable then packs
 * finished records and hands back the indexes by which points refer to them. The phone functions
 * fill separate tables with records of fixed width.
 */
#include "mapwriter/mdbw_PointInfo.h"

#include "mapwriter/mdbw_Huffman.h"
#include "mapwriter/mdbw_Label.h"

#include <cstring>

namespace mdbw
{
Bytes_t BcdPlus(const std::string& text)
{
    static const std::string chars = "0123456789-?";
    std::string t = text;
    if (t.size() % 2 != 0)
        t.push_back('-');
    // At least two pairs are kept so that the first and the last byte differ, even for an empty
    // text, which becomes "----".
    if (t.size() < 4)
        t.resize(4, '-');
    Bytes_t bytes;
    // A pair of digits or dashes is a base-11 number of at most 10 * 11 + 10 = 120, which leaves
    // bit 7 free for the end marks. "123" becomes "123-", the values 13 and 43, and finally 0x8D
    // 0xAB.
    for (std::size_t i = 0; i < t.size(); i += 2)
        bytes.push_back(static_cast<std::uint8_t>(chars.find(t[i]) * 11 + chars.find(t[i + 1])));
    bytes.front() |= 0x80;
    bytes.back() |= 0x80;
    return bytes;
}

// Masking the first byte keeps its bit 7 clear, whereas a BcdPlus text sets it. Label 0x123456
// gives 0x12 0x56 0x34.
Bytes_t BcdPlusLabel(std::uint32_t label)
{
    return {static_cast<std::uint8_t>(label >> 16 & 0x3F), static_cast<std::uint8_t>(label),
            static_cast<std::uint8_t>(label >> 8)};
}

// The width may be at most 4, since a wider shift is undefined for a 32-bit value. Higher bytes
// that do not fit are dropped.
Bytes_t LeN(std::uint32_t value, unsigned width)
{
    Bytes_t bytes;
    for (unsigned i = 0; i < width; ++i)
        bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    return bytes;
}

Bytes_t PinfoLocalMask(std::uint32_t mask, unsigned fields)
{
    Bytes_t bytes;
    // The first test yields one byte even for zero fields. Eight fields take two bytes: mask 0x81
    // becomes 0x01 0x81, where the second byte holds field 7 and the end mark.
    for (unsigned done = 0; done == 0 || done < fields; done += 7)
        bytes.push_back(static_cast<std::uint8_t>(mask >> done & 0x7F));
    bytes.back() |= 0x80;
    return bytes;
}

Bytes_t PinfoRecord(std::uint32_t label, const Bytes_t& local_mask,
                    const std::vector<Bytes_t>& fields)
{
    // The id is limited to 22 bits, so a stray high bit in the label cannot pass for the mask
    // flag.
    Bytes_t record = LeN((label & 0x3FFFFF) | (local_mask.empty() ? 0 : 0x800000), 3);
    record.insert(record.end(), local_mask.begin(), local_mask.end());
    for (const Bytes_t& field : fields)
        record.insert(record.end(), field.begin(), field.end());
    return record;
}

std::vector<std::uint32_t> PutPinfoTable(Subfile_t& lbl, const std::vector<Bytes_t>& records,
                                         std::uint8_t shift, std::uint32_t flags)
{
    Bytes_t table;
    std::vector<std::uint32_t> indexes;
    const std::size_t unit = std::size_t{1} << shift;
    for (const Bytes_t& record : records)
    {
        // The table size is a multiple of the unit here, so the shift loses nothing. With shift 2,
        // a first record of 5 bytes is padded to 8 and the second gets index 2.
        indexes.push_back(static_cast<std::uint32_t>(table.size() >> shift));
        table.insert(table.end(), record.begin(), record.end());
        table.resize((table.size() + unit - 1) / unit * unit, 0);
    }
    lbl.PutPosition(87, lbl.Append(table));
    lbl.Put32(91, static_cast<std::uint32_t>(table.size()));
    lbl.Put8(95, shift);
    lbl.Put32(96, flags);
    return indexes;
}

void PutPhoneTables(Subfile_t& lbl, const std::vector<PhoneArea_t>& areas, unsigned p, unsigned n,
                    const std::vector<std::string>& numbers, unsigned d)
{
    Bytes_t area_records;
    for (const PhoneArea_t& area : areas)
    {
        // Shorter prefixes are filled with zero bytes and longer ones cut, which keeps the records
        // at p + n bytes.
        Bytes_t prefix(p, 0);
        std::memcpy(prefix.data(), area.prefix.data(),
                    std::min<std::size_t>(p, area.prefix.size()));
        area_records.insert(area_records.end(), prefix.begin(), prefix.end());
        const Bytes_t base = LeN(area.base, n);
        area_records.insert(area_records.end(), base.begin(), base.end());
    }
    // The flags hold p in bits 0-2 and n above them, so p must stay below 8: p = 3 and n = 2 give
    // 19.
    PutLblTable(lbl, 306, area_records, static_cast<std::uint16_t>(p + n), p | n << 3);
    Bytes_t number_records;
    for (const std::string& number : numbers)
    {
        Bytes_t digits(d, 0);
        std::memcpy(digits.data(), number.data(), std::min<std::size_t>(d, number.size()));
        number_records.insert(number_records.end(), digits.begin(), digits.end());
    }
    PutLblTable(lbl, 320, number_records, static_cast<std::uint16_t>(d), d);
}
void PutPhoneFormats(Subfile_t& lbl, const std::vector<std::uint32_t>& patterns,
                     std::uint32_t flags)
{
    Bytes_t records;
    for (std::uint32_t pattern : patterns)
    {
        const Bytes_t record = LeN(pattern, 4);
        records.insert(records.end(), record.begin(), record.end());
    }
    PutLblTable(lbl, 458, records, 4, flags);
}

Bytes_t EpntRecord(std::uint8_t lead, const Bytes_t& label, const Bytes_t& fields)
{
    Bytes_t record = {lead};
    // The length covers the label and the fields, not the lead byte or the length itself.
    const Bytes_t length = VarSize(static_cast<std::uint32_t>(label.size() + fields.size()));
    record.insert(record.end(), length.begin(), length.end());
    record.insert(record.end(), label.begin(), label.end());
    record.insert(record.end(), fields.begin(), fields.end());
    return record;
}
} // namespace mdbw
