#pragma once
// The engine's language: the engine language code of the user's interface language, which the
// map engine asks for through its MDB_get_language hook.

#include "WIN/win_Locale.h"

#include <cstdint>
#include <string>

namespace mpl
{
// The engine language code of a localisation key (win::LocalizationKey: "en", "pt-BR",
// "zh-Hans" ...): one of the 29 languages the engine knows, "no" read as "nb"; English (4)
// for any other key.
std::uint8_t EngineLanguageOf(const std::string& localization);

// The code of the application's localisation (win::AppLocalization), read from the given
// environment.
std::uint8_t EngineLanguage(win::EnvironmentReader_t environment);

// The code of the application's localisation, computed on the first call and kept for the
// process: the map library's MDB_get_language. Any thread may call it.
std::uint8_t MdbGetLanguage();

// Installs MdbGetLanguage into the engine's hook table; later calls do nothing.
void InstallLanguageHook();
} // namespace mpl
