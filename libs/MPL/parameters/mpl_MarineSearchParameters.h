#pragma once
// The built-in category table for marine charts: the land table (mpl_OutdoorSearchParameters.h)
// with its "Marine" and "Other" categories replaced by marine versions and with "Offshore
// Marine Services", "Inland Marine Services" and "Marine Lines" added (27 top-level entries).
// The offshore services differ only by their service masks (GenerateFilterMask of category
// 243). Its nodes are statics of its own, shared by every instance.

#include "MPL/parameters/mpl_OutdoorSearchParameters.h"

namespace mpl
{
class MarineSearchParameters_t : public OutdoorSearchParameters_t
{
public:
    MarineSearchParameters_t();
    ~MarineSearchParameters_t() override;
};
} // namespace mpl
