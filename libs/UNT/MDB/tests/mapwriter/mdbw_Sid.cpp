/*
 * Builds a small container image: a header, three length-prefixed texts, then the raw content.
 * SidFilePlaces computes the offsets from the text sizes alone, and SidFile stores them in the
 * header before it appends the parts, so both must keep the same order.
 */
#include "mapwriter/mdbw_Sid.h"

namespace mdbw
{
namespace
{
constexpr std::uint32_t gcSidWriterHeader = 42;

void SidPut(Bytes_t& b, std::uint32_t at, std::uint32_t value, unsigned bytes)
{
    for (unsigned i = 0; i < bytes; ++i)
        b[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

void SidText(Bytes_t& b, const std::string& text)
{
    const auto at = static_cast<std::uint32_t>(b.size());
    b.resize(b.size() + 4);
    SidPut(b, at, static_cast<std::uint32_t>(text.size()), 4);
    b.insert(b.end(), text.begin(), text.end());
}
} // namespace

SidPlaces_t SidFilePlaces(const SidSpec_t& spec)
{
    // Each text takes four length bytes plus its characters: the default description of 9
    // characters at 42 puts the part number at 55.
    SidPlaces_t p{};
    p.description = gcSidWriterHeader;
    p.part_number = p.description + 4 + static_cast<std::uint32_t>(spec.description.size());
    p.copyright = p.part_number + 4 + static_cast<std::uint32_t>(spec.part_number.size());
    p.content = p.copyright + 4 + static_cast<std::uint32_t>(spec.copyright.size());
    return p;
}

Bytes_t SidFile(const SidSpec_t& spec)
{
    const SidPlaces_t p = SidFilePlaces(spec);
    Bytes_t b(gcSidWriterHeader, 0);
    const std::string signature = "ORVELT SID";
    for (unsigned i = 0; i < 10; ++i)
        b[i] = static_cast<std::uint8_t>(signature[i]);
    SidPut(b, 10, spec.packed_length, 4);
    // The header keeps its 42 bytes whatever packed_length says, so the offsets hold. With a
    // length of 24, the content offset (packed bytes 24-27) stays zero in the file.
    Bytes_t packed(28, 0);
    SidPut(packed, 0, spec.content_type, 2);
    SidPut(packed, 2, p.description, 4);
    SidPut(packed, 6, p.part_number, 4);
    packed[10] = spec.content_byte1;
    packed[11] = spec.content_byte2;
    packed[12] = spec.content_version;
    SidPut(packed, 13, p.copyright, 4);
    SidPut(packed, 24, p.content, 4);
    // Fields beyond the stated length are not written.
    for (std::uint32_t i = 0; i < 28 && i < spec.packed_length; ++i)
        b[14 + i] = packed[i];
    SidText(b, spec.description);
    SidText(b, spec.part_number);
    SidText(b, spec.copyright);
    b.insert(b.end(), spec.content.begin(), spec.content.end());
    return b;
}
} // namespace mdbw
