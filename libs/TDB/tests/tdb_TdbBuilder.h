#pragma once
// Product files and their record bodies, made byte by byte by the tests (docs/tdb.md): raw
// records of a type byte, a 16-bit little-endian length and the body.

#include "TST/tst_LeBytes.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tdb::test
{
class TdbBuilder
{
public:
    TdbBuilder& Record(char type, const tst::LeBytes_t& body)
    {
        mBytes.U8(static_cast<std::uint8_t>(type))
            .U16(static_cast<std::uint16_t>(body.Size()))
            .Append(body);
        return *this;
    }
    // A record whose length announces more than the file then holds: the file ends inside it.
    TdbBuilder& CutRecord(char type, const tst::LeBytes_t& body, std::size_t keep)
    {
        tst::LeBytes_t cut(body.Str());
        cut.Cut(keep);
        mBytes.U8(static_cast<std::uint8_t>(type))
            .U16(static_cast<std::uint16_t>(body.Size()))
            .Append(cut);
        return *this;
    }

    // Bytes as they are: a record cut inside its type or length.
    TdbBuilder& Raw(const tst::LeBytes_t& bytes)
    {
        mBytes.Append(bytes);
        return *this;
    }

    std::vector<unsigned char> Bytes() const
    {
        const std::string& bytes = mBytes.Str();
        return std::vector<unsigned char>(bytes.begin(), bytes.end());
    }
    const std::string& Str() const { return mBytes.Str(); }

private:
    tst::LeBytes_t mBytes;
};

// The required fields of a header record: product id, format version, name.
inline tst::LeBytes_t HeaderBody(std::uint32_t id, std::string_view name,
                                 std::uint16_t formatVersion = 300)
{
    tst::LeBytes_t body;
    body.U32(id).U16(formatVersion).CText(name);
    return body;
}

// Groups 1 to 5: version, family name; the flags; routing level; series and extents; code
// page.
inline tst::LeBytes_t FullHeaderBody(std::uint32_t id, std::string_view name,
                                     std::int32_t codePage = 1252)
{
    tst::LeBytes_t body = HeaderBody(id, name);
    body.U16(310).CText("Family");
    body.U8(1).U8(7).U8(0).U8(1).U8(0).U8(1).U32(0xDEADBEEF);
    body.U8(3);
    body.U8(1).U8(1).U8(1).I32(0x10000000).I32(0x20000000).I32(-0x10000000).I32(-0x20000000);
    body.I32(codePage);
    return body;
}

// The region part of a group or tile record.
inline tst::LeBytes_t RegionBody(std::uint32_t id, std::uint32_t parent, std::int32_t north,
                                 std::int32_t east, std::int32_t south, std::int32_t west,
                                 std::string_view name)
{
    tst::LeBytes_t body;
    body.U32(id).U32(parent).I32(north).I32(east).I32(south).I32(west).CText(name);
    return body;
}

// A tile with only its required fields: the region part, root file count 1, the sizes and
// disk 0.
inline tst::LeBytes_t TileBody(std::uint32_t id, std::uint32_t parent, std::int32_t north,
                               std::int32_t east, std::int32_t south, std::int32_t west,
                               const std::vector<std::uint32_t>& sizes)
{
    tst::LeBytes_t body = RegionBody(id, parent, north, east, south, west, "Tile");
    body.U16(1).U16(static_cast<std::uint16_t>(sizes.size()));
    for (std::uint32_t size : sizes)
        body.U32(size);
    body.U8(0);
    return body;
}
} // namespace tdb::test
