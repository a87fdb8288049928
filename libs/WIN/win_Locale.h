#pragma once
// The application's language in the forms other programs and services expect. Everything
// follows the first of the user's preferred languages, read once from the locale environment;
// a change takes effect at the next start.

#include <cstdint>
#include <string>
#include <vector>

namespace win
{
// The value of an environment variable, or null when it is not set.
using EnvironmentReader_t = const char* (*)(const char* name);
const char* SystemEnvironment(const char* name);

// The user's preferred languages as language tags ("de", "pt-BR"), first preferred first:
// the list in LANGUAGE, else the locale of LC_ALL, LC_MESSAGES or LANG, whichever is set
// first. As with gettext, the C and POSIX locales (or none set) give no language and make
// LANGUAGE ignored.
std::vector<std::string> PreferredLanguages(EnvironmentReader_t environment = SystemEnvironment);

// The localisation key of a language tag or locale name: "zh-Hans" and "zh-Hant" for Chinese
// by script or region, "pt-BR" for Brazilian Portuguese, otherwise the language code alone.
std::string LocalizationKey(const std::string& language);

// The key of the first preferred language, "en" when there is none.
std::string AppLocalization(EnvironmentReader_t environment = SystemEnvironment);

struct LanguageForms_t
{
    std::uint16_t windowsCodePage;
    const wchar_t* winLangId;    // three-letter Windows abbreviation
    const wchar_t* dotNetLangId; // .NET culture name
    std::uint16_t languageId;    // Windows language identifier
};

// The forms of a localisation key (exact, case-sensitive). A key outside the table answers
// English; so does the language identifier of a known key that has none of its own.
LanguageForms_t LanguageFormsOf(const std::string& key);

// The two-letter ISO 639 code of a localisation key ("zh-Hans" gives "zh").
std::wstring ISOLanguageCode(const std::string& key);

// The forms of AppLocalization(), whose key is read once.
std::uint16_t WindowsCodePage();
std::wstring AppWinLangID();
std::wstring AppWinDotNetLangID();
std::uint16_t AppLanguageId();
const std::wstring& AppISOLangID();
// PreferredLanguages() as wide texts; ["en"] when there is none.
const std::vector<std::wstring>& PreferredISOLangIDs();
} // namespace win
