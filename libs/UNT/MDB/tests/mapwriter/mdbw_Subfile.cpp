/*
 * Assembles binary map subfiles in memory and joins them into files. Sections pile up in a body
 * while the header holds links to body places instead of final positions. When the bytes are asked
 * for, the links become file positions, the header is cut to its stated length, and header,
 * trailer and body are joined. A tile does this with base 0 for separate files, or with the
 * running container size for an OMP.
 */
#include "mapwriter/mdbw_Subfile.h"

#include <algorithm>
#include <stdexcept>

namespace mdbw
{
namespace
{
// Room for every header field the writer knows, whatever length is stated.
constexpr std::uint32_t gcSubfileHeaderRoom = 1024;
constexpr std::uint16_t gcSubfileOmpHeaderLength = 53;

// Slots are four bytes apart, from right after the flags at 21 up to the header's end at 53. An
// unknown type makes at() throw std::out_of_range.
std::uint32_t SubfileOmpSlot(const std::string& type)
{
    static const std::map<std::string, std::uint32_t> slots = {
        {"TRE", 25}, {"RGN", 29}, {"LBL", 33}, {"NET", 37}, {"NOD", 41}, {"DEM", 45}, {"MAR", 49}};
    return slots.at(type);
}

// Grows the buffer when the field ends past it, and keeps the low width bytes of value: 0x1234
// with width 2 gives 34 12.
void SubfilePutLe(Bytes_t& bytes, std::uint32_t at, std::uint32_t value, unsigned width)
{
    if (bytes.size() < at + width)
        bytes.resize(at + width);
    for (unsigned i = 0; i < width; ++i)
        bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}
} // namespace

Bytes_t Le16(std::uint32_t value)
{
    Bytes_t b;
    SubfilePutLe(b, 0, value, 2);
    return b;
}

Bytes_t Le32(std::uint32_t value)
{
    Bytes_t b;
    SubfilePutLe(b, 0, value, 4);
    return b;
}

Bytes_t Concat(std::initializer_list<Bytes_t> parts)
{
    Bytes_t all;
    for (const Bytes_t& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// The buffer starts zeroed, so fields that are not put read as zero. The ten signature characters
// fill bytes 2 to 11; a longer type would lose its tail to the version word at 12.
Subfile_t::Subfile_t(const std::string& type, std::uint16_t header_length, const Date_t& date,
                     std::uint16_t version_word)
    : mType(type), mLength(header_length), mHeader(gcSubfileHeaderRoom, 0)
{
    Put16(0, header_length);
    const std::string signature = "ORVELT " + type;
    std::copy(signature.begin(), signature.end(), mHeader.begin() + 2);
    Put16(12, version_word);
    Put16(14, date.year);
    Put8(16, date.month);
    Put8(17, date.day);
    Put8(18, date.hour);
    Put8(19, date.minute);
    Put8(20, date.second);
}

// The buffer is not cut here, so fields beyond a shortened length return if it is raised again.
// The body moves too, as Bytes counts it from mLength.
void Subfile_t::SetHeaderLength(std::uint16_t length)
{
    mLength = length;
    Put16(0, length);
}

void Subfile_t::Put8(std::uint32_t at, std::uint32_t value)
{
    SubfilePutLe(mHeader, at, value, 1);
}

void Subfile_t::Put16(std::uint32_t at, std::uint32_t value)
{
    SubfilePutLe(mHeader, at, value, 2);
}

void Subfile_t::Put24(std::uint32_t at, std::uint32_t value)
{
    SubfilePutLe(mHeader, at, value, 3);
}

void Subfile_t::Put32(std::uint32_t at, std::uint32_t value)
{
    SubfilePutLe(mHeader, at, value, 4);
}

void Subfile_t::PutBytes(std::uint32_t at, const Bytes_t& bytes)
{
    if (mHeader.size() < at + bytes.size())
        mHeader.resize(at + bytes.size());
    std::copy(bytes.begin(), bytes.end(), mHeader.begin() + at);
}

std::uint32_t Subfile_t::Append(const Bytes_t& bytes)
{
    const auto place = static_cast<std::uint32_t>(mBody.size());
    mBody.insert(mBody.end(), bytes.begin(), bytes.end());
    return place;
}

// A second link for the same field replaces the first, and a link wins over a plain value put
// there, since Bytes writes links last.
void Subfile_t::PutPosition(std::uint32_t at, std::uint32_t place)
{
    mPositions[at] = place;
}

Bytes_t Subfile_t::Bytes(std::uint32_t base) const
{
    Bytes_t header = mHeader;
    // With base 64, a 125-byte header and no trailer the body starts at 189, so place 8 is stored
    // as 197.
    const auto body_start = static_cast<std::uint32_t>(base + mLength + mTrailer.size());
    for (const auto& [at, place] : mPositions)
        SubfilePutLe(header, at, body_start + place, 4);
    header.resize(mLength);
    return Concat({header, mTrailer, mBody});
}

std::uint32_t Subfile_t::Size() const
{
    return static_cast<std::uint32_t>(mLength + mTrailer.size() + mBody.size());
}

// The first match wins. The reference points into the vector, so adding or removing subfiles can
// invalidate it.
Subfile_t& Tile_t::Get(const std::string& type)
{
    for (Subfile_t& subfile : subfiles)
        if (subfile.Type() == type)
            return subfile;
    throw std::invalid_argument("no subfile " + type);
}

void Tile_t::Remove(const std::string& type)
{
    subfiles.erase(std::remove_if(subfiles.begin(), subfiles.end(),
                                  [&](const Subfile_t& s) { return s.Type() == type; }),
                   subfiles.end());
}

std::map<std::string, Bytes_t> Tile_t::SeparateFiles(const std::string& base) const
{
    std::map<std::string, Bytes_t> files;
    for (const Subfile_t& subfile : subfiles)
        files[base + "." + subfile.Type()] = subfile.Bytes(0);
    return files;
}

std::map<std::string, Bytes_t> Tile_t::OmpFile(const std::string& base) const
{
    return {{base + ".OMP", Omp()}};
}

Bytes_t Tile_t::Omp() const
{
    Bytes_t container(gcSubfileOmpHeaderLength, 0);
    SubfilePutLe(container, 0, gcSubfileOmpHeaderLength, 2);
    const std::string signature = "ORVELT OMP";
    std::copy(signature.begin(), signature.end(), container.begin() + 2);
    SubfilePutLe(container, 12, omp_version, 2);
    SubfilePutLe(container, 14, 2000, 2);
    SubfilePutLe(container, 21, omp_flags, 4);
    for (const Subfile_t& subfile : subfiles)
    {
        // Each subfile starts on a 16-byte boundary, so that no start equals a plain offset.
        container.resize((container.size() + 15) / 16 * 16, 0);
        // The 53-byte header is padded to 64 for the first subfile. The slot and the subfile's own
        // links must use the same base; slots of absent types stay zero.
        const auto base = static_cast<std::uint32_t>(container.size());
        SubfilePutLe(container, SubfileOmpSlot(subfile.Type()), base, 4);
        const Bytes_t bytes = subfile.Bytes(base);
        container.insert(container.end(), bytes.begin(), bytes.end());
    }
    return container;
}
} // namespace mdbw
