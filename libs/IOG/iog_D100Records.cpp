#include "IOG/iog_D100Records.h"

namespace iog
{
D100Wpt_t::D100Wpt_t(std::uint16_t packetId, bool removeSpaces)
    : Waypoint_t(packetId), mRemoveSpaces(removeSpaces)
{
    if (mRemoveSpaces)
        mIdent.RemoveSpaces();
}

void D100Wpt_t::Read(bin::istream& in)
{
    mIdent.Read(in);
    ReadPosition(in);
    in >> mUnused;
    mComment.Read(in);
    if (mRemoveSpaces)
        mIdent.RemoveSpaces();
}

void D100Wpt_t::Write(bin::ostream& out) const
{
    mIdent.Write(out);
    WritePosition(out);
    out << mUnused;
    mComment.Write(out);
}

void D101Base_t::Read(bin::istream& in)
{
    D100Wpt_t::Read(in);
    in >> mProximity;
}

void D101Base_t::Write(bin::ostream& out) const
{
    D100Wpt_t::Write(out);
    out << mProximity;
}

void D101Wpt_t::Read(bin::istream& in)
{
    D101Base_t::Read(in);
    mSymbol.Read(in);
}

void D101Wpt_t::Write(bin::ostream& out) const
{
    D101Base_t::Write(out);
    mSymbol.Write(out);
}

void D102Wpt_t::Read(bin::istream& in)
{
    D101Base_t::Read(in);
    mSymbol.Read(in);
}

void D102Wpt_t::Write(bin::ostream& out) const
{
    D101Base_t::Write(out);
    mSymbol.Write(out);
}

void D104Wpt_t::Read(bin::istream& in)
{
    D102Wpt_t::Read(in);
    mDisplay.Read(in);
}

void D104Wpt_t::Write(bin::ostream& out) const
{
    D102Wpt_t::Write(out);
    mDisplay.Write(out);
}

void D103Wpt_t::Read(bin::istream& in)
{
    D100Wpt_t::Read(in);
    mSymbol.Read(in);
    mDisplay.Read(in);
}

void D103Wpt_t::Write(bin::ostream& out) const
{
    D100Wpt_t::Write(out);
    mSymbol.Write(out);
    mDisplay.Write(out);
}

void D107Wpt_t::Read(bin::istream& in)
{
    D103Wpt_t::Read(in);
    in >> mProximity;
    mColor.Read(in);
}

void D107Wpt_t::Write(bin::ostream& out) const
{
    D103Wpt_t::Write(out);
    out << mProximity;
    mColor.Write(out);
}
} // namespace iog
