#pragma once
// Title case of map labels. The map library's title-case form arrives with the label text
// services; until it is installed here, labels asked for in title case come back as the
// engine decoded them.

#include "WIN/win_Encoding.h"

#include <string>

namespace mpl
{
// Converts the text to title case in place; the encoding is that of the text's map.
using TitleCaseHook_t = void (*)(std::wstring& text, const win::StringEncoding_t& encoding);

// Installs the title-case form (null: none). Install at start-up, before maps are read.
void SetTitleCaseHook(TitleCaseHook_t hook);
// Title-cases a label text through the installed form.
void TitleCaseLabel(std::wstring& text, const win::StringEncoding_t& encoding);
} // namespace mpl
