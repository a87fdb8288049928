#include "MPL/mpl_NameCompare.h"

#include "GLO/glo_String.h"
#include "UNT/MDB/core/mdb_Srt.h"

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

// The text in the encoding. Every code page of a sort table keeps ASCII as it is, so an ASCII
// text (most names) needs no converter.
std::string NameCompareNarrow(const std::wstring& text, win::StringEncoding_t encoding)
{
    if (std::all_of(text.begin(), text.end(), [](wchar_t c) { return c >= 0 && c < 0x80; }))
        return std::string(text.begin(), text.end());
    return glo::string(text, encoding);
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
    const std::string narrowA = NameCompareNarrow(a, mEncoding);
    const std::string narrowB = NameCompareNarrow(b, mEncoding);
    return NameComparePrimary(mSort, narrowA, narrowB, narrowA.size()) == 0;
}

bool WNamePartialEqual_t::operator()(const std::wstring& a, const std::wstring& b) const
{
    return NamePartialEqualOf(mSort, NameCompareNarrow(a, mEncoding),
                              NameCompareNarrow(b, mEncoding));
}

bool WNameLessThan_t::operator()(const std::wstring& a, const std::wstring& b) const
{
    return NameLessThanOf(mSort, NameCompareNarrow(a, mEncoding), NameCompareNarrow(b, mEncoding));
}
} // namespace mpl
