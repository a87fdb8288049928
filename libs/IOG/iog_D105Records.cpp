#include "IOG/iog_D105Records.h"

#include "WIN/win_Encoding.h"

namespace iog
{
namespace
{
bool IsD106Class(std::uint8_t value)
{
    return value == 0 || (value >= 0x81 && value <= 0x83) || (value >= 0x90 && value <= 0x94);
}

bool IsD106SubclassPart3(std::uint8_t value)
{
    return (value >= 0xA0 && value <= 0xA7) || value == 0xFF;
}

// Reads a byte into the field when the check accepts it; tells whether it was refused.
template <class Check> bool ReadChecked(bin::istream& in, std::uint8_t& field, Check check)
{
    std::uint8_t value = 0;
    in >> value;
    if (in.fail() || !check(value))
        return !in.fail();
    field = value;
    return false;
}
} // namespace

void D105Wpt_t::Read(bin::istream& in)
{
    ReadPosition(in);
    mSymbol.Read(in);
    mIdent.Read(in);
}

void D105Wpt_t::Write(bin::ostream& out) const
{
    WritePosition(out);
    mSymbol.Write(out);
    mIdent.Write(out);
}

void D106Wpt_t::Read(bin::istream& in)
{
    bool refused = ReadChecked(in, mClass, IsD106Class);
    in >> mSubclass.mPart1 >> mSubclass.mPart2;
    refused = ReadChecked(in, mSubclass.mPart3, IsD106SubclassPart3) || refused;
    in >> mSubclass.mPart4 >> mSubclass.mPart5;
    D105Wpt_t::Read(in);
    in.encodingg(win::SystemEncoding());
    in >> mLinkIdent;
    if (refused)
        in.setstate(bin::ios::gcFail);
}

void D106Wpt_t::Write(bin::ostream& out) const
{
    out << mClass << mSubclass.mPart1 << mSubclass.mPart2 << mSubclass.mPart3 << mSubclass.mPart4
        << mSubclass.mPart5;
    D105Wpt_t::Write(out);
    out.encodingp(win::SystemEncoding());
    out << mLinkIdent;
}
} // namespace iog
