/*
 * Builds postcode records bit by bit. MsbBits_t collects single bits and packs them into bytes at
 * the end, so fields may start anywhere in a byte. PostcodeRecord writes the entry count, index
 * and characters, then the first position and the deltas of later entries, and finally the
 * extended part if the flags ask for it; the small helpers encode the pieces. PutPostcodeFinder
 * attaches the resulting section to the LBL subfile.
 */
#include "mapwriter/mdbw_Postcode.h"

#include <cstdlib>

namespace mdbw
{
// Bits above the width are dropped, and a width of 0 adds nothing, which PostcodeVarSize relies on
// for one-byte lengths.
MsbBits_t& MsbBits_t::Put(std::uint64_t value, unsigned width)
{
    for (unsigned i = width; i > 0; --i)
        mBits.push_back((value >> (i - 1) & 1) != 0);
    return *this;
}

MsbBits_t& MsbBits_t::PutCode(const HuffmanCode_t& code, std::uint32_t symbol)
{
    std::uint32_t bits = 0;
    const Bytes_t bytes = code.Encode({symbol}, &bits);
    // Encode returns whole bytes, so the count it reports decides how many bits belong to the
    // code; the filler after them is left out.
    for (std::uint32_t i = 0; i < bits; ++i)
        mBits.push_back((bytes[i / 8] >> (7 - i % 8) & 1) != 0);
    return *this;
}

MsbBits_t& MsbBits_t::Pad()
{
    while (mBits.size() % 8 != 0)
        mBits.push_back(false);
    return *this;
}

Bytes_t MsbBits_t::Bytes() const
{
    Bytes_t bytes((mBits.size() + 7) / 8, 0);
    for (std::size_t i = 0; i < mBits.size(); ++i)
        if (mBits[i])
            bytes[i / 8] = static_cast<std::uint8_t>(bytes[i / 8] | 0x80 >> (i % 8));
    return bytes;
}

namespace
{
// A space is 0, 'A' to 'Z' are 1 to 26 and digits start at 0x20. Other characters are not checked
// for.
std::uint8_t PostcodeSixBit(char c)
{
    if (c == ' ')
        return 0;
    if (c >= 'A' && c <= 'Z')
        return static_cast<std::uint8_t>(c - 'A' + 1);
    return static_cast<std::uint8_t>(c - '0' + 0x20);
}

void PostcodeDelta(MsbBits_t& bits, const HuffmanCode_t& code, std::int32_t delta, unsigned mode)
{
    // The code carries the magnitude. A sign bit follows in mode 0 for non-zero deltas, so -3 is
    // the code of 3 and then a 1; in the other modes the sign comes from the mode bits.
    bits.PutCode(code, static_cast<std::uint32_t>(std::abs(delta)));
    if (mode == 0 && delta != 0)
        bits.Put(delta < 0 ? 1 : 0, 1);
}

void PostcodeMode(MsbBits_t& bits, unsigned mode)
{
    // Mode 0 is the single bit 0, mode 2 is 10 and mode 3 is 11.
    if (mode == 0)
        bits.Put(0, 1);
    else
        bits.Put(1, 1).Put(mode == 3 ? 1 : 0, 1);
}

// A var-size length: its first byte, then its further bytes as one number.
void PostcodeVarSize(MsbBits_t& bits, std::uint32_t value)
{
    const Bytes_t bytes = VarSize(value);
    bits.Put(bytes[0], 8);
    std::uint32_t rest = 0;
    // The further bytes are joined least significant first but written most significant first, so
    // a three-byte length appears as byte 0, byte 2, byte 1.
    for (std::size_t i = 1; i < bytes.size(); ++i)
        rest |= std::uint32_t{bytes[i]} << (8 * (i - 1));
    bits.Put(rest, 8 * static_cast<unsigned>(bytes.size() - 1));
}
} // namespace

Bytes_t PostcodeRecord(const HuffmanCode_t& code, const PostcodeRecord_t& r, std::uint32_t flags)
{
    MsbBits_t bits;
    // The count is stored less one, so a record needs at least one entry.
    bits.Put(r.flag ? 1 : 0, 1).PutCode(code, static_cast<std::uint32_t>(r.entries.size() - 1));
    bits.Put(r.index, r.index_width);
    for (const PostcodeEntry_t& e : r.entries)
        for (unsigned i = 0; i < r.chars; ++i)
            bits.Put(i < e.chars.size() ? PostcodeSixBit(e.chars[i]) : 0, 6);
    bits.Pad();
    bits.Put(static_cast<std::uint32_t>(r.lon) & 0xFFFFFF, 24)
        .Put(static_cast<std::uint32_t>(r.lat) & 0xFFFFFF, 24);
    PostcodeMode(bits, r.lon_mode);
    PostcodeMode(bits, r.lat_mode);
    for (std::size_t e = 1; e < r.entries.size(); ++e)
    {
        PostcodeDelta(bits, code, r.entries[e].dlon, r.lon_mode);
        PostcodeDelta(bits, code, r.entries[e].dlat, r.lat_mode);
    }
    bits.Pad();
    if ((flags & 0x100) == 0)
        return bits.Bytes();
    bits.Put(0xABCDEF, 24);
    for (const PostcodeEntry_t& e : r.entries)
    {
        const unsigned subs = 1 + e.extra_subs;
        // A 4-bit count holds at most 15 sub-entries, that is 14 extra ones.
        if (flags & 0x1000)
            bits.Put(subs, (flags & 0x2000) ? 8 : 4);
        // Built in its own stream because its length in bytes has to come before it. It is copied
        // in through Put, as a 4-bit count may leave the outer stream off a byte boundary.
        MsbBits_t first;
        if (flags & 0x200)
            first.Put(e.a, 22);
        if (flags & 0x400)
            first.Put(e.b, 22);
        if (flags & 0x800)
        {
            PostcodeDelta(first, code, e.clon, 0);
            PostcodeDelta(first, code, e.clat, 0);
        }
        first.Pad();
        const Bytes_t content = first.Bytes();
        PostcodeVarSize(bits, static_cast<std::uint32_t>(content.size()));
        for (std::uint8_t byte : content)
            bits.Put(byte, 8);
        for (unsigned s = 0; s < e.extra_subs; ++s)
            PostcodeVarSize(bits, 1), bits.Put(0x5A, 8);
    }
    return bits.Bytes();
}

void PutPostcodeFinder(Subfile_t& lbl, const Bytes_t& section, std::uint32_t flags)
{
    lbl.PutPosition(334, lbl.Append(section));
    lbl.Put32(338, static_cast<std::uint32_t>(section.size()));
    lbl.Put32(342, flags);
}
} // namespace mdbw
