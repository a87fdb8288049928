/*
 * Translated texts are looked up in resource folders that the tests write themselves, one
 * tab-separated file per language and section. TestResources_t takes a locale and an optional
 * language list, and the tests change LANGUAGE, LC_ALL and the folder to see which translation
 * WResourceString_t picks. The id's name doubles as the English text when nothing is found.
 * Further tests cover copying, filling placeholders, the default folder and the messages of
 * glo::InvalidInput_t.
 */
#include "WIN/win_ResourceString.h"

#include "WIN/win_Locale.h"
#include "WIN/win_ResourceFolder.h"

#include "WIN/tests/win_TestResources.h"

#include "GLO/glo_Exception.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

TEST(ResourceId, EqualWhenNameAndSectionAreEqual)
{
    EXPECT_TRUE(win::ResourceId_t(L"Open", L"GLO") == win::ResourceId_t(L"Open", L"GLO"));
    EXPECT_FALSE(win::ResourceId_t(L"Open", L"GLO") == win::ResourceId_t(L"Open", L"ODB"));
    // Names are compared with regard to case, and leaving out the section equals giving an empty
    // one.
    EXPECT_FALSE(win::ResourceId_t(L"Open") == win::ResourceId_t(L"open"));
    EXPECT_TRUE(win::ResourceId_t(L"Open") == win::ResourceId_t(L"Open", L""));
    EXPECT_TRUE(win::ResourceId_t().Name().empty());
}

TEST(ResourceString, ShowsTheTranslationOfTheUsersLanguage)
{
    const win::test::TestResources_t german("de_CH.UTF-8@euro");
    german.Write("strings/de/ODB.txt",
                 "Turn right onto %1$@\tRechts abbiegen auf %1$@\nOpen\tÖffnen\n");
    german.Write("strings/de_CH/ODB.txt", "Open\tÖffnen (CH)\n");
    german.Write("strings/de/Default.txt", "Cancel\tAbbrechen\n");

    // The encoding and modifier are dropped from the locale, leaving de_CH and then de. The
    // regional file has no such entry, so the general German one supplies it, while "Open" below
    // comes from de_CH.
    EXPECT_EQ(win::WResourceString_t(win::ResourceId_t(L"Turn right onto %1$@", L"ODB"), __FILE__,
                                     __LINE__)
                  .Str(),
              L"Rechts abbiegen auf %1$@");
    EXPECT_EQ(win::WResourceString_t(win::ResourceId_t(L"Open", L"ODB"), __FILE__, __LINE__).Str(),
              L"\u00d6ffnen (CH)");
    EXPECT_EQ(win::WResourceString_t(win::ResourceId_t(L"Cancel"), __FILE__, __LINE__).Str(),
              L"Abbrechen");
    // Default.txt serves ids without a section. It is no fallback for a named section, so this id
    // stays English.
    EXPECT_EQ(
        win::WResourceString_t(win::ResourceId_t(L"Cancel", L"ODB"), __FILE__, __LINE__).Str(),
        L"Cancel");
    EXPECT_EQ(win::WResourceString_t(win::ResourceId_t(L"Open", L"MAP"), __FILE__, __LINE__).Str(),
              L"Open");
}

TEST(ResourceString, TheLanguageListComesFirstAsForTheLanguageIds)
{
    const win::test::TestResources_t resources("fr_FR.UTF-8", "sv:de_AT:fr");
    resources.Write("strings/de/GLO.txt", "day\tTag\nweek\tWoche\n");
    resources.Write("strings/de_AT/GLO.txt", "day\tTag (AT)\n");
    resources.Write("strings/fr/GLO.txt", "day\tjour\nweek\tsemaine\nyear\tan\n");
    // The list is tried in order, and a region falls back to its language before the next entry:
    // "day" comes from de_AT, "week" from de, "year" from fr. Swedish has no file and is passed
    // over.
    EXPECT_EQ(win::WResourceString_t(win::ResourceId_t(L"day", L"GLO"), __FILE__, __LINE__).Str(),
              L"Tag (AT)");
    EXPECT_EQ(win::WResourceString_t(win::ResourceId_t(L"week", L"GLO"), __FILE__, __LINE__).Str(),
              L"Woche");
    EXPECT_EQ(win::WResourceString_t(win::ResourceId_t(L"year", L"GLO"), __FILE__, __LINE__).Str(),
              L"an");
    // The first entry of the list is reported, even though no translation exists for it.
    EXPECT_EQ(win::AppLocalization(), "sv");

    // Under the C locale the language list is ignored, so German is not used although its file is
    // there.
    const win::test::TestResources_t cLocale("C", "de");
    cLocale.Write("strings/de/GLO.txt", "day\tTag\n");
    EXPECT_EQ(win::WResourceString_t(win::ResourceId_t(L"day", L"GLO"), __FILE__, __LINE__).Str(),
              L"day");
}

// The folder and the languages are kept between look-ups, until a setting changes.
TEST(ResourceString, ALanguageChangedWhileRunningTakesEffectAtTheNextLookUp)
{
    const win::test::TestResources_t resources("fr_FR.UTF-8", "fr");
    resources.Write("strings/fr/GLO.txt", "day\tjour\n");
    resources.Write("strings/de/GLO.txt", "day\tTag\n");
    // A new string is built on each call, since an existing one keeps the text it found.
    const auto day = []
    { return win::WResourceString_t(win::ResourceId_t(L"day", L"GLO"), __FILE__, __LINE__).Str(); };
    EXPECT_EQ(day(), L"jour");
    EXPECT_EQ(day(), L"jour");
    setenv("LANGUAGE", "de", 1);
    EXPECT_EQ(day(), L"Tag");
    // LC_ALL set to C overrides the German list that was in force a line earlier.
    setenv("LC_ALL", "C", 1);
    EXPECT_EQ(day(), L"day");
    const win::test::TestResources_t other("fr_FR.UTF-8", "fr");
    // The French setting is back but the new folder is empty, so an answer of "jour" would come
    // from the folder used before.
    EXPECT_EQ(day(), L"day");
}

TEST(ResourceString, AMissingTranslationGivesTheEnglishText)
{
    // The German file is present in each round, yet none of these settings may select it,
    // including the one that holds a path step.
    for (const char* language : {"C", "POSIX", "en_US.UTF-8", "fr_FR", "../de", ""})
    {
        const win::test::TestResources_t resources(language);
        resources.Write("strings/de/GLO.txt", "day\tTag\n");
        EXPECT_EQ(
            win::WResourceString_t(win::ResourceId_t(L"day", L"GLO"), __FILE__, __LINE__).Str(),
            L"day")
            << language;
    }
}

TEST(ResourceString, CopiesKeepTheTextWithoutANewLookUp)
{
    const win::test::TestResources_t german("de");
    german.Write("strings/de/GLO.txt", "day\tTag\n");
    const win::WResourceString_t original(win::ResourceId_t(L"day", L"GLO"), __FILE__, __LINE__);
    // From here a new look-up would give "day", so "Tag" in the copy proves that the text itself
    // was copied.
    setenv("LC_ALL", "C", 1);
    const win::WResourceString_t copy(original);
    EXPECT_EQ(copy.Str(), L"Tag");
    EXPECT_TRUE(copy.ResourceId() == win::ResourceId_t(L"day", L"GLO"));

    win::WResourceString_t assigned(win::ResourceId_t(L"days", L"GLO"), __FILE__, __LINE__);
    EXPECT_EQ(assigned.Str(), L"days");
    assigned = original;
    EXPECT_EQ(assigned.Str(), L"Tag");
    EXPECT_TRUE(assigned.ResourceId() == original.ResourceId());
}

TEST(ResourceFolder, IsTheFolderNamedByTheEnvironmentOrBesideTheExecutable)
{
    const win::test::TestResources_t resources("C");
    EXPECT_EQ(win::ResourceFolder(), resources.Folder());
    // Without the variable the folder is derived instead, and its path must end in share/kelvane.
    unsetenv("KELVANE_RESOURCES");
    const std::filesystem::path installed = win::ResourceFolder();
    EXPECT_EQ(installed.filename(), "kelvane");
    EXPECT_EQ(installed.parent_path().filename(), "share");
}

TEST(ResourceString, ReplaceFillsThePlaceholdersAndKeepsTheText)
{
    const win::test::TestResources_t resources("C");
    const win::WResourceString_t turn(win::ResourceId_t(L"Turn right onto %1$@", L"ODB"), __FILE__,
                                      __LINE__);
    EXPECT_EQ(turn.Replace(L"Main Street", __FILE__, __LINE__), L"Turn right onto Main Street");
    EXPECT_EQ(turn.Str(), L"Turn right onto %1$@");

    // The numbers refer to positions in the list, counted from 1, so placeholders may come out of
    // order and repeat: with a and b, %2$@ is b both times.
    const win::WResourceString_t twice(win::ResourceId_t(L"%2$@ of %1$@, %2$@"), __FILE__,
                                       __LINE__);
    EXPECT_EQ(twice.Replace(std::vector<std::wstring>{L"a", L"b"}, __FILE__, __LINE__),
              L"b of a, b");
}

TEST(ResourceStringDeathTest, APlaceholderBeyondTheValuesHalts)
{
    const win::test::TestResources_t resources("C");
    const win::WResourceString_t text(win::ResourceId_t(L"%1$@ and %2$@"), __FILE__, __LINE__);
    const auto replace = [&]
    {
        // EXPECT_DEATH runs this in a child process, so the limit and the variable do not reach
        // later tests. The limit prevents a core file, and the cache path points into the test's
        // own folder.
        const rlimit noCore{0, 0};
        setrlimit(RLIMIT_CORE, &noCore);
        setenv("XDG_CACHE_HOME", resources.Folder().c_str(), 1);
        text.Replace(L"one", "caller.cpp", 77);
    };
    // Two placeholders get one value. The pattern is matched against the child's error output,
    // which must name the file passed to Replace.
    EXPECT_DEATH(replace(), "caller.cpp");
}

TEST(ResourceString, InvalidInputWordsItsMessageFromTheId)
{
    const win::test::TestResources_t german("de");
    german.Write("strings/de/FIL.txt", "Bad name\tFalscher Name\n");
    // The file and line are those handed to the constructor and are reported unchanged; the
    // message is the translated text of the id.
    const glo::InvalidInput_t error(win::ResourceId_t(L"Bad name", L"FIL"), "here.cpp", 5);
    EXPECT_EQ(error.Message(), L"Falscher Name");
    EXPECT_EQ(error.Reason(), L"Falscher Name");
    EXPECT_EQ(error.File(), "here.cpp");
    EXPECT_EQ(error.Line(), 5);
}
