/*
 * Checks that interface texts are loaded from the language's catalogue on first request and then
 * kept, using a temporary German catalogue.
 */
#include "TDB/tdb_Strings.h"

#include "WIN/tests/win_TestResources.h"

#include <gtest/gtest.h>

namespace
{
// Each text comes from the table "TDB" under its English key, and is kept once loaded.
TEST(Strings, TextsComeFromTheCatalogueTableAndAreKept)
{
    // Declared outside the block so that it outlives the German resources.
    tdb::Strings_t strings;
    {
        const win::test::TestResources_t german("de_DE.UTF-8");
        german.Write("strings/de/TDB.txt",
                     "No Map\tKeine Karte\nGlobal Map\tWeltkarte\n"
                     "No map printing\tKein Kartendruck\n"
                     "Reduced map window for printing\tDruckfenster\n"
                     "Reduced map window for detail viewing\tDetailfenster\n");
        EXPECT_EQ(strings.NoMapString(), L"Keine Karte");
        EXPECT_EQ(strings.NoProductPrintingString(), L"Kein Kartendruck");
        EXPECT_EQ(strings.ReducedWindowForPrintingString(), L"Druckfenster");
        EXPECT_EQ(strings.ReducedWindowForDetailViewingString(), L"Detailfenster");
    }
    EXPECT_EQ(strings.NoMapString(), L"Keine Karte") << "kept after the language changed";
    // The catalogue had "Weltkarte" for this key, but nobody asked for it inside the block, so the
    // English key is returned.
    EXPECT_EQ(strings.BaseMapString(), L"Global Map") << "loaded only when first asked for";
}
} // namespace
