#include "IOG/iog_D108Records.h"

#include "GLO/glo_Exception.h"
#include "WIN/win_Encoding.h"

#include <algorithm>

namespace iog
{
namespace
{
constexpr std::uint8_t gcFormat = 1;
constexpr std::uint8_t gcD108Attribute = 0x60;
constexpr std::uint8_t gcD109Attribute = 0x70;
constexpr std::uint8_t gcD110Attribute = 0x80;
constexpr std::uint16_t gcFeatureClassMax = 0x7FF;
constexpr std::uint16_t gcFeatureSubclassMax = 0x1F;

// The format byte, checked; the stream may have failed instead.
void ReadFormat(bin::istream& in)
{
    std::uint8_t format = 0;
    in >> format;
    if (!in.fail() && format != gcFormat)
        throw glo::CommunicationsError_t(__FILE__, __LINE__, std::wstring());
}

// The attribute byte, whose bits under the mask must match.
void ReadAttribute(bin::istream& in, std::uint8_t expected, std::uint8_t mask)
{
    std::uint8_t attribute = 0;
    in >> attribute;
    if (!in.fail() && (attribute & mask) != expected)
        throw glo::CommunicationsError_t(__FILE__, __LINE__, std::wstring());
}
} // namespace

void MapWaypointFields_t::ReadMapRefs(bin::istream& in)
{
    in >> mMapId >> mFeatureId;
    mExtFeatureId.Read(in);
}

void MapWaypointFields_t::WriteMapRefs(bin::ostream& out) const
{
    out << mMapId << mFeatureId;
    mExtFeatureId.Write(out);
}

void MapWaypointFields_t::ReadPlace(bin::istream& in)
{
    in >> mAltitude >> mDepth >> mProximity;
    mState.Read(in);
    mCountry.Read(in);
}

void MapWaypointFields_t::WritePlace(bin::ostream& out) const
{
    out << mAltitude << mDepth << mProximity;
    mState.Write(out);
    mCountry.Write(out);
}

void MapWaypointFields_t::ReadTexts(bin::istream& in)
{
    in.encodingg(win::SystemEncoding());
    in >> mIdent >> mComment >> mFacility >> mCity >> mAddress >> mCrossroad;
}

void MapWaypointFields_t::WriteTexts(bin::ostream& out) const
{
    out.encodingp(win::SystemEncoding());
    out << mIdent << mComment << mFacility << mCity << mAddress << mCrossroad;
}

void MapWaypointFields_t::ReadPackedFeature(bin::istream& in)
{
    std::uint16_t packed = 0;
    in >> packed;
    if (in.fail())
        return;
    mFeatureClass = packed & gcFeatureClassMax;
    mFeatureSubclass = packed >> 11;
}

void MapWaypointFields_t::WritePackedFeature(bin::ostream& out) const
{
    const auto featureClass = std::min(mFeatureClass, gcFeatureClassMax);
    const auto subclass = std::min(mFeatureSubclass, gcFeatureSubclassMax);
    out << static_cast<std::uint16_t>(subclass << 11 | featureClass);
}

void D108Wpt_t::Read(bin::istream& in)
{
    mClass.Read(in);
    mColor.Read(in);
    mDisplay.Read(in);
    in.ignore(1);
    mFields.mSymbol.Read(in);
    std::uint8_t featureClass = 0;
    std::uint8_t subclass = 0;
    in >> featureClass >> subclass;
    if (!in.fail())
    {
        mFields.mFeatureClass = featureClass;
        mFields.mFeatureSubclass = subclass;
    }
    mFields.ReadMapRefs(in);
    ReadPosition(in);
    mFields.ReadPlace(in);
    mFields.ReadTexts(in);
}

void D108Wpt_t::Write(bin::ostream& out) const
{
    mClass.Write(out);
    mColor.Write(out);
    mDisplay.Write(out);
    out << gcD108Attribute;
    mFields.mSymbol.Write(out);
    out << static_cast<std::uint8_t>(std::min<std::uint16_t>(mFields.mFeatureClass, 0xFF))
        << static_cast<std::uint8_t>(std::min<std::uint16_t>(mFields.mFeatureSubclass, 0xFF));
    mFields.WriteMapRefs(out);
    WritePosition(out);
    mFields.WritePlace(out);
    mFields.WriteTexts(out);
}

void D109Wpt_t::Read(bin::istream& in)
{
    ReadFormat(in);
    mClass.Read(in);
    mDisplayColor.Read(in);
    ReadAttribute(in, gcD109Attribute, 0xF0);
    mFields.mSymbol.Read(in);
    mFields.ReadPackedFeature(in);
    mFields.ReadMapRefs(in);
    ReadPosition(in);
    mFields.ReadPlace(in);
    in >> mLegTime;
    mFields.ReadTexts(in);
}

void D109Wpt_t::Write(bin::ostream& out) const
{
    out << gcFormat;
    mClass.Write(out);
    mDisplayColor.Write(out);
    out << gcD109Attribute;
    mFields.mSymbol.Write(out);
    mFields.WritePackedFeature(out);
    mFields.WriteMapRefs(out);
    WritePosition(out);
    mFields.WritePlace(out);
    out << mLegTime;
    mFields.WriteTexts(out);
}

void D110Wpt_t::Read(bin::istream& in)
{
    ReadFormat(in);
    mClass.Read(in);
    mDisplayColor.Read(in);
    ReadAttribute(in, gcD110Attribute, 0xFF);
    mFields.mSymbol.Read(in);
    mFields.ReadPackedFeature(in);
    mFields.ReadMapRefs(in);
    ReadPosition(in);
    mFields.ReadPlace(in);
    in >> mLegTime >> mTemperature >> mTime >> mCategories;
    mFields.ReadTexts(in);
}

void D110Wpt_t::Write(bin::ostream& out) const
{
    out << gcFormat;
    mClass.Write(out);
    mDisplayColor.Write(out);
    out << gcD110Attribute;
    mFields.mSymbol.Write(out);
    mFields.WritePackedFeature(out);
    mFields.WriteMapRefs(out);
    WritePosition(out);
    mFields.WritePlace(out);
    out << mLegTime << mTemperature << mTime << mCategories;
    mFields.WriteTexts(out);
}
} // namespace iog
