/*
 * Builds small in-memory spelling indexes from spec tables, opens them and checks what the country
 * and state stepping calls return. The fixture installs a language hook backed by a file-wide
 * variable, so a test can change the user's language between two listings of the same index. Each
 * listing runs first, then next, until a nonzero status, with one search structure carrying the
 * position from call to call. Expected results follow from the spec rows: their order, language
 * byte and links to other rows.
 */
#include "UNT/MDB/index/mdb_MdrCountry.h"

#include "mapwriter/mdbw_MdrSpell.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using mdbw::MdrSpellName_t;

// Shared by the tests in this file, so one that changes it must put 4 back.
std::uint8_t gCountryTestLanguage = 4;

std::uint8_t CountryTestLanguage()
{
    return gCountryTestLanguage;
}

// Keeps an opened index and the language hook alive together; the previous hooks return when it
// goes out of scope.
class CountryTestIndex_t
{
public:
    explicit CountryTestIndex_t(const mdbw::MdrSpellSpec_t& spec)
        : mMdr(std::map<std::string, mdbw::Bytes_t>{{"FAMILY.MDR", mdbw::MdrSpellIndex(spec)}}),
          mSaved(MDB_get_host_hooks())
    {
        // A failure here is recorded but construction continues, since the ASSERT forms return and
        // cannot be used in a constructor.
        EXPECT_EQ(mMdr.Open("FAMILY"), 0);
        // Starting from a copy of the saved hooks leaves every hook except the language one as it
        // was.
        MDB_host_hooks_type hooks = mSaved;
        hooks.get_language = CountryTestLanguage;
        MDB_set_host_hooks(&hooks);
    }
    ~CountryTestIndex_t() { MDB_set_host_hooks(&mSaved); }

    MDB_mdr_work_area_type* Wa() { return mMdr.Wa(); }

private:
    mdbw::MdrOpened_t mMdr;
    MDB_host_hooks_type mSaved;
};

// Countries in name order: DEUTSCHLAND (own name, position 2) is GERMANY in language 4 and
// ALLEMAGNE in language 5; SCHWEIZ is also neutral; FRANCE has no streets.
std::vector<MdrSpellName_t> CountryTestSpells()
{
    // The third value links a translated name to its primary row, counted from 1: GERMANY and
    // ALLEMAGNE both give 2, DEUTSCHLAND.
    return {
        {"ALLEMAGNE", 0x05, 2}, {"DEUTSCHLAND", 0x80, 0, 1}, {"FRANCE", 0x80},
        {"GERMANY", 0x04, 2},   {"SCHWEIZ", 0xC0, 0, 0, 3},
    };
}

// Collects names and, on request, country numbers. Any nonzero status ends the loop, so an error
// looks the same as the end of the list.
std::vector<std::string> CountryTestList(MDB_mdr_work_area_type* wa, std::uint32_t options,
                                         std::vector<std::int32_t>* countries = nullptr)
{
    char name[151];
    MDB_mdr_cntry_spell_sws_type s{};
    s.name = name;
    s.name_size = sizeof name;
    s.options = options;
    std::vector<std::string> names;
    for (int status = MDB_mdr_get_first_cntry(wa, &s); status == 0;
         status = MDB_mdr_get_next_cntry(wa, &s))
    {
        // Copied at once because the next step writes into the same buffer.
        names.emplace_back(name);
        if (countries)
            countries->push_back(s.country);
    }
    return names;
}
} // namespace

TEST(MdrCountry, ListsOwnNeutralAndUserLanguageEntriesWithTheirPrimaryCountry)
{
    mdbw::MdrSpellSpec_t spec;
    spec.country_spells = CountryTestSpells();
    CountryTestIndex_t index(spec);
    gCountryTestLanguage = 4;
    std::vector<std::int32_t> countries;
    EXPECT_EQ(CountryTestList(index.Wa(), 0, &countries),
              (std::vector<std::string>{"DEUTSCHLAND", "FRANCE", "GERMANY", "SCHWEIZ"}));
    // GERMANY reports 2, its primary row, while the others report their own positions. ALLEMAGNE
    // is left out of the list but still counts, so SCHWEIZ is 5.
    EXPECT_EQ(countries, (std::vector<std::int32_t>{2, 3, 2, 5}));
    // Language mode keeps those with streets; own language only drops own and neutral names.
    EXPECT_EQ(CountryTestList(index.Wa(), MDB_MDR_AREA_LANGUAGE_MODE),
              (std::vector<std::string>{"DEUTSCHLAND", "GERMANY", "SCHWEIZ"}));
    EXPECT_EQ(CountryTestList(index.Wa(), MDB_MDR_AREA_LANGUAGE_MODE | MDB_MDR_AREA_OWN_LANGUAGE),
              (std::vector<std::string>{"GERMANY"}));
    // The user's language absent from the table.
    gCountryTestLanguage = 9;
    EXPECT_EQ(CountryTestList(index.Wa(), MDB_MDR_AREA_LANGUAGE_MODE),
              (std::vector<std::string>{"DEUTSCHLAND", "SCHWEIZ"}));
    EXPECT_EQ(CountryTestList(index.Wa(), MDB_MDR_AREA_LANGUAGE_MODE | MDB_MDR_AREA_OWN_LANGUAGE),
              std::vector<std::string>{});
    gCountryTestLanguage = 4;
    // Previous walks back and stops at the first entry.
    char name[151];
    MDB_mdr_cntry_spell_sws_type s{};
    s.name = name;
    s.name_size = sizeof name;
    ASSERT_EQ(MDB_mdr_get_first_cntry(index.Wa(), &s), 0);
    ASSERT_EQ(MDB_mdr_get_next_cntry(index.Wa(), &s), 0);
    ASSERT_EQ(MDB_mdr_get_prev_cntry(index.Wa(), &s), 0);
    EXPECT_STREQ(name, "DEUTSCHLAND");
    // ALLEMAGNE comes earlier in the table, but its language is not the user's, so DEUTSCHLAND
    // counts as the first entry.
    EXPECT_EQ(MDB_mdr_get_prev_cntry(index.Wa(), &s), 3);
}

TEST(MdrCountry, ListsTheStatesOfOneCountryOrAll)
{
    mdbw::MdrSpellSpec_t spec;
    spec.country_spells = {
        {"AUSTRIA", 0x80, 0, 1, 0, 1}, {"LIECHTENSTEIN", 0x80}, {"SWISS", 0x80, 0, 1, 0, 3}};
    spec.state_spells = {
        {"BERN", 0x80, 0, 1}, {"SALZBURG", 0x80, 0, 1}, {"TIROL", 0x80}, {"VAUD", 0x05}};
    // State positions grouped by country. The last value of a country row is its start here,
    // counted from 1: AUSTRIA covers entries 1 and 2 (TIROL, SALZBURG), SWISS starts at 3 (BERN,
    // VAUD).
    spec.country_states = {3, 2, 1, 4};
    CountryTestIndex_t index(spec);
    // Passes out the first call's status so that an empty list can be told from an error.
    const auto states = [&](std::int32_t owner, std::uint32_t options, int* first_status = nullptr)
    {
        char name[151];
        MDB_mdr_state_spell_sws_type s{};
        s.name = name;
        s.name_size = sizeof name;
        s.owner = owner;
        s.options = options;
        std::vector<std::string> names;
        int status = MDB_mdr_get_first_state(index.Wa(), &s);
        if (first_status)
            *first_status = status;
        for (; status == 0; status = MDB_mdr_get_next_state(index.Wa(), &s))
            names.emplace_back(name);
        return names;
    };
    EXPECT_EQ(states(-1, 0), (std::vector<std::string>{"BERN", "SALZBURG", "TIROL"}));
    // Owner 0 also spans all countries; TIROL drops out because its row lacks the fourth value
    // that BERN and SALZBURG set to 1.
    EXPECT_EQ(states(0, MDB_MDR_AREA_LANGUAGE_MODE),
              (std::vector<std::string>{"BERN", "SALZBURG"}));
    // A single country's states come in country_states order, not name order.
    EXPECT_EQ(states(1, 0), (std::vector<std::string>{"TIROL", "SALZBURG"}));
    // VAUD belongs to this country too, but its language 5 is not the user's.
    EXPECT_EQ(states(3, 0), (std::vector<std::string>{"BERN"}));
    int status = 0;
    EXPECT_EQ(states(2, 0, &status), std::vector<std::string>{});
    EXPECT_EQ(status, 3); // a country without states
}

TEST(MdrCountry, GivesEachStateTheNameOfItsCountry)
{
    mdbw::MdrSpellSpec_t spec;
    spec.countries = {{1, 3, 0, "OESTERREICH"}, {2, 1, 0, "SCHWEIZ"}};
    spec.state_alphas = {{1, 7, 3, ""}, {2, 4, 1, ""}};
    // BERN's final 2 picks the second state_alphas row, whose 2 and 1 match the SCHWEIZ row;
    // TIROL's 1 leads to OESTERREICH the same way.
    spec.state_spells = {{"BERN", 0x80, 0, 0, 0, 0, 2}, {"TIROL", 0x80, 0, 0, 0, 0, 1}};
    CountryTestIndex_t index(spec);
    char name[151];
    char country[151];
    MDB_mdr_state_spell_sws_type s{};
    s.name = name;
    s.name_size = sizeof name;
    s.cntry_lbl = country;
    s.cntry_lbl_size = sizeof country;
    ASSERT_EQ(MDB_mdr_get_first_state(index.Wa(), &s), 0);
    EXPECT_STREQ(name, "BERN");
    EXPECT_STREQ(country, "SCHWEIZ");
    ASSERT_EQ(MDB_mdr_get_next_state(index.Wa(), &s), 0);
    EXPECT_STREQ(name, "TIROL");
    EXPECT_STREQ(country, "OESTERREICH");
    EXPECT_EQ(MDB_mdr_get_next_state(index.Wa(), &s), 3);
    // The failed step left the position on TIROL, so going back gives BERN.
    ASSERT_EQ(MDB_mdr_get_prev_state(index.Wa(), &s), 0);
    EXPECT_STREQ(name, "BERN");
}
