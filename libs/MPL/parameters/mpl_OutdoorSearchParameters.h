#pragma once
// The built-in category table for land maps, the process's default
// (mpl_SearchParametersInstance.h): 24 top-level entries, points of interest, lines and survey
// areas, each subcategory tied to the feature types and subtypes it covers. The table's nodes are
// process-wide statics built on the first construction and shared by every instance; an instance
// owns only its root.

#include "MPL/parameters/mpl_SearchParameters.h"

namespace mpl
{
class OutdoorSearchParameters_t : public MdbSearchParameters_t
{
public:
    OutdoorSearchParameters_t();
    ~OutdoorSearchParameters_t() override;
};
} // namespace mpl
