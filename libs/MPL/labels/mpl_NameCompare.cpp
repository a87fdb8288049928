#include "MPL/labels/mpl_NameCompare.h"

#include "GLO/glo_String.h"
#include "UNT/MDB/core/mdb_Srt.h"
#include "UNT/MDB/core/mdb_Status.h"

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
    return NameComparePrimary(sort, a.data(), b.data(), std::min(a.size(), b.size())) == 0;
}

bool NameLessThanOf(const MDB_srt_wa_tag_type& sort, std::string_view a, std::string_view b)
{
    const int c = NameComparePrimary(sort, a.data(), b.data(), std::min(a.size(), b.size()));
    if (a.size() == b.size() || c != 0)
        return c < 0;
    return a.size() < b.size();
}

// One text's walk over its primary weights: where it stands and the weights of its current
// character not compared yet.
struct NameWalk_t
{
    const wchar_t* at;
    const wchar_t* end;
    std::uint32_t index = 0;
    std::uint32_t count = 0;
    std::uint16_t weights[8] = {};

    bool Ended() const { return count == 0 && (at == end || *at == 0); }
};

enum class NameFetch_t
{
    Weights,
    Failed,
    Outside
};

// The next non-zero primary weights of a walk (one weight 0 at the end of the text); Outside at
// a unit beyond ASCII.
NameFetch_t NameFetchAscii(const mdb_srt_byte_weight_type* bytes, NameWalk_t& w)
{
    for (;;)
    {
        w.index = 0;
        if (w.at == w.end || *w.at == 0)
        {
            w.weights[0] = 0;
            w.count = 1;
            return NameFetch_t::Weights;
        }
        const auto unit = static_cast<std::uint32_t>(*w.at);
        if (unit >= 0x80)
            return NameFetch_t::Outside;
        const mdb_srt_byte_weight_type& b = bytes[unit];
        if (b.status != MDB_STATUS_SUCCESS)
            return NameFetch_t::Failed;
        std::copy(b.weights, b.weights + b.count, w.weights);
        w.count = b.count;
        ++w.at;
        if (w.count > 0)
            return NameFetch_t::Weights;
    }
}

// The primary-level order of two wide texts where it shows before any unit beyond ASCII, over
// a table whose bytes weigh the same whatever follows them: -1 or 1 as NameLessThanOf's
// comparison of the narrow forms would give it (every code page keeps ASCII as it is, and
// the narrow forms are at least as long as the ASCII read), 0 where it does not show so.
// Only the units up to the first difference are read.
int NameOrderAscii(const MDB_srt_wa_tag_type& sort, const std::wstring& a, const std::wstring& b)
{
    const mdb_srt_byte_weight_type* const bytes = mdb_srt_primary_byte_weights(&sort);
    if (!bytes)
        return 0;
    NameWalk_t walks[2] = {{a.data(), a.data() + a.size()}, {b.data(), b.data() + b.size()}};
    // Narrow units known to lie before the end of each narrow form: the ASCII units read, or
    // the whole text once its end is read.
    const auto known = [](const NameWalk_t& w, const std::wstring& text)
    { return w.at == w.end ? text.size() : static_cast<std::size_t>(w.at - text.data()); };
    for (std::size_t step = 0;; ++step)
    {
        const bool a_ended = walks[0].Ended();
        const bool b_ended = walks[1].Ended();
        int order = 0;
        if (a_ended || b_ended)
            order = a_ended && b_ended ? 0 : a_ended ? -1 : 1;
        else
        {
            for (NameWalk_t& w : walks)
                if (w.count == 0)
                    if (NameFetchAscii(bytes, w) != NameFetch_t::Weights)
                        return 0;
            const std::uint16_t wa = walks[0].weights[walks[0].index];
            const std::uint16_t wb = walks[1].weights[walks[1].index];
            if (wa != wb)
                order = wa < wb ? -1 : 1;
        }
        if (order != 0 || a_ended || b_ended)
            return step < std::min(known(walks[0], a), known(walks[1], b)) ? order : 0;
        for (NameWalk_t& w : walks)
            if (++w.index >= w.count)
                w.index = w.count = 0;
    }
}

// A wide text in the encoding, terminated. Every code page of a sort table keeps ASCII as it
// is, so an ASCII text (most names) needs no converter, and a short one no allocation.
class NameNarrow_t
{
public:
    NameNarrow_t(const std::wstring& text, const win::StringEncoding_t& encoding)
    {
        const std::size_t n = text.size();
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
        // A short text got here by holding a unit beyond ASCII.
        if (n >= sizeof mShort &&
            std::all_of(text.begin(), text.end(), [](wchar_t c) { return c >= 0 && c < 0x80; }))
            mText.assign(text.begin(), text.end());
        else
            mText = glo::string(text, encoding);
        mView = mText;
    }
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
    return NamePartialEqualOf(mSort, NameNarrow_t(a, mEncoding).View(),
                              NameNarrow_t(b, mEncoding).View());
}

bool WNameLessThan_t::operator()(const std::wstring& a, const std::wstring& b) const
{
    if (const int order = NameOrderAscii(mSort, a, b); order != 0)
        return order < 0;
    return NameLessThanOf(mSort, NameNarrow_t(a, mEncoding).View(),
                          NameNarrow_t(b, mEncoding).View());
}
} // namespace mpl
