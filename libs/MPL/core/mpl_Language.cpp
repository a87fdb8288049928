#include "MPL/core/mpl_Language.h"

#include "UNT/MDB/core/mdb_Hooks.h"

#include <algorithm>
#include <array>
#include <mutex>
#include <string_view>

namespace mpl
{
namespace
{
constexpr std::uint8_t gcLanguageEnglish = 4;

struct LanguageRow_t
{
    std::string_view localization;
    std::uint8_t code;
};

constexpr std::array<LanguageRow_t, 29> gcLanguageCodes = {{
    {"en", 4},  {"zh-Hans", 38}, {"zh-Hant", 39}, {"cs", 18}, {"da", 14},    {"de", 2},
    {"el", 23}, {"es", 8},       {"ar", 41},      {"he", 47}, {"fi", 6},     {"fr", 1},
    {"hu", 20}, {"hr", 19},      {"it", 5},       {"ja", 37}, {"ko", 36},    {"nl", 3},
    {"nb", 15}, {"uk", 43},      {"pl", 21},      {"pt", 16}, {"pt-BR", 35}, {"ru", 25},
    {"sk", 17}, {"sl", 24},      {"sv", 7},       {"th", 40}, {"tr", 22},
}};
} // namespace

std::uint8_t EngineLanguageOf(const std::string& localization)
{
    // Norwegian comes as its macrolanguage "no" from some locales; the engine knows Bokmål.
    const std::string_view key = localization == "no" ? std::string_view("nb") : localization;
    const auto row = std::find_if(gcLanguageCodes.begin(), gcLanguageCodes.end(),
                                  [&](const LanguageRow_t& r) { return r.localization == key; });
    // A language the engine does not know takes English rather than stopping the program: it
    // comes from the user's environment, not from the languages the application ships.
    return row == gcLanguageCodes.end() ? gcLanguageEnglish : row->code;
}

std::uint8_t EngineLanguage(win::EnvironmentReader_t environment)
{
    return EngineLanguageOf(win::AppLocalization(environment));
}

std::uint8_t MdbGetLanguage()
{
    static const std::uint8_t code = EngineLanguage(win::SystemEnvironment);
    return code;
}

void InstallLanguageHook()
{
    static std::once_flag installed;
    std::call_once(installed,
                   []
                   {
                       MDB_host_hooks_type hooks = MDB_get_host_hooks();
                       hooks.get_language = MdbGetLanguage;
                       MDB_set_host_hooks(&hooks);
                   });
}
} // namespace mpl
