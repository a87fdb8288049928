/*
 * Runs mdb_lbl2sortkey in place on short labels and checks that a leading shield code byte turns
 * into a letter or a blank behind the rest.
 */
#include "UNT/MDB/mdb_StreetLabel.h"

#include <gtest/gtest.h>

#include <string>

TEST(StreetLabelTest, ShieldCodesSortAsTheirLetterAtTheEnd)
{
    struct Case_t
    {
        std::string label;
        std::string key;
    };
    const Case_t cases[] = {
        {std::string("\x02") + "10", "10U"},
        {std::string("\x01") + "95", "95I"},
        {std::string("\x06") + "7", "7O"},
        {std::string("\x07") + "7", "7 "},
        {"MAIN\x1fST", "MAIN ST"},
        {"", ""},
    };
    for (const Case_t& c : cases)
    {
        // The zeroed array ends the copied label, since std::string::copy writes no terminator.
        char text[16] = {};
        c.label.copy(text, c.label.size());
        EXPECT_EQ(mdb_lbl2sortkey(nullptr, text, sizeof text), 0);
        EXPECT_EQ(std::string(text), c.key) << c.label;
    }
}
