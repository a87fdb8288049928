#pragma once
// The 8-byte extended identifier of a map feature; all bytes 0xFF when none. The first byte
// tells the feature kind: 31 and 33 a routing node, 13 and 15 a shaping point.

#include "BIN/bin_istream.h"
#include "BIN/bin_ostream.h"
#include "GEO/geo_MapEngineTypes.h"

#include <array>
#include <cstdint>

namespace odb
{
class ExtFeatureId_t
{
public:
    using Bytes_t = std::array<std::uint8_t, 8>;

    ExtFeatureId_t() { Clear(); }
    explicit ExtFeatureId_t(const Bytes_t& bytes) : mBytes(bytes) {}
    // Bytes 8 to 15 of the engine's id.
    explicit ExtFeatureId_t(const MDB_omap_id_type& id);

    const Bytes_t& Bytes() const { return mBytes; }
    std::uint8_t Kind() const { return mBytes[0]; }
    bool IsRouteNode() const;
    void Clear() { mBytes.fill(0xFF); }

    bool operator==(const ExtFeatureId_t&) const = default;
    // Lexicographic by unsigned bytes.
    bool operator<(const ExtFeatureId_t& other) const { return mBytes < other.mBytes; }

    // The 8 bytes in order; reading assigns only when all 8 were read.
    void Read(bin::istream& in);
    void Write(bin::ostream& out) const;

private:
    Bytes_t mBytes;
};
} // namespace odb
