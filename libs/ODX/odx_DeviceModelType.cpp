#include "ODX/odx_DeviceModelType.h"

#include "GLO/glo_Case.h"

#include <array>

namespace odx
{
namespace
{
// Marks the family whose type its model number refines.
constexpr std::int32_t gcRefined = -1;

struct Family_t
{
    const wchar_t* key;
    // The key written with a diacritic; null when it has none.
    const wchar_t* variant;
    std::int32_t type;
};

// In testing order: a key that is part of a longer one stands after it.
constexpr std::array<Family_t, 9> gcFamilies = {{
    {L"Pathmark", L"P\u00e1thmark", 1},
    {L"Trekline", nullptr, gcRefined},
    {L"Summitra", L"Summ\u00edtra", 6},
    {L"Coastrider", nullptr, 3},
    {L"Ridgeway Pro", nullptr, 5},
    {L"Ridgeway", nullptr, 4},
    {L"Tidewalker", L"T\u00eddewalker", 7},
    {L"Lumenroute", L"L\u00famenroute", 10},
    {L"Aurela", nullptr, 11},
}};

// Model numbers of the refined family, by type. " 405" begins with " 40": the first group
// is tested first.
struct Suffixes_t
{
    std::array<const wchar_t*, 5> suffixes;
    std::int32_t type;
};

constexpr std::array<Suffixes_t, 3> gcSuffixes = {{
    {{L" 300", L" 350", L" 405", L" 450", L" 500"}, 2},
    {{L" 40", L" 60", nullptr, nullptr, nullptr}, 8},
    {{L" 70", L" 80", nullptr, nullptr, nullptr}, 9},
}};
constexpr std::int32_t gcRefinedDefault = 2;

std::wstring Folded(const std::wstring& text)
{
    return glo::tolowerstr(text, win::gcEncodingUtf8);
}
} // namespace

std::int32_t DeviceModelType(const std::wstring& displayName, const std::wstring& modelDescription)
{
    const std::wstring name = Folded(displayName);
    const std::wstring model = Folded(modelDescription);
    const auto occurs = [&](const wchar_t* key)
    {
        const std::wstring folded = Folded(key);
        return name.find(folded) != std::wstring::npos || model.find(folded) != std::wstring::npos;
    };
    for (const Family_t& family : gcFamilies)
    {
        if (!occurs(family.key) && (family.variant == nullptr || !occurs(family.variant)))
            continue;
        if (family.type != gcRefined)
            return family.type;
        for (const Suffixes_t& group : gcSuffixes)
            for (const wchar_t* suffix : group.suffixes)
                if (suffix != nullptr && occurs(suffix))
                    return group.type;
        return gcRefinedDefault;
    }
    return 0;
}
} // namespace odx
