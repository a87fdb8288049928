/*
 * Hands out copies of fixed texts, each looked up in the string table on first use and then kept
 * in a member of the shared Strings_t.
 */
#include "TDB/tdb_Strings.h"

#include "WIN/win_ResourceString.h"

namespace tdb
{
namespace
{
const std::wstring& CachedTdbText(std::wstring& cache, const wchar_t* key)
{
    // An empty cache means not looked up yet, so a text that is itself empty would be looked up on
    // each call.
    if (cache.empty())
        cache = win::WResourceString_t(win::ResourceId_t(key, L"TDB"), __FILE__, __LINE__).Str();
    return cache;
}
} // namespace

std::wstring Strings_t::BaseMapString()
{
    return CachedTdbText(mBaseMap, L"Global Map");
}

std::wstring Strings_t::NoMapString()
{
    return CachedTdbText(mNoMap, L"No Map");
}

std::wstring Strings_t::NoProductPrintingString()
{
    return CachedTdbText(mNoProductPrinting, L"No map printing");
}

std::wstring Strings_t::ReducedWindowForPrintingString()
{
    return CachedTdbText(mReducedWindowForPrinting, L"Reduced map window for printing");
}

std::wstring Strings_t::ReducedWindowForDetailViewingString()
{
    return CachedTdbText(mReducedWindowForDetailViewing, L"Reduced map window for detail viewing");
}

Strings_t& Strings()
{
    static Strings_t strings;
    return strings;
}
} // namespace tdb
