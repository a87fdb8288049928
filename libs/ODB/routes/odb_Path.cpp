/*
 * Builds a path's polyline from given points or from the great circle between two positions,
 * measures and reverses it, and stores it in the layout of the document's data version. A bounding
 * box is kept beside the line, and the two constructors that take end positions set both through
 * Polyline(). Read collects the fields in a temporary path and assigns it only after the stream
 * and the enum values have passed, and its field order must match Write's.
 */
#include "ODB/routes/odb_Path.h"

#include "DOC/doc_Optional.h"
#include "GEO/geo_Line.h"
#include "GEO/geo_Stream.h"
#include "ODB/core/odb_Stream.h"
#include "ODB/core/odb_String.h"

#include <iterator>

namespace odb
{
namespace
{
// The last data version with a one-byte link type.
constexpr std::uint16_t gcByteLinkTypeDataVersion = 100;
constexpr std::uint16_t gcExtFeatureIdDataVersion = 108;
// The data versions that store an empty second line.
constexpr std::uint16_t gcSecondLineDataVersion = 112;
constexpr std::uint16_t gcClimbDataVersion = 151;
} // namespace

Path_t::Path_t(Type_t type, std::uint32_t linkId, const ExtFeatureId_t& extFeatureId,
               std::uint32_t mapId, std::uint16_t linkType, Direction_t direction,
               const geo::Polyline_t& polyline)
    : mPolyline(polyline), mType(type), mLinkId(linkId), mExtFeatureId(extFeatureId), mMapId(mapId),
      mLinkType(linkType), mDirection(direction), mBox(polyline)
{
}

Path_t::Path_t(const geo::Position_t& from, const geo::Position_t& to)
{
    BuildFromDirect(from, to);
}

Path_t::Path_t(const geo::Position_t& from, const geo::Position_t& to,
               const geo::Polyline_t& through)
    : mType(Drawn), mDirection(Forward)
{
    geo::Polyline_t polyline;
    polyline.push_back(from);
    polyline += through;
    polyline.push_back(to);
    Polyline(polyline);
}

// Line and box are replaced together; assigning mPolyline alone would leave the box describing the
// old line.
void Path_t::Polyline(const geo::Polyline_t& polyline)
{
    mPolyline = polyline;
    mBox = geo::Box_t(mPolyline);
}

void Path_t::BuildFromDirect(const geo::Position_t& from, const geo::Position_t& to)
{
    Polyline(geo::Line_t(from, to).GreatCircle());
}

double Path_t::Length() const
{
    // A Direct path is measured straight from its first to its last position, not along the stored
    // points, and an empty line gives 0.
    if (mType != Direct)
        return mPolyline.length();
    const glo::Optional_t<geo::Vector_t> vector = Vector();
    return vector.IsKnown() ? vector.Value().Distance() : 0.0;
}

glo::Optional_t<geo::Vector_t> Path_t::Vector() const
{
    if (mPolyline.empty())
        return glo::Optional_t<geo::Vector_t>();
    // The end iterator is stepped back here, which is valid only because the empty line has
    // already returned.
    return geo::Vector_t(geo::Line_t(*mPolyline.begin(), *std::prev(mPolyline.end())));
}

void Path_t::Reverse()
{
    if (mDirection == Forward)
        mDirection = Backward;
    else if (mDirection == Backward)
        mDirection = Forward;
    // The box needs no update, since the same points remain in another order.
    mPolyline.reverse();
}

void Path_t::Read(doc::Input_t& in)
{
    const std::uint16_t version = DataVersion(in);
    bin::istream& stream = in.Stream();
    Path_t read;
    String_t text;
    text.Read(in);
    read.mText = text.Str();
    std::int32_t type = 0;
    std::int32_t direction = 0;
    stream >> type >> read.mLinkId >> read.mMapId;
    if (version <= gcByteLinkTypeDataVersion)
    {
        // The old field is one byte wide, so it is read into a byte first; reading straight into
        // the wider member would take bytes of the next field.
        std::uint8_t linkType = 0;
        stream >> linkType;
        read.mLinkType = linkType;
    }
    else
    {
        stream >> read.mLinkType;
    }
    stream >> direction;
    if (version < gcCurrentLayoutDataVersion)
    {
        geo::PolylineWithAlt_t polyline;
        geo::BoxWithAlt_t box;
        in >> polyline >> box;
        read.mPolyline = geo::Polyline_t(polyline);
        read.mBox = geo::Box_t(box);
    }
    else
    {
        in >> read.mPolyline >> read.mBox;
    }
    if (version >= gcExtFeatureIdDataVersion)
        read.mExtFeatureId.Read(stream);
    // These versions carry a second line and box, which are read and dropped so that the fields
    // after them are found at the right place.
    if (version >= gcSecondLineDataVersion && version < gcCurrentLayoutDataVersion)
    {
        geo::PolylineWithAlt_t polyline;
        geo::BoxWithAlt_t box;
        in >> polyline >> box;
    }
    if (version >= gcClimbDataVersion)
        in >> read.mAscent >> read.mDescent;
    if (stream.fail())
        return;
    // The unsigned casts let one comparison reject values on both sides of the range: -1 becomes
    // 4294967295. The test comes before the enum casts, and a rejected value leaves this path
    // unchanged.
    if (static_cast<std::uint32_t>(type) > Direct ||
        static_cast<std::uint32_t>(direction) > Backward)
    {
        stream.setstate(bin::ios::gcFail);
        return;
    }
    read.mType = static_cast<Type_t>(type);
    read.mDirection = static_cast<Direction_t>(direction);
    *this = read;
}

void Path_t::Write(doc::Output_t& out) const
{
    const std::uint16_t version = DataVersion(out);
    bin::ostream& stream = out.Stream();
    String_t(mText).Write(out);
    stream << static_cast<std::int32_t>(mType) << mLinkId << mMapId;
    // The old layout keeps only the low byte of the link type, so 300 is stored as 44.
    if (version <= gcByteLinkTypeDataVersion)
        stream << static_cast<std::uint8_t>(mLinkType);
    else
        stream << mLinkType;
    stream << static_cast<std::int32_t>(mDirection);
    if (version < gcCurrentLayoutDataVersion)
        out << geo::PolylineWithAlt_t(mPolyline) << geo::BoxWithAlt_t(mBox);
    else
        out << mPolyline << mBox;
    if (version >= gcExtFeatureIdDataVersion)
        mExtFeatureId.Write(stream);
    // Read expects a second line in these versions, so an empty one is written to hold its place.
    if (version >= gcSecondLineDataVersion && version < gcCurrentLayoutDataVersion)
        out << geo::PolylineWithAlt_t() << geo::BoxWithAlt_t();
    if (version >= gcClimbDataVersion)
        out << mAscent << mDescent;
}
} // namespace odb
