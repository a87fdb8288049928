/*
 * Copies a leg path into the link record and back, and fixes the order of its fields on the wire.
 * The line of the path is not part of the record, so a path produced from it has an empty
 * polyline. Read and Write must list the fields in the same order.
 */
#include "IOG/iog_RouteLink.h"

#include "IOA/ioa_Exception.h"
#include "WIN/win_Encoding.h"

namespace iog
{
namespace
{
// The first link type too large for a byte: 255 is still sent, 256 is not.
constexpr std::uint16_t gcLinkTypeEnd = 256;
} // namespace

void D210RteLink_t::AcceptOdbPath(const odb::Path_t& path)
{
    if (path.LinkType() >= gcLinkTypeEnd)
    {
        // The recursion ends after one step, as an empty path has link type 0. Every field is
        // overwritten, so nothing of an earlier path remains.
        AcceptOdbPath(odb::Path_t());
        return;
    }
    mClass.Value(path.Type());
    mDirection.Value(path.Direction());
    mLinkType = static_cast<std::uint8_t>(path.LinkType());
    mMapId = path.MapId();
    mLinkId = path.LinkId();
    mExtFeatureId = path.ExtFeatureId();
    mText = path.Text();
}

void D210RteLink_t::ProduceOdbPath(odb::Path_t& path) const
{
    path = odb::Path_t(mClass.Value(), mLinkId, mExtFeatureId, mMapId, mLinkType,
                       mDirection.Value(), geo::Polyline_t());
    path.Text(mText);
}

void D210RteLink_t::Read(bin::istream& in)
{
    mClass.Read(in);
    mDirection.Read(in);
    in >> mLinkType >> mMapId >> mLinkId;
    mExtFeatureId.Read(in);
    // The encoding has to be set before the text is extracted, since the stream uses it to widen
    // the bytes.
    in.encodingg(win::SystemEncoding());
    in >> mText;
}

void D210RteLink_t::Write(bin::ostream& out) const
{
    mClass.Write(out);
    mDirection.Write(out);
    out << mLinkType << mMapId << mLinkId;
    mExtFeatureId.Write(out);
    out.encodingp(win::SystemEncoding());
    out << mText;
}

std::unique_ptr<RteLink_t> MakeRouteLink(const ioa::Protocol_t& dataType)
{
    if (dataType.mTag != 'D' || dataType.mNumber != 210)
        throw ioa::DataTypeNotFound_t(__FILE__, __LINE__);
    return std::make_unique<D210RteLink_t>();
}
} // namespace iog
