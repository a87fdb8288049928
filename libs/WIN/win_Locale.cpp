/*
 * Turns the locale environment into language tags, a tag into a localisation key, and a key into a
 * row of a constant table. PreferredLanguages reads the variables through a reader that callers
 * can replace, LocalizationKey reduces a tag to a key, and LanguageFormsOf looks the key up. The
 * functions for the running application share the key that AppKey works out on its first call, so
 * their answers agree with one another even if the environment changes later.
 */
#include "WIN/win_Locale.h"

#include "GLO/glo_String.h"
#include "WIN/win_Encoding.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <string_view>

namespace win
{
namespace
{
// The forms point at wide string literals, so copies of a row's forms stay valid for the whole
// run.
struct LanguageRow_t
{
    std::string_view key;
    LanguageForms_t forms;
};

// A language identifier of 0: the key has none of its own.
constexpr std::array gcLanguages{
    LanguageRow_t{"en", {1252, L"enu", L"en", 1033}},
    LanguageRow_t{"ar", {1256, L"aru", L"ar", 0}},
    LanguageRow_t{"zh-Hans", {936, L"chs", L"zh-Hans", 2052}},
    LanguageRow_t{"zh_CN", {936, L"chs", L"zh-Hans", 0}},
    LanguageRow_t{"zh-Hant", {950, L"cht", L"zh-Hant", 1028}},
    LanguageRow_t{"zh_TW", {950, L"cht", L"zh-Hant", 0}},
    LanguageRow_t{"cs", {1250, L"csy", L"cs", 1029}},
    LanguageRow_t{"da", {1252, L"dan", L"da", 1030}},
    LanguageRow_t{"de", {1252, L"deu", L"de", 1031}},
    LanguageRow_t{"el", {1253, L"ell", L"el", 1032}},
    LanguageRow_t{"es", {1252, L"esp", L"es", 1034}},
    LanguageRow_t{"fi", {1252, L"fin", L"fi", 1035}},
    LanguageRow_t{"fr", {1252, L"fra", L"fr", 1036}},
    LanguageRow_t{"he", {1255, L"heb", L"he", 0}},
    LanguageRow_t{"hu", {1250, L"hun", L"hu", 1038}},
    LanguageRow_t{"hr", {1250, L"hrv", L"hr", 1050}},
    LanguageRow_t{"it", {1252, L"ita", L"it", 1040}},
    LanguageRow_t{"ja", {932, L"jpn", L"ja", 1041}},
    LanguageRow_t{"ko", {949, L"kor", L"ko", 1042}},
    LanguageRow_t{"nl", {1252, L"nld", L"nl", 1043}},
    LanguageRow_t{"nb", {1252, L"nor", L"nb-NO", 1044}},
    LanguageRow_t{"pl", {1250, L"plk", L"pl", 1045}},
    LanguageRow_t{"pt", {1252, L"ptg", L"pt-PT", 2070}},
    LanguageRow_t{"pt-BR", {1252, L"ptb", L"pt", 1046}},
    LanguageRow_t{"ru", {1251, L"rus", L"ru", 1049}},
    LanguageRow_t{"sk", {1250, L"sky", L"sk", 1051}},
    LanguageRow_t{"sl", {1250, L"slv", L"sl", 1060}},
    LanguageRow_t{"sv", {1252, L"sve", L"sv-SE", 1053}},
    LanguageRow_t{"th", {874, L"tha", L"th", 1054}},
    LanguageRow_t{"tr", {1254, L"trk", L"tr", 1055}},
    LanguageRow_t{"uk", {1251, L"ukr", L"uk", 0}},
};

constexpr std::uint16_t gcEnglishLanguageId = 1033;

// The lambda takes unsigned char because std::tolower is undefined for negative values, which a
// plain char holds for bytes above 127 where it is signed.
std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    return text;
}

std::string Upper(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return std::toupper(c); });
    return text;
}

// "pt_BR.UTF-8@euro" gives "pt-BR"; the C and POSIX locales give an empty tag.
std::string LanguageTag(std::string_view locale)
{
    // Encoding and modifier go first; without either, find_first_of gives npos and substr keeps
    // the whole name.
    locale = locale.substr(0, locale.find_first_of(".@"));
    if (locale.empty() || locale == "C" || locale == "POSIX")
        return {};
    // Only the first separator splits the name; what follows it is upper-cased in one piece, so
    // "zh-Hans" becomes "zh-HANS". A separator with nothing behind it is dropped: "de_" gives
    // "de".
    const std::size_t separator = locale.find_first_of("_-");
    std::string tag = Lower(std::string(locale.substr(0, separator)));
    if (separator != std::string_view::npos && separator + 1 < locale.size())
        tag += "-" + Upper(std::string(locale.substr(separator + 1)));
    return tag;
}

// Read once: the language follows the user's choice at start-up.
const std::string& AppKey()
{
    static const std::string key = AppLocalization();
    return key;
}

// Makes an unset variable and an empty one look alike. The view refers to the reader's own text,
// which must outlive its use.
std::string_view Setting(EnvironmentReader_t environment, const char* name)
{
    const char* value = environment(name);
    return value == nullptr ? std::string_view() : std::string_view(value);
}
} // namespace

const char* SystemEnvironment(const char* name)
{
    return std::getenv(name);
}

std::vector<std::string> PreferredLanguages(EnvironmentReader_t environment)
{
    std::string_view locale;
    // An empty variable does not end the search: with LC_ALL="" and LANG="de_DE.UTF-8" the locale
    // comes from LANG.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
    {
        locale = Setting(environment, name);
        if (!locale.empty())
            break;
    }
    const std::string localeTag = LanguageTag(locale);
    if (localeTag.empty())
        return {};

    std::vector<std::string> languages;
    std::string_view list = Setting(environment, "LANGUAGE");
    while (!list.empty())
    {
        // "de_AT:C:en_US:de_AT" gives "de-AT" and "en-US": the C entry has an empty tag and the
        // repeated one is already in the list, so the order of preference is that of the first
        // mention.
        const std::size_t colon = list.find(':');
        const std::string tag = LanguageTag(list.substr(0, colon));
        if (!tag.empty() && std::find(languages.begin(), languages.end(), tag) == languages.end())
            languages.push_back(tag);
        list = colon == std::string_view::npos ? std::string_view() : list.substr(colon + 1);
    }
    // LANGUAGE was unset or held nothing usable, so the locale itself is the one preference.
    if (languages.empty())
        languages.push_back(localeTag);
    return languages;
}

std::string LocalizationKey(const std::string& language)
{
    // Passing through LanguageTag evens out case and separator, so the comparisons below need only
    // upper-case forms. A key put in again comes out unchanged: "zh-Hant" becomes "zh-HANT" and
    // then "zh-Hant".
    const std::string tag = LanguageTag(language);
    const std::size_t dash = tag.find('-');
    const std::string code = tag.substr(0, dash);
    const std::string rest = dash == std::string::npos ? std::string() : tag.substr(dash + 1);
    if (code == "zh")
        return rest == "HANT" || rest == "TW" || rest == "HK" || rest == "MO" ? "zh-Hant"
                                                                              : "zh-Hans";
    if (code == "pt" && rest == "BR")
        return "pt-BR";
    return code;
}

std::string AppLocalization(EnvironmentReader_t environment)
{
    const std::vector<std::string> languages = PreferredLanguages(environment);
    return languages.empty() ? "en" : LocalizationKey(languages.front());
}

LanguageForms_t LanguageFormsOf(const std::string& key)
{
    const auto row = std::find_if(gcLanguages.begin(), gcLanguages.end(),
                                  [&](const LanguageRow_t& r) { return r.key == key; });
    // The first row is the fallback for unknown keys, so English must stay at the head of the
    // table.
    LanguageForms_t forms = (row == gcLanguages.end() ? gcLanguages.front() : *row).forms;
    // The identifier goes into error reports, so every localisation must answer one.
    if (forms.languageId == 0)
        forms.languageId = gcEnglishLanguageId;
    return forms;
}

std::wstring ISOLanguageCode(const std::string& key)
{
    // Without a separator find_first_of gives npos and the whole key is kept.
    return glo::wstring(key.substr(0, key.find_first_of("-_")), AsciiEncoding());
}

std::uint16_t WindowsCodePage()
{
    return LanguageFormsOf(AppKey()).windowsCodePage;
}

std::wstring AppWinLangID()
{
    return LanguageFormsOf(AppKey()).winLangId;
}

std::wstring AppWinDotNetLangID()
{
    return LanguageFormsOf(AppKey()).dotNetLangId;
}

std::uint16_t AppLanguageId()
{
    return LanguageFormsOf(AppKey()).languageId;
}

const std::wstring& AppISOLangID()
{
    static const std::wstring code = ISOLanguageCode(AppKey());
    return code;
}

const std::vector<std::wstring>& PreferredISOLangIDs()
{
    // Built by the first call and shared from then on. The tags keep their region, "pt-BR" for
    // instance, unlike AppISOLangID, which cuts it off.
    static const std::vector<std::wstring> languages = []
    {
        std::vector<std::wstring> wide;
        for (const std::string& language : PreferredLanguages())
            wide.push_back(glo::wstring(language, AsciiEncoding()));
        if (wide.empty())
            wide.push_back(L"en");
        return wide;
    }();
    return languages;
}
} // namespace win
