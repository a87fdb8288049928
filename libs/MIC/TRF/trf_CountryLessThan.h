#pragma once
// The order of the country table of a written file: country code, then table number, then
// extension code, each as an unsigned number.

#include "UNT/MDB/sidefiles/mdb_Trf.h"

#include <tuple>

namespace trf
{
struct CountryLessThan_t
{
    bool operator()(const trf_cntry_tbl_rec_type& a, const trf_cntry_tbl_rec_type& b) const
    {
        return std::tie(a.code3, a.code2, a.code1) < std::tie(b.code3, b.code2, b.code1);
    }
};
} // namespace trf
