/*
 * Places the proximity distance after the D103 body, in the same order for reading and writing.
 */
#include "IOG/iog_ProximityRecords.h"

namespace iog
{
void D403Prx_t::Read(bin::istream& in)
{
    D103Wpt_t::Read(in);
    in >> mProximity;
}

void D403Prx_t::Write(bin::ostream& out) const
{
    D103Wpt_t::Write(out);
    out << mProximity;
}
} // namespace iog
