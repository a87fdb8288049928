#pragma once
// Title case of map labels asked for with option 0x800: the map library's own form
// (mpl::TitleCase), or a form installed in its place.

#include "WIN/win_Encoding.h"

#include <string>

namespace mpl
{
// Converts the text to title case in place; the encoding is that of the text's map.
using TitleCaseHook_t = void (*)(std::wstring& text, const win::StringEncoding_t& encoding);

// Installs a form in place of mpl::TitleCase (null: mpl::TitleCase again). Install before
// maps are read.
void SetTitleCaseHook(TitleCaseHook_t hook);
// Title-cases a label text through the form in use.
void TitleCaseLabel(std::wstring& text, const win::StringEncoding_t& encoding);
} // namespace mpl
