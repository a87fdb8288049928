#pragma once
// A KML LatLonBox: north, south, east and west edges and a rotation in degrees, each may be
// unknown, with the four corners and the bounding box derived from them. A rotation (even 0)
// or south above north turns the corners about the box centre in the Mercator plane; a
// positive rotation turns them counter-clockwise. Degrees become semicircles truncated
// toward zero; longitudes are wrapped into -180 to 180 degrees first.

#include "DOC/doc_Input.h"
#include "DOC/doc_Output.h"
#include "GEO/geo_Box.h"
#include "GLO/glo_Optional.h"

namespace odb
{
class DegreesBox_t
{
public:
    DegreesBox_t() = default;
    // Derives the corners at once (UpdatePosition).
    DegreesBox_t(const glo::Optional_t<double>& north, const glo::Optional_t<double>& south,
                 const glo::Optional_t<double>& east, const glo::Optional_t<double>& west,
                 const glo::Optional_t<double>& rotation);

    const glo::Optional_t<double>& North() const { return mNorth; }
    const glo::Optional_t<double>& South() const { return mSouth; }
    const glo::Optional_t<double>& East() const { return mEast; }
    const glo::Optional_t<double>& West() const { return mWest; }
    const glo::Optional_t<double>& Rotation() const { return mRotation; }
    bool IsComplete() const;

    const geo::Box_t& Box() const { return mBox; }
    const geo::Position_t& NW() const { return mNW; }
    const geo::Position_t& NE() const { return mNE; }
    const geo::Position_t& SW() const { return mSW; }
    const geo::Position_t& SE() const { return mSE; }

    // An unknown edge gives an empty box and four corners at (0, 0). A latitude beyond 90
    // degrees or an edge that is not finite throws glo::OutOfRange_t.
    void UpdatePosition();

    // The five values; then below data version 138 nothing (the reader derives), up to 143
    // the corners and the box with unknown altitudes, from 144 plain corners and box. The
    // result is kept only when the stream has not failed.
    void Read(doc::Input_t& in);
    void Write(doc::Output_t& out) const;

private:
    glo::Optional_t<double> mNorth;
    glo::Optional_t<double> mSouth;
    glo::Optional_t<double> mEast;
    glo::Optional_t<double> mWest;
    glo::Optional_t<double> mRotation;
    geo::Box_t mBox;
    geo::Position_t mNW;
    geo::Position_t mNE;
    geo::Position_t mSW;
    geo::Position_t mSE;
};

// The first data version of the corner form with altitudes; from gcCurrentLayoutDataVersion
// on the corners are plain.
inline constexpr std::uint16_t gcCornersWithAltDataVersion = 138;
} // namespace odb
