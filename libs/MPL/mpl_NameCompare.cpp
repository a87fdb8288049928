#include "MPL/mpl_NameCompare.h"

#include "GLO/glo_String.h"
#include "UNT/MDB/mdb_Srt.h"

#include <algorithm>
#include <cstdint>

namespace mpl
{
namespace
{
// The primary-level comparison of the first n units of a and b: -1, 0 or 1.
int NameComparePrimary(const MDB_srt_wa_tag_type& sort, const std::string& a, const std::string& b,
                       std::size_t n)
{
    return mdb_chr_strncmp_lvls(&sort, a.c_str(), b.c_str(), static_cast<std::uint32_t>(n), 0);
}

bool NamePartialEqualOf(const MDB_srt_wa_tag_type& sort, const std::string& a, const std::string& b)
{
    return NameComparePrimary(sort, a, b, std::min(a.size(), b.size())) == 0;
}

bool NameLessThanOf(const MDB_srt_wa_tag_type& sort, const std::string& a, const std::string& b)
{
    const int c = NameComparePrimary(sort, a, b, std::min(a.size(), b.size()));
    if (a.size() == b.size() || c != 0)
        return c < 0;
    return a.size() < b.size();
}
} // namespace

bool NameEqual_t::operator()(const std::string& a, const std::string& b) const
{
    return a.size() == b.size() && NameComparePrimary(mSort, a, b, a.size()) == 0;
}

bool NamePartialEqual_t::operator()(const std::string& a, const std::string& b) const
{
    return NamePartialEqualOf(mSort, a, b);
}

bool NameLessThan_t::operator()(const std::string& a, const std::string& b) const
{
    return NameLessThanOf(mSort, a, b);
}

bool WNameEqual_t::operator()(const std::wstring& a, const std::wstring& b) const
{
    if (a.size() != b.size())
        return false;
    const std::string narrowA = glo::string(a, mEncoding);
    const std::string narrowB = glo::string(b, mEncoding);
    return NameComparePrimary(mSort, narrowA, narrowB, narrowA.size()) == 0;
}

bool WNamePartialEqual_t::operator()(const std::wstring& a, const std::wstring& b) const
{
    return NamePartialEqualOf(mSort, glo::string(a, mEncoding), glo::string(b, mEncoding));
}

bool WNameLessThan_t::operator()(const std::wstring& a, const std::wstring& b) const
{
    return NameLessThanOf(mSort, glo::string(a, mEncoding), glo::string(b, mEncoding));
}
} // namespace mpl
