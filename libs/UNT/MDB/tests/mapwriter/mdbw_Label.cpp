/*
 * Encodes label text in 6, 7 or 8 bits per character or with a Huffman code, and writes label data
 * and its tables into a subfile. Encoded labels go into a LabelArea_t, whose Add returns the id
 * that tables refer to. PutLabelArea writes the area as it stands at the call, so all labels must
 * be added before it. The table writers append their records and then store position, size and
 * layout at fixed header offsets.
 */
#include "mapwriter/mdbw_Label.h"

#include <algorithm>
#include <map>
#include <queue>
#include <stdexcept>

namespace mdbw
{
namespace
{
// Gives one code for space, capitals, digits and a few control bytes, and two for the rest, the
// first being 27 or 28 to select another set: 'A' is 1, 'a' is 27, 1 and '!' is 28, 1. Codes 27
// and 28 are therefore not given out alone. Characters outside the sets throw.
void LabelAppendCodes(std::vector<std::uint8_t>& codes, char c)
{
    // Unsigned, because where char is signed the byte 0xB0 would be negative and miss its
    // comparison below.
    const auto b = static_cast<std::uint8_t>(c);
    const auto put = [&](std::initializer_list<int> list)
    {
        for (int v : list)
            codes.push_back(static_cast<std::uint8_t>(v));
    };
    if (b == ' ')
        put({0});
    else if (b >= 'A' && b <= 'Z')
        put({b - 'A' + 1});
    else if (b >= '0' && b <= '9')
        put({b - '0' + 32});
    else if (b >= 0x01 && b <= 0x06)
        put({b - 0x01 + 42});
    else if (b >= 0x1D && b <= 0x1F)
        put({b - 0x1D + 29});
    else if (b >= 'a' && b <= 'z')
        put({27, b - 'a' + 1});
    else if (b == '`')
        put({27, 0});
    else if (b >= '{' && b <= '~')
        put({27, b - '{' + 27});
    else if (b == 0x1B || b == 0x1C)
        put({27, b - 0x1B + 43});
    else if (b == '@')
        put({28, 0});
    else if (b >= '!' && b <= '/')
        put({28, b - '!' + 1});
    else if (b >= ':' && b <= '?')
        put({28, b - ':' + 26});
    else if (b == 0xB0)
        put({28, 32});
    else if (b >= '[' && b <= '_')
        put({28, b - '[' + 43});
    else
        throw std::invalid_argument("no 6-bit code for the character");
}
} // namespace

Bytes_t SixBitPack(const std::vector<std::uint8_t>& codes)
{
    Bytes_t bytes;
    std::uint32_t pending = 0;
    unsigned bits = 0;
    for (std::uint8_t code : codes)
    {
        pending = pending << 6 | (code & 0x3Fu);
        bits += 6;
        while (bits >= 8)
        {
            bits -= 8;
            bytes.push_back(static_cast<std::uint8_t>(pending >> bits));
        }
    }
    // Left-over bits are moved to the top of a last byte and the free low bits set to ones: codes
    // 1 and 2 make 12 bits and give 0x04, 0x2F.
    if (bits != 0)
        bytes.push_back(
            static_cast<std::uint8_t>(pending << (8 - bits) | ((1u << (8 - bits)) - 1)));
    return bytes;
}

Bytes_t SixBitLabel(const std::string& text)
{
    // Codes take 6 bits, so the free bits of the last byte are 2, 4 or 6 unless the number of
    // codes is a multiple of 4. Four codes fill three bytes exactly and need the extra 63, making
    // four bytes; empty text becomes the single byte 0xFF.
    std::vector<std::uint8_t> codes;
    for (char c : text)
        LabelAppendCodes(codes, c);
    // The padding ones end the label when they are at least two bits; else an end code.
    if (codes.size() * 6 % 8 == 0)
        codes.push_back(63);
    return SixBitPack(codes);
}

Bytes_t SevenBitLabel(const std::string& text)
{
    Bytes_t bytes;
    for (char c : text)
        bytes.push_back(static_cast<std::uint8_t>(c & 0x7F));
    // The top bit marks the last character, so there is no end byte; empty text gives no bytes at
    // all.
    if (!bytes.empty())
        bytes.back() |= 0x80;
    return bytes;
}

Bytes_t EightBitLabel(const std::string& text, const std::vector<LabelMarker_t>& markers)
{
    Bytes_t bytes(text.begin(), text.end());
    for (const LabelMarker_t& m : markers)
    {
        bytes.push_back(0x07);
        bytes.push_back(m.kind);
        // The size byte is written just for kinds whose top two bits are 0. The data itself
        // follows the text's closing 0, in marker order.
        if ((m.kind >> 6) == 0)
            bytes.push_back(static_cast<std::uint8_t>(m.data.size()));
    }
    bytes.push_back(0);
    for (const LabelMarker_t& m : markers)
        bytes.insert(bytes.end(), m.data.begin(), m.data.end());
    return bytes;
}

HuffmanSpec_t LabelHuffmanSpec(const std::vector<std::string>& texts)
{
    std::map<std::uint8_t, std::uint64_t> counts;
    for (const std::string& text : texts)
    {
        for (char c : text)
            ++counts[static_cast<std::uint8_t>(c)];
        // Each text is ended by a 0 symbol, so 0 needs a code too, weighted by the number of
        // texts.
        ++counts[0];
    }
    HuffmanSpec_t spec;
    // A lone symbol, as when every text is empty, would never be merged and so would get no
    // length; it is given 1 bit.
    if (counts.size() == 1)
    {
        spec.codes = {{counts.begin()->first, 1}};
        return spec;
    }
    // A huffman tree by repeated merging of the two rarest nodes; leaves keep their depth.
    struct Node_t
    {
        std::uint64_t weight;
        std::vector<std::uint8_t> symbols;
    };
    // The queue puts its largest element on top, so the reversed comparison brings out the
    // lightest node.
    const auto heavier = [](const Node_t& a, const Node_t& b) { return a.weight > b.weight; };
    std::priority_queue<Node_t, std::vector<Node_t>, decltype(heavier)> queue(heavier);
    std::map<std::uint8_t, std::uint8_t> depth;
    for (const auto& [symbol, count] : counts)
        queue.push({count, {symbol}});
    while (queue.size() > 1)
    {
        Node_t a = queue.top();
        queue.pop();
        Node_t b = queue.top();
        queue.pop();
        // Each merge puts the symbols of both nodes one level deeper. For the text "AAB", B and
        // the end symbol merge first and end at 2 bits, and A gets 1.
        for (std::uint8_t s : a.symbols)
            ++depth[s];
        for (std::uint8_t s : b.symbols)
            ++depth[s];
        a.symbols.insert(a.symbols.end(), b.symbols.begin(), b.symbols.end());
        queue.push({a.weight + b.weight, a.symbols});
    }
    const bool too_long =
        std::any_of(depth.begin(), depth.end(), [](const auto& d) { return d.second > 24; });
    for (const auto& [symbol, length] : depth)
        if (!too_long)
            spec.codes.emplace_back(symbol, length);
    // Codes too long for the table: every byte 8 bits.
    for (unsigned s = 0; too_long && s < 256; ++s)
        spec.codes.emplace_back(s, 8);
    return spec;
}

Bytes_t HuffmanLabel(const HuffmanCode_t& code, const std::string& text)
{
    std::vector<std::uint32_t> symbols;
    for (char c : text)
        symbols.push_back(static_cast<std::uint8_t>(c));
    // The code must hold symbol 0 and each byte of the text; a spec from LabelHuffmanSpec does so
    // for the texts it was built from.
    symbols.push_back(0);
    return code.Encode(symbols);
}

// The area starts with one unit of zeros, so id 0 never belongs to an added label.
LabelArea_t::LabelArea_t(std::uint8_t shift) : mShift(shift), mData(1u << shift, 0) {}

std::uint32_t LabelArea_t::Add(const Bytes_t& encoded)
{
    const std::size_t unit = std::size_t{1} << mShift;
    // Ids count units of 2^shift bytes, so each label must start on a unit. With shift 2, a first
    // label of 5 bytes gets id 1 and ends at 9; the next starts at 12 and gets id 3.
    mData.resize((mData.size() + unit - 1) / unit * unit, 0);
    const auto id = static_cast<std::uint32_t>(mData.size() >> mShift);
    mData.insert(mData.end(), encoded.begin(), encoded.end());
    return id;
}

void PutLabelArea(Subfile_t& lbl, const LabelArea_t& area, std::uint8_t encoding)
{
    lbl.PutPosition(21, lbl.Append(area.Data()));
    lbl.Put32(25, static_cast<std::uint32_t>(area.Data().size()));
    lbl.Put8(29, area.Shift());
    lbl.Put8(30, encoding);
}

// Fills a 14-byte descriptor: position at 0, size in bytes at 4, record size at 8 and flags at 10.
// The phonetic table's, at 278, thus ends where the token table's begins, at 292.
void PutLblTable(Subfile_t& lbl, std::uint32_t at, const Bytes_t& records, std::uint16_t rec_size,
                 std::uint32_t flags)
{
    lbl.PutPosition(at, lbl.Append(records));
    lbl.Put32(at + 4, static_cast<std::uint32_t>(records.size()));
    lbl.Put16(at + 8, rec_size);
    lbl.Put32(at + 10, flags);
}

void PutTokenTable(Subfile_t& lbl, const std::vector<std::uint32_t>& tokens, std::uint16_t rec_size)
{
    Bytes_t records;
    for (std::uint32_t token : tokens)
        for (unsigned i = 0; i < rec_size; ++i)
            records.push_back(i < 4 ? static_cast<std::uint8_t>(token >> (8 * i)) : 0);
    PutLblTable(lbl, 292, records, rec_size);
}

void PutPhoneticTable(Subfile_t& lbl, const std::vector<std::uint32_t>& entries,
                      std::uint32_t flags)
{
    Bytes_t records;
    for (std::uint32_t entry : entries)
        for (unsigned i = 0; i < 3; ++i)
            records.push_back(static_cast<std::uint8_t>(entry >> (8 * i)));
    PutLblTable(lbl, 278, records, 3, flags);
}

void PutPointInfo(Subfile_t& lbl, const std::vector<std::uint32_t>& labels, std::uint8_t shift)
{
    Bytes_t records;
    for (std::uint32_t label : labels)
    {
        // A record is 2^shift bytes but at least the 3 that the label takes: shift 2 gives the
        // label and one zero byte.
        Bytes_t record(std::max<std::size_t>(std::size_t{1} << shift, 3), 0);
        for (unsigned i = 0; i < 3; ++i)
            record[i] = static_cast<std::uint8_t>(label >> (8 * i));
        records.insert(records.end(), record.begin(), record.end());
    }
    lbl.PutPosition(87, lbl.Append(records));
    lbl.Put32(91, static_cast<std::uint32_t>(records.size()));
    lbl.Put8(95, shift);
}

Bytes_t PhoneticField(const Bytes_t& bytes)
{
    // The stored size counts the bytes after it, not the prefix itself.
    Bytes_t field = VarSize(static_cast<std::uint32_t>(bytes.size()));
    field.insert(field.end(), bytes.begin(), bytes.end());
    return field;
}
} // namespace mdbw
