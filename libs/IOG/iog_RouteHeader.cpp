/*
 * Translates between a route's key and number and the three header layouts, and picks the layout
 * from the data type. A received name is handed back as narrow text, while the key is just reset,
 * so naming the key is left to the caller. D201 builds on the D200 methods and adds its comment
 * after them; D202 stands apart because it has no number.
 */
#include "IOG/iog_RouteHeader.h"

#include "GLO/glo_Exception.h"
#include "GLO/glo_String.h"
#include "IOA/ioa_Exception.h"
#include "WIN/win_Encoding.h"

#include <limits>

namespace iog
{
namespace
{
// Clears what every header hands back.
void Reset(std::string& text, odb::RouteId_t& id, bool& isActiveRoute)
{
    // Clearing all three outputs keeps values of a previous route from surviving when the caller
    // reuses its variables.
    text.clear();
    id = odb::RouteId_t();
    isActiveRoute = false;
}
} // namespace

void D200RteHdr_t::AcceptOdbRouteId(const odb::RouteId_t&, unsigned int number)
{
    // The check must precede the cast: 256 would become 0, which marks the active route.
    if (number > std::numeric_limits<std::uint8_t>::max())
        throw glo::OutOfRange_t(__FILE__, __LINE__, std::wstring());
    mNumber = static_cast<std::uint8_t>(number);
}

void D200RteHdr_t::ProduceOdbRouteId(std::string& text, odb::RouteId_t& id,
                                     bool& isActiveRoute) const
{
    Reset(text, id, isActiveRoute);
    isActiveRoute = mNumber == 0;
}

void D200RteHdr_t::Read(bin::istream& in)
{
    in >> mNumber;
}

void D200RteHdr_t::Write(bin::ostream& out) const
{
    out << mNumber;
}

void D201RteHdr_t::AcceptOdbRouteId(const odb::RouteId_t& id, unsigned int number)
{
    // The base call comes first because it may throw; the comment is then still unchanged.
    D200RteHdr_t::AcceptOdbRouteId(id, number);
    // The full name is kept here; cutting it to 20 bytes happens when the comment is written.
    mComment.Str(id.Name());
}

void D201RteHdr_t::ProduceOdbRouteId(std::string& text, odb::RouteId_t& id,
                                     bool& isActiveRoute) const
{
    // The base call clears the text, so the name has to be assigned after it.
    D200RteHdr_t::ProduceOdbRouteId(text, id, isActiveRoute);
    text = glo::string(mComment.Str(), win::SystemEncoding());
}

void D201RteHdr_t::Read(bin::istream& in)
{
    D200RteHdr_t::Read(in);
    mComment.Read(in);
}

void D201RteHdr_t::Write(bin::ostream& out) const
{
    D200RteHdr_t::Write(out);
    mComment.Write(out);
}

void D202RteHdr_t::AcceptOdbRouteId(const odb::RouteId_t& id, unsigned int)
{
    // The number is ignored, so this layout sets no upper limit of 255 on it.
    mIdent.Str(id.Name());
}

void D202RteHdr_t::ProduceOdbRouteId(std::string& text, odb::RouteId_t& id,
                                     bool& isActiveRoute) const
{
    Reset(text, id, isActiveRoute);
    text = glo::string(mIdent.Str(), win::SystemEncoding());
}

void D202RteHdr_t::Read(bin::istream& in)
{
    mIdent.Read(in);
}

void D202RteHdr_t::Write(bin::ostream& out) const
{
    mIdent.Write(out);
}

std::unique_ptr<RouteHeader_t> MakeRouteHeader(const ioa::Protocol_t& dataType)
{
    if (dataType.mTag != 'D')
        throw ioa::DataTypeNotFound_t(__FILE__, __LINE__);
    switch (dataType.mNumber)
    {
    case 200:
        return std::make_unique<D200RteHdr_t>();
    case 201:
        return std::make_unique<D201RteHdr_t>();
    case 202:
        return std::make_unique<D202RteHdr_t>();
    default:
        throw ioa::DataTypeNotFound_t(__FILE__, __LINE__);
    }
}
} // namespace iog
