#pragma once
// The route link record (packet 98) that A201 sends between two route points: the leg path
// to the next point without its line.

#include "IOA/ioa_Protocols.h"
#include "IOG/iog_LinkCodes.h"
#include "IOG/iog_Record.h"
#include "ODB/core/odb_ExtFeatureId.h"
#include "ODB/routes/odb_Path.h"

#include <cstdint>
#include <memory>
#include <string>

namespace iog
{
class RteLinkInterface_t
{
public:
    virtual ~RteLinkInterface_t() = default;
};

class RteLink_t : public RteLinkInterface_t, public Record_t
{
public:
    static constexpr std::uint16_t gcPacketId = 98;

    // Fills the link from the leg path to the next route point.
    virtual void AcceptOdbPath(const odb::Path_t& path) = 0;
    // Replaces the path by a new one with the link's fields and no line.
    virtual void ProduceOdbPath(odb::Path_t& path) const = 0;

protected:
    RteLink_t() : Record_t(gcPacketId) {}
};

// 20 bytes and a NUL-ended text: class (16 bits: 0 to 3, 255), direction (0 to 2), link type,
// map id, link id, extended feature id. Its initial values are those of an empty path.
class D210RteLink_t : public RteLink_t
{
public:
    const Type210_t& Class() const { return mClass; }
    const Direction210_t& Direction() const { return mDirection; }
    std::uint8_t LinkType() const { return mLinkType; }
    std::uint32_t MapId() const { return mMapId; }
    std::uint32_t LinkId() const { return mLinkId; }
    const odb::ExtFeatureId_t& ExtFeatureId() const { return mExtFeatureId; }
    const std::wstring& Text() const { return mText; }

    // A path whose link type does not fit a byte is sent as an empty path.
    void AcceptOdbPath(const odb::Path_t& path) override;
    // Class 255 becomes a direct leg.
    void ProduceOdbPath(odb::Path_t& path) const override;

    void Read(bin::istream& in) override;
    void Write(bin::ostream& out) const override;

private:
    Type210_t mClass;
    Direction210_t mDirection;
    std::uint8_t mLinkType = 0;
    std::uint32_t mMapId = 0;
    std::uint32_t mLinkId = odb::Path_t::gcNoLink;
    odb::ExtFeatureId_t mExtFeatureId;
    std::wstring mText;
};

// D210. Any other data type, and an entry that is no data type (tag 'D'), throws
// ioa::DataTypeNotFound_t.
std::unique_ptr<RteLink_t> MakeRouteLink(const ioa::Protocol_t& dataType);
} // namespace iog
