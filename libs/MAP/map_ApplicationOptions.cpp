/*
 * Works out once, from the application's internal name, which map display options apply, and hands
 * the same object to every caller.
 */
#include "MAP/map_ApplicationOptions.h"

#include "GLO/glo_Case.h"
#include "WIN/win_AppMetaData.h"
#include "WIN/win_Encoding.h"

namespace map
{
ApplicationOptions_t::ApplicationOptions_t()
    : ApplicationOptions_t(win::AppMetaData().InternalName())
{
}

ApplicationOptions_t::ApplicationOptions_t(const std::wstring& internalName)
    : mFamilyApplication(false), mSecondFlag(true)
{
    // find compares exact characters and both words are in capitals, so the name is upper-cased
    // first.
    const std::wstring name = glo::toupperstr(internalName, win::AsciiEncoding());
    mFamilyApplication = name.find(L"HOLLOWMERE") != std::wstring::npos ||
                         name.find(L"KESTROVE") != std::wstring::npos;
}

const ApplicationOptions_t& ApplicationOptions()
{
    static const ApplicationOptions_t options;
    return options;
}
} // namespace map
