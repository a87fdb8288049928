/*
 * Compares map names at the primary level of a sort table, for equality, for equality over the
 * shorter length and for ordering. Narrow names go to the engine's comparison as they are; wide
 * names first pass through NameNarrow_t, which puts them in the given encoding, and then share the
 * same helpers. Length is settled here and not by the engine, which is handed only a count of
 * units that both names have.
 */
#include "MPL/mpl_NameCompare.h"

#include "GLO/glo_String.h"
#include "UNT/MDB/core/mdb_Srt.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

namespace mpl
{
namespace
{
// The primary-level comparison of the first n units of a and b (both terminated): -1, 0 or 1.
int NameComparePrimary(const MDB_srt_wa_tag_type& sort, const char* a, const char* b, std::size_t n)
{
    return mdb_chr_strncmp_lvls(&sort, a, b, static_cast<std::uint32_t>(n), 0);
}

bool NamePartialEqualOf(const MDB_srt_wa_tag_type& sort, std::string_view a, std::string_view b)
{
    // Only the shorter length is compared, so "ROSE" and "ROSEVILLE" match over 4 units. The
    // relation is not transitive: "ROSEVILLE" and "ROSEMONT" both match "ROSE" but not each other.
    return NameComparePrimary(sort, a.data(), b.data(), std::min(a.size(), b.size())) == 0;
}

bool NameLessThanOf(const MDB_srt_wa_tag_type& sort, std::string_view a, std::string_view b)
{
    const int c = NameComparePrimary(sort, a.data(), b.data(), std::min(a.size(), b.size()));
    // On a tie over the common length the shorter name sorts first: "ROSE" against "ROSEVILLE"
    // gives c = 0, then 4 < 9. Equal lengths with c = 0 give false, so a name is never less than
    // itself.
    if (a.size() == b.size() || c != 0)
        return c < 0;
    return a.size() < b.size();
}

// A wide text in the encoding, terminated. Every code page of a sort table keeps ASCII as it
// is, so an ASCII text (most names) needs no converter, and a short one no allocation.
class NameNarrow_t
{
public:
    NameNarrow_t(const std::wstring& text, const win::StringEncoding_t& encoding)
    {
        const std::size_t n = text.size();
        // Strictly less keeps a place for the terminator: 95 units still fit, 96 go to mText.
        if (n < sizeof mShort)
        {
            // Copied whole and checked after: a unit outside ASCII sets a bit above 0x7F.
            std::uint32_t units = 0;
            for (std::size_t i = 0; i < n; ++i)
            {
                units |= static_cast<std::uint32_t>(text[i]);
                mShort[i] = static_cast<char>(text[i]);
            }
            if (units < 0x80)
            {
                mShort[n] = '\0';
                mView = std::string_view(mShort, n);
                return;
            }
        }
        // Reached by long texts and by short ones with a unit outside ASCII; only the latter kind
        // of content needs the converter.
        if (std::all_of(text.begin(), text.end(), [](wchar_t c) { return c >= 0 && c < 0x80; }))
            mText.assign(text.begin(), text.end());
        else
            mText = glo::string(text, encoding);
        mView = mText;
    }
    // mView may point into the object's own mShort or mText, so a copied view would still aim at
    // the source object.
    NameNarrow_t(const NameNarrow_t&) = delete;
    NameNarrow_t& operator=(const NameNarrow_t&) = delete;

    std::string_view View() const { return mView; }

private:
    char mShort[96];
    std::string mText;
    std::string_view mView;
};
} // namespace

bool NameEqual_t::operator()(const std::string& a, const std::string& b) const
{
    return a.size() == b.size() && NameComparePrimary(mSort, a.c_str(), b.c_str(), a.size()) == 0;
}

bool NamePartialEqual_t::operator()(const std::string& a, const std::string& b) const
{
    return NamePartialEqualOf(mSort, a, b);
}

bool NameLessThan_t::operator()(const std::string& a, const std::string& b) const
{
    return NameLessThanOf(mSort, a, b);
}

std::string NameSortKey(const std::wstring& text, const win::StringEncoding_t& encoding)
{
    // The view ends with the temporary, so the bytes are copied out within this statement.
    return std::string(NameNarrow_t(text, encoding).View());
}

bool WNameEqual_t::operator()(const std::wstring& a, const std::wstring& b) const
{
    if (a.size() != b.size())
        return false;
    const NameNarrow_t narrowA(a, mEncoding);
    const NameNarrow_t narrowB(b, mEncoding);
    return NameComparePrimary(mSort, narrowA.View().data(), narrowB.View().data(),
                              narrowA.View().size()) == 0;
}

bool WNamePartialEqual_t::operator()(const std::wstring& a, const std::wstring& b) const
{
    // Both temporaries live until the full expression ends, which keeps their views valid during
    // the call.
    return NamePartialEqualOf(mSort, NameNarrow_t(a, mEncoding).View(),
                              NameNarrow_t(b, mEncoding).View());
}

bool WNameLessThan_t::operator()(const std::wstring& a, const std::wstring& b) const
{
    return NameLessThanOf(mSort, NameNarrow_t(a, mEncoding).View(),
                          NameNarrow_t(b, mEncoding).View());
}
} // namespace mpl
