#include "IOG/iog_D150Records.h"

namespace iog
{
namespace
{
using T = odb::WaypointType_t;
} // namespace

void D150Wpt_t::Type(const WaypointKind_t& type)
{
    if (type != T::Airport)
        mAltitude = 0;
    if (type == T::UserWaypoint)
    {
        mCity.Str(std::wstring());
        mState.Str(std::wstring());
        mFacility.Str(std::wstring());
        mCountry.Str(std::wstring());
    }
}

void D150Wpt_t::Read(bin::istream& in)
{
    mIdent.Read(in);
    mCountry.Read(in);
    mClass.Read(in);
    ReadPosition(in);
    in >> mAltitude;
    mCity.Read(in);
    mState.Read(in);
    mFacility.Read(in);
    mComment.Read(in);
    if (!in.fail())
        Type(mClass.Value());
}

void D150Wpt_t::Write(bin::ostream& out) const
{
    mIdent.Write(out);
    mCountry.Write(out);
    mClass.Write(out);
    WritePosition(out);
    out << mAltitude;
    mCity.Write(out);
    mState.Write(out);
    mFacility.Write(out);
    mComment.Write(out);
}

void D151Base_t::Type(const WaypointKind_t& type)
{
    if (type != T::Airport)
        mAltitude = 0;
    if (T(type).IsUser())
    {
        mFacility.Str(std::wstring());
        mCity.Str(std::wstring());
        mState.Str(std::wstring());
        mCountry.Str(std::wstring());
    }
}

void D151Base_t::Read(bin::istream& in)
{
    D101Base_t::Read(in);
    mFacility.Read(in);
    mCity.Read(in);
    mState.Read(in);
    in >> mAltitude;
    mCountry.Read(in);
    in >> mUnusedByte;
    ReadAdded(in);
    if (!in.fail())
        Type(ClassType());
}

void D151Base_t::Write(bin::ostream& out) const
{
    D101Base_t::Write(out);
    mFacility.Write(out);
    mCity.Write(out);
    mState.Write(out);
    out << mAltitude;
    mCountry.Write(out);
    out << mUnusedByte;
    WriteAdded(out);
}

bool D154Wpt_t::IsUniquenessGuaranteed() const
{
    return mClass.Code() < 5 || mClass.Code() > 8;
}

void D154Wpt_t::ReadAdded(bin::istream& in)
{
    mClass.Read(in);
    mSymbol.Read(in);
}

void D154Wpt_t::WriteAdded(bin::ostream& out) const
{
    mClass.Write(out);
    mSymbol.Write(out);
}

void D155Wpt_t::ReadAdded(bin::istream& in)
{
    mClass.Read(in);
    mSymbol.Read(in);
    mDisplay.Read(in);
}

void D155Wpt_t::WriteAdded(bin::ostream& out) const
{
    mClass.Write(out);
    mSymbol.Write(out);
    mDisplay.Write(out);
}
} // namespace iog
