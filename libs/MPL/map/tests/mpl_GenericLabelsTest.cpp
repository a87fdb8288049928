// Generic feature names and the engine's label callbacks: the three tables, the per-thread
// texts, a string table with one translation, shield texts, title case and the type
// descriptions of a family's TYP file (one with a description, one without, one that fails).
#include "MPL/labels/mpl_GenericLabels.h"
#include "MPL/map/mpl_LabelHooks.h"

#include "MPL/core/mpl_Exception.h"
#include "MPL/host/mpl_HostFiles.h"
#include "MPL/map/mpl_CustomDrawTypesCache.h"
#include "MPL/map/mpl_Map.h"
#include "UNT/MDB/core/mdb_CallbackException.h"
#include "UNT/MDB/core/mdb_Hooks.h"
#include "UNT/MDB/core/mdb_WorkArea.h"

#include "GLO/glo_String.h"
#include "MPL/host/tests/mpl_TestMaps.h"
#include "TDB/tdb_ProductDir.h"
#include "TST/tst_FreshProcess.h"
#include "TST/tst_ScratchFolder.h"
#include "WIN/tests/win_TestTree.h"
#include "WIN/win_Encoding.h"
#include "WIN/win_Locale.h"

#include "mapwriter/mdbw_Subdivision.h"
#include "mapwriter/mdbw_Tile.h"
#include "mapwriter/mdbw_Typ.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using mdbw::operator+;

namespace
{
// Unscoped, so the failure message can stream the value as a number: 0 for an area, 1 for a line,
// 2 for a point.
enum GenericLabelsTestKind_t
{
    gcTestArea,
    gcTestLine,
    gcTestPoint
};

// One row of the table test: a type and subtype pair, and the name wanted for it. The name is kept
// as the English key and translated at the check, so the rows hold in whatever language the test
// runs.
struct GenericLabelsTestCase_t
{
    GenericLabelsTestKind_t kind;
    std::uint16_t type;
    std::uint8_t subtype;
    const char* expected; // English key; null: the empty text
};

// Picks the engine routine by kind and hands its pointer on without a copy. The text belongs to
// that routine and changes with its next call on the same thread, so compare or copy it before
// asking for the same kind again.
const char* GenericLabelsTestLookUp(GenericLabelsTestKind_t kind, std::uint16_t type,
                                    std::uint8_t subtype)
{
    switch (kind)
    {
    case gcTestArea:
        return mdb_get_generic_area_lbl(type, subtype);
    case gcTestLine:
        return mdb_get_generic_line_lbl(type, subtype);
    // Points leave the switch and are answered by the return below it, which also gives the
    // function a result for a value outside the enum.
    case gcTestPoint:
        break;
    }
    // The last argument is an optional output; null means that the caller does not want it.
    return mdb_get_generic_pnt_lbl(type, subtype, nullptr);
}
} // namespace

TEST(GenericLabels, TablesAnswerEachPairAsListed)
{
    // Many rows sit on both sides of a boundary. Area 0x87 has a name at subtype 4 but gives the
    // default at 0 and 5, and area 0x83 names subtype 1 apart while 2 and 0xFF share one name. The
    // default is "Unknown Area" for areas and "Unknown" for lines and points. Line types such as
    // 0x20 give the empty text, which is not the same as the default.
    const GenericLabelsTestCase_t cases[] = {
        {gcTestArea, 0x3C, 0x00, "Lake"},
        {gcTestArea, 0x44, 0x00, "Lake"},
        {gcTestArea, 0x45, 0x00, "Unknown Area"},
        {gcTestArea, 0x50, 0x00, "Woods"},
        {gcTestArea, 0x81, 0x03, "Chart Exclusion Area"},
        {gcTestArea, 0x81, 0x09, "Land"},
        {gcTestArea, 0x85, 0x07, "Restricted Area"},
        {gcTestArea, 0x85, 0x09, "Restricted Area"},
        {gcTestArea, 0x87, 0x00, "Unknown Area"},
        {gcTestArea, 0x87, 0x04, "Fishing Hot Spots Chart"},
        {gcTestArea, 0x87, 0x05, "Unknown Area"},
        {gcTestArea, 0x89, 0x0F, "Track"},
        {gcTestArea, 0x89, 0x10, "Unknown Area"},
        {gcTestArea, 0x8C, 0x00, "Glacier"},
        {gcTestArea, 0x8C, 0x07, "Glacier"},
        {gcTestArea, 0x83, 0x01, "Intertidal Zone"},
        {gcTestArea, 0x83, 0x02, "Depth Area"},
        {gcTestArea, 0x83, 0xFF, "Depth Area"},
        {gcTestArea, 0xFFFF, 0xFF, "Unknown Area"},

        {gcTestLine, 0x00, 0x00, "Road"},
        {gcTestLine, 0x0D, 0x00, "Unknown"},
        {gcTestLine, 0x20, 0x00, nullptr},
        {gcTestLine, 0x25, 0x00, nullptr},
        {gcTestLine, 0x25, 0x07, nullptr},
        {gcTestLine, 0x49, 0x00, nullptr},
        {gcTestLine, 0x49, 0x05, nullptr},
        {gcTestLine, 0x49, 0x06, nullptr},
        {gcTestLine, 0x43, 0x01, "Depth Contour"},
        {gcTestLine, 0x43, 0x04, "Depth Area Border"},
        {gcTestLine, 0x46, 0x02, "Traffic Seperation Line"},
        {gcTestLine, 0x46, 0x0A, "Traffic Separation Zone"},
        {gcTestLine, 0x47, 0x00, "Unknown"},
        {gcTestLine, 0x47, 0x03, "Unknown"},
        {gcTestLine, 0x47, 0x06, "Chart Boundary"},
        {gcTestLine, 0x48, 0x0A, "Road"},
        {gcTestLine, 0x48, 0x0E, "Road"},
        {gcTestLine, 0x4B, 0x00, "Unknown"},
        {gcTestLine, 0x4B, 0x04, "Intl. Border"},

        {gcTestPoint, 0x2F, 0x0C, "Rest Area/Tourist Information"},
        {gcTestPoint, 0x2F, 0x1A, "Service"},
        {gcTestPoint, 0x2F, 0x0F, "ORVELT Dealer"},
        {gcTestPoint, 0x2A, 0x05, "Food and Drink"},
        {gcTestPoint, 0x2E, 0x03, "Shopping"},
        {gcTestPoint, 0x30, 0x00, "Unknown"},
        {gcTestPoint, 0x30, 0x0A, "Unknown"},
        {gcTestPoint, 0x30, 0x09, "Police Station"},
        {gcTestPoint, 0x18, 0x10, "Lighted Navaid"},
        {gcTestPoint, 0x1B, 0x17, "Navaid"},
        {gcTestPoint, 0x1D, 0x06, "Tide Station"},
        {gcTestPoint, 0x1D, 0x07, "Current Station"},
        {gcTestPoint, 0x102, 0x01, "Buoy"},
        {gcTestPoint, 0x102, 0x18, "Pole"},
        {gcTestPoint, 0x102, 0x19, "Buoy"},
        {gcTestPoint, 0x109, 0x00, "Unknown"},
        {gcTestPoint, 0x110, 0x0B, "Parking"},
        {gcTestPoint, 0x110, 0x0D, "Unknown"},
        {gcTestPoint, 0x13B, 0x01, "Depth Contour Point"},
        {gcTestPoint, 0x01, 0x00, "Unknown"},
    };
    for (const GenericLabelsTestCase_t& c : cases)
    {
        // A null key stands for the empty text and skips the translation. The comparison below
        // reads the routine's answer as a C string, so a routine without a name to give has to
        // return a pointer to "" and not null.
        const std::string expected = c.expected ? mpl::LocalizedLabel(c.expected) : "";
        EXPECT_EQ(expected, GenericLabelsTestLookUp(c.kind, c.type, c.subtype))
            << c.kind << " " << std::hex << c.type << " " << int{c.subtype};
    }
    // The empty text is a constant: the line routine's own text is left alone.
    const char* road = mdb_get_generic_line_lbl(0x00, 0);
    // The line routine runs again here while the pointer to its earlier text is still held; the
    // next check reads that text through the old pointer.
    EXPECT_STREQ("", mdb_get_generic_line_lbl(0x20, 0));
    EXPECT_EQ(mpl::LocalizedLabel("Road"), road);
}

TEST(GenericLabels, LookUpOfASmallTable)
{
    // An entry of the default label counts as none; an empty-text entry ends the look-up.
    constexpr mpl::GenericLabel_t entries[] = {
        {mpl::GenericLabelKey(5, 0), "Road"},    {mpl::GenericLabelKey(5, 3), "Unknown"},
        {mpl::GenericLabelKey(6, 2), "Unknown"}, {mpl::GenericLabelKey(7, 0), nullptr},
        {mpl::GenericLabelKey(7, 4), "Ferry"},   {mpl::GenericLabelKey(0x120, 0xFF), "Buoy"},
    };
    // The second member is the default label, given to pairs for which the entries hold no name.
    const mpl::GenericLabels_t labels({entries, "Unknown"});
    // The rows trace the order of the look-up. (5, 3) has an entry, but its text is the default,
    // so the look-up goes on to (5, 0) and finds "Road". (6, 2) is skipped in the same way, and
    // with no (6, 0) it ends at the default. (7, 5) has no entry and falls back to (7, 0), whose
    // null text gives the empty answer, not "Unknown". (0x120, 0) does not match the entry for
    // subtype 0xFF, because the fallback goes to subtype 0 and not to other subtypes.
    const struct
    {
        std::uint16_t type;
        std::uint8_t subtype;
        const char* expected; // null: the empty text
    } cases[] = {
        {5, 0, "Road"},        {5, 3, "Road"},        {5, 0xFF, "Road"},     {6, 2, "Unknown"},
        {6, 0, "Unknown"},     {7, 4, "Ferry"},       {7, 5, nullptr},       {7, 0, nullptr},
        {0x120, 0xFF, "Buoy"}, {0x120, 0, "Unknown"}, {0x121, 0, "Unknown"}, {0, 0, "Unknown"},
    };
    for (const auto& c : cases)
    {
        // Find answers null for the empty text. Both sides turn null into "(empty)", so a pointer
        // to a string of length zero would not pass for it.
        const std::string* found = labels.Find(c.type, c.subtype);
        EXPECT_EQ(c.expected ? mpl::LocalizedLabel(c.expected) : std::string("(empty)"),
                  found ? *found : std::string("(empty)"))
            << c.type << " " << int{c.subtype};
    }
}

TEST(GenericLabels, TextsLiveUntilTheSameRoutineRunsAgainOnTheSameThread)
{
    // Starts as its own address, a value that is not null, so the null check after the point
    // look-up proves that the routine wrote to it.
    const void* out = &out;
    // These pointers are kept across the calls below on purpose: the checks need the storage
    // itself, not copies of the texts.
    const char* area = mdb_get_generic_area_lbl(0x3C, 0);
    const char* line = mdb_get_generic_line_lbl(0x14, 0);
    const char* point = mdb_get_generic_pnt_lbl(0x2B, 1, &out);
    EXPECT_EQ(nullptr, out);
    const char* shield = mpl::IconText(0x01, false);
    EXPECT_EQ(mpl::LocalizedLabel("I-"), shield);
    // Calls of the other routines leave a routine's text alone.
    EXPECT_EQ(mpl::LocalizedLabel("Lake"), area);
    // Each routine keeps one string per thread, reused by its next call.
    EXPECT_EQ(area, mdb_get_generic_area_lbl(0x50, 0));
    // Both sides are char pointers, so this compares addresses and not texts: the second call has
    // to reuse the storage of the first.
    EXPECT_EQ(shield, mpl::IconText(0x02, false));
    // The pointer came from the call for "Lake" and now reads "Woods", as the later call rewrote
    // the string under it. A caller that needs a text for longer than that has to copy it.
    EXPECT_EQ(mpl::LocalizedLabel("Woods"), area);
    EXPECT_EQ(mpl::LocalizedLabel("Railroad"), line);
    EXPECT_EQ(mpl::LocalizedLabel("Hotel/Motel"), point);
    EXPECT_EQ(mpl::LocalizedLabel("US "), shield);

    // Another thread, asking the same routines at the same time, has texts of its own.
    const std::string ocean = mpl::LocalizedLabel("Ocean"), sea = mpl::LocalizedLabel("Sea");
    // A plain int is enough: the worker alone changes it, and this thread reads it after join.
    int wrong = 0;
    std::thread worker(
        [&]
        {
            // The worker alternates between "Sea" and "Ocean" while the main thread alternates
            // between "Airport" and "City". No text is common to both, so a string shared by the
            // threads would show up as a wrong text on one side or the other.
            for (int i = 0; i < 1000; ++i)
            {
                const char* text = mdb_get_generic_area_lbl(i % 2 ? 0x28 : 0x32, 0);
                // Yields between fetching the text and reading it, which gives the other thread a
                // chance to overwrite the text if the storage were shared.
                std::this_thread::yield();
                wrong += (i % 2 ? ocean : sea) != text;
            }
        });
    for (int i = 0; i < 1000; ++i)
    {
        const char* text = mdb_get_generic_area_lbl(i % 2 ? 0x01 : 0x07, 0);
        std::this_thread::yield();
        // Compares the content after the yield; the pointer by itself would not show that another
        // thread had written there.
        ASSERT_EQ(mpl::LocalizedLabel(i % 2 ? "City" : "Airport"), text);
    }
    // Has to come before the counter is read: join makes the worker's last additions visible here.
    worker.join();
    EXPECT_EQ(0, wrong);
}

TEST(GenericLabels, ShieldTexts)
{
    // A row has either a key, which goes through the translation, or a constant, which is compared
    // as it stands. Code 0x05 shows why the flag is part of the row: the long form is "HWY " and
    // the short form a single space. Codes without a shield text give "" and not the space.
    const struct
    {
        std::uint8_t code;
        bool shortForm;
        const char* expected; // English key; null: the constant text below
        const char* constant;
    } cases[] = {
        {0x01, false, "I-", nullptr},   {0x02, true, "US ", nullptr},
        {0x03, true, "HWY ", nullptr},  {0x05, false, "HWY ", nullptr},
        {0x20, true, "EXIT ", nullptr}, {0x05, true, nullptr, " "},
        {0x06, true, nullptr, " "},     {0x00, true, nullptr, ""},
        {0x07, true, nullptr, ""},      {0x21, false, nullptr, ""},
        {0x80, false, nullptr, ""},     {0xFF, true, nullptr, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected ? mpl::LocalizedLabel(c.expected) : std::string(c.constant),
                  mpl::IconText(c.code, c.shortForm))
            << int{c.code} << " " << c.shortForm;
}

TEST(GenericLabels, GenericLabelCallbackWithoutTypeFile)
{
    // The capacity is passed on its own in the calls below, so it has to stay equal to the size of
    // this array.
    char text[152];
    // Filled with a visible character, so that a byte the callback leaves untouched shows up in
    // the check for zeros.
    std::memset(text, 'x', sizeof text);
    // A null work area names no family, so the label comes from the generic tables and the result
    // is the application's code page. The second argument selects the table: 0 for areas, 2 for
    // lines and 4 for points.
    EXPECT_EQ(win::WindowsCodePage(), mpl::TypGenericLabel(nullptr, 0, 0x50, 0, text, 152));
    EXPECT_EQ(mpl::LocalizedLabel("Woods"), text);
    // The rest of the buffer is zero-filled.
    EXPECT_EQ(std::string(152 - std::strlen(text), '\0'),
              std::string(text + std::strlen(text), text + 152));

    // Kind 6 belongs to none of the three tables. Type 0x50 would be "Woods" as an area, but here
    // the answer is "Unknown", still with the application's code page.
    EXPECT_EQ(win::WindowsCodePage(), mpl::TypGenericLabel(nullptr, 6, 0x50, 0, text, 152));
    EXPECT_EQ(mpl::LocalizedLabel("Unknown"), text);
    // The empty text of line type 0x20 has to overwrite the label left in the buffer by the call
    // before.
    mpl::TypGenericLabel(nullptr, 2, 0x20, 0, text, 152);
    EXPECT_STREQ("", text);

    // A label longer than the buffer is cut to capacity - 1 bytes.
    const std::string woods = mpl::LocalizedLabel("Woods");
    // No terminator in the buffer at the start: with a capacity of 4, the callback has to write
    // three bytes of the label and the closing zero itself.
    char small[4] = {'x', 'x', 'x', 'x'};
    mpl::TypGenericLabel(nullptr, 0, 0x50, 0, small, sizeof small);
    EXPECT_EQ(woods.substr(0, 3), std::string(small));
    EXPECT_EQ('\0', small[3]);
    // A capacity of 1 leaves room for the terminator alone, so the result is the empty string and
    // nothing is written behind it.
    char one = 'x';
    mpl::TypGenericLabel(nullptr, 0, 0x50, 0, &one, 1);
    EXPECT_EQ('\0', one);

    // A map whose handle names a family the product directory does not know.
    auto workArea = std::make_unique<MDB_work_area_tag_type>();
    // The work area stores just the address of this handle, so the handle has to live until the
    // last call that uses the work area.
    MDB_user_hndl_type_struct handle;
    handle.family_id = 0xFFF0;
    workArea->id.user_hndl = &handle;
    // An unknown family is no error: the callback falls back to the generic point table, as it
    // does without a work area.
    EXPECT_EQ(win::WindowsCodePage(),
              mpl::TypGenericLabel(workArea.get(), 4, 0x2F, 0x0C, text, sizeof text));
    EXPECT_EQ(mpl::LocalizedLabel("Rest Area/Tourist Information"), text);
}

TEST(GenericLabels, TitleCaseOnlyInCodePagesItHandles)
{
    // The filter works in place within the given size. In code page 1252 the first letter of a
    // word stays a capital and the others become small.
    char label[32] = "OLD MILL ROAD";
    mpl::CaseFilter(1252, label, sizeof label);
    EXPECT_STREQ("Old Mill Road", label);
    // In UTF-8 the accented capital C3 89 becomes C3 A9. Both take two bytes, so the text keeps
    // its length. The word "DE" becomes "de" without a capital, so small words are treated apart.
    char utf8[32] = "CAF\xC3\x89 DE PARIS";
    mpl::CaseFilter(65001, utf8, sizeof utf8);
    EXPECT_STREQ("Caf\xC3\xA9 de Paris", utf8);
    // For these code pages the label has to come back unchanged, even though it is plain ASCII:
    // the code page decides, not the characters.
    for (const std::uint16_t codePage : {1251, 932, 0})
    {
        char kept[32] = "OLD MILL ROAD";
        mpl::CaseFilter(codePage, kept, sizeof kept);
        EXPECT_STREQ("OLD MILL ROAD", kept) << codePage;
    }
}

TEST(GenericLabels, CallbacksInstalledInTheEngineHookTable)
{
    // The hooks are not put back at the end, so they are installed in a process of their own, away
    // from the other tests.
    tst::InFreshProcess(
        []
        {
            mpl::InstallLabelHooks();
            char text[152];
            // Calls the engine's own routine, which reaches the callback through the hook. A
            // missing hook would show here, while a direct call of mpl::TypGenericLabel would not
            // notice it.
            EXPECT_EQ(win::WindowsCodePage(),
                      mdb_typ_get_generic_lbl(nullptr, 4, 0x2B, 0, text, sizeof text));
            EXPECT_EQ(mpl::LocalizedLabel("Lodging"), text);
            EXPECT_EQ(mpl::LocalizedLabel("EXIT "), mdb_get_icon_txt(0x20, true));
            char label[32] = "OLD MILL ROAD";
            mdb_case_fltr(1252, label, sizeof label);
            EXPECT_STREQ("Old Mill Road", label);

            // The abbreviation and unit conversions leave the label byte for byte.
            char buffer[16];
            // Fills the buffer with 0xF0 to 0xFF. There is no zero among them, so the size
            // argument is the one bound the conversions have, and a change to any of the 16 bytes
            // is seen.
            for (std::size_t i = 0; i < sizeof buffer; ++i)
                buffer[i] = static_cast<char>(0xF0 + i);
            // The length is given because the buffer has no terminator; the check after the
            // conversions builds its string in the same way.
            const std::string before(buffer, sizeof buffer);
            mdb_abbr_str(buffer, sizeof buffer);
            mdb_cnvt_elev_str(buffer, sizeof buffer, true);
            // A size of 3 inside the larger buffer: the comparison covers the 13 bytes behind it
            // as well.
            mdb_cnvt_dpth_str(buffer, 3, false);
            EXPECT_EQ(before, std::string(buffer, sizeof buffer));
        });
}

TEST(GenericLabels, StringTableTranslationInTheApplicationEncoding)
{
    // setenv changes the environment of the whole process, so this test must not share one with
    // the others.
    tst::InFreshProcess(
        []
        {
            // A string table "MPL" with one translation, for Danish (code page 1252).
            const tst::ScratchFolder_t resources;
            // The table is UTF-8 text with the English key, a tab and the translation on a line;
            // the line that starts with # is no entry. "Lake" is the one key translated.
            resources.Write("strings/da/MPL.txt", "# test table\nLake\tS\xC3\xB8\n");
            // The three variables are set before the first call that asks for a code page or a
            // label, so that the first look-up already sees them.
            setenv("KELVANE_RESOURCES", resources.Path().c_str(), 1);
            setenv("LC_ALL", "da_DK.UTF-8", 1);
            setenv("LANGUAGE", "da", 1);
            // The expected bytes below rest on this code page: the letter stored as C3 B8 in the
            // UTF-8 table is the single byte F8 in 1252.
            ASSERT_EQ(1252, win::WindowsCodePage());
            EXPECT_STREQ("S\xF8", mdb_get_generic_area_lbl(0x3C, 0));
            // Another pair, and below it a point type, lead to the same key "Lake", so one line of
            // the string table translates all of them.
            EXPECT_STREQ("S\xF8", mdb_get_generic_area_lbl(0x8B, 0x05));
            // A key the table does not hold comes back as its English text.
            EXPECT_STREQ("Woods", mdb_get_generic_area_lbl(0x50, 0));
            EXPECT_STREQ("S\xF8", mdb_get_generic_pnt_lbl(0x65, 0x0D, nullptr));
            EXPECT_STREQ("Unknown", mdb_get_generic_line_lbl(0x0D, 0));
        });
}

namespace
{
// A TYP file (code page 1250) of family 18: point 0x2F with a description, point 0x2B without
// one, point 0x2C whose description block ends inside its first text.
mdbw::Bytes_t GenericLabelsTestTyp()
{
    // One symbol shared by the three points: two colours, and ten pixels that alternate between
    // them. The records then differ in their first byte and in what follows the symbol.
    const mdbw::Bytes_t symbol = mdbw::Bytes_t{10, 1, 0x02, 0x00} + mdbw::TypColour(0xFF0000) +
                                 mdbw::TypColour(0x0000FF) +
                                 mdbw::TypPack({0, 1, 0, 1, 0, 1, 0, 1, 0, 1}, 2);
    mdbw::TypFile_t writer;
    // The callback returns the code page of the text it gives, so 1250 as a result shows that the
    // text came from this file.
    writer.codePage = 1250;
    // The first byte is 0x05 where a description block follows the symbol and 0x01 where none
    // does. The two have to agree, since the reader learns from the record whether to expect the
    // block.
    writer.AddPoint(mdb_typ_type_key(MDB_TYP_KIND_POINT, 0x2F, 0),
                    mdbw::Bytes_t{0x05} + symbol + mdbw::TypLabelBlock({{0, "Servis"}}));
    writer.AddPoint(mdb_typ_type_key(MDB_TYP_KIND_POINT, 0x2B, 0), mdbw::Bytes_t{0x01} + symbol);
    // The block announces three bytes and holds a 0, 'a' and 'b', with no zero to end the text.
    // The symbol before it is complete, so the point's style can still be read and the failure
    // comes with the description.
    writer.AddPoint(mdb_typ_type_key(MDB_TYP_KIND_POINT, 0x2C, 0), mdbw::Bytes_t{0x05} + symbol +
                                                                       mdbw::TypVarSize(3) +
                                                                       mdbw::Bytes_t{0, 'a', 'b'});
    return writer.Bytes();
}

// Family 18 with that TYP file, in a product directory of its own.
void GenericLabelsTestFamily(const tst::ScratchFolder_t& folder)
{
    const mdbw::Bytes_t bytes = GenericLabelsTestTyp();
    // The view carries an explicit size because the file contains zero bytes, at which a plain C
    // string would end. The family keeps the returned path, so the caller's folder has to outlive
    // the use of the TYP file.
    const std::wstring typ = folder.Write(
        "family.typ", std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    // Deletes everything below this folder of the test tree and creates it empty again, so
    // products left by an earlier run cannot join the family added here.
    const std::filesystem::path maps = win::test::TestTree().Root() / "data" / "Orvelt" / "Maps";
    std::filesystem::remove_all(maps);
    std::filesystem::create_directories(maps);
    // Allows a product directory without a map, which is the case here, and is set before the
    // directory is first used below.
    tdb::ProductDir_t::AllowNoMap(true);
    tdb::Family_t family;
    family.mId = 18;
    family.mName = L"Family 18";
    family.mTypPath = typ;
    // The product id holds the family in its upper 16 bits and the product in the lower: 18 << 16
    // | 1 is 0x120001. Its family has to match mId.
    tdb::ProductDir().AddProduct(family, tdb::Product_t(std::uint32_t{18} << 16 | 1));
    // Comes last, when the family and its TYP path are already in the product directory.
    mpl::InitializeCustomDrawTypes();
}
} // namespace

TEST(GenericLabels, TypeDescriptionsOfTheMapFamilyFirst)
{
    tst::InFreshProcess(
        []
        {
            const tst::ScratchFolder_t folder;
            GenericLabelsTestFamily(folder);
            // Stops here if the TYP file did not open: the generic fallback would otherwise hide
            // that in several of the checks below.
            ASSERT_TRUE(mpl::CustomDrawTypes(std::uint16_t{18})->IsOpen());

            auto workArea = std::make_unique<MDB_work_area_tag_type>();
            MDB_user_hndl_type_struct handle;
            // The callback finds the family through this handle, which has to outlive the calls
            // made with the work area.
            handle.family_id = 18;
            workArea->id.user_hndl = &handle;
            char text[152];
            EXPECT_EQ(1250, mpl::TypGenericLabel(workArea.get(), 4, 0x2F, 0, text, sizeof text));
            EXPECT_STREQ("Servis", text);
            // No description: the generic label, in the application's code page.
            EXPECT_EQ(win::WindowsCodePage(),
                      mpl::TypGenericLabel(workArea.get(), 4, 0x2B, 0, text, sizeof text));
            EXPECT_EQ(mpl::LocalizedLabel("Lodging"), text);
            // Areas and lines without custom styles: the generic label.
            mpl::TypGenericLabel(workArea.get(), 0, 0x50, 0, text, sizeof text);
            EXPECT_EQ(mpl::LocalizedLabel("Woods"), text);
            // A description that fails to read throws from the TYP reader; the callback
            // gives the generic label and keeps the exception for the engine's caller.
            mpl::CustomDrawPoint_t broken;
            // Fetches the style of the point, which gives the offset of its description but does
            // not read the text.
            mpl::CustomDrawTypes(std::uint16_t{18})->GetPointInfo(0x2C, 0, broken);
            ASSERT_TRUE(broken.CustomImageInfo().IsKnown());
            // Reads the description directly, without the callback, to show that the reader itself
            // throws.
            EXPECT_THROW(mpl::CustomDrawTypes(std::uint16_t{18})
                             ->GetDescription(static_cast<std::uint32_t>(
                                                  broken.CustomImageInfo().Value().label_offset),
                                              text, sizeof text),
                         mpl::MdbException_t);
            // Empties the slot for the kept exception, so that the one rethrown at the end can
            // only come from the callback below.
            mdb::ClearCallbackException();
            EXPECT_EQ(win::WindowsCodePage(),
                      mpl::TypGenericLabel(workArea.get(), 4, 0x2C, 0, text, sizeof text));
            EXPECT_EQ(mpl::LocalizedLabel("Attractions"), text);
            // The call above returned normally with a usable label; the failure is seen here,
            // where the kept exception is thrown again.
            EXPECT_THROW(mdb::RethrowCallbackException(), mpl::MdbException_t);
        });
}

TEST(GenericLabels, EngineNamesAnUnnamedPointOfAnOpenMap)
{
    tst::InFreshProcess(
        []
        {
            // A tile whose subdivision 2 holds one point of type 0x2F without a label; the
            // product directory that the TYP look-up reads knows family 18 only.
            const tst::ScratchFolder_t folder;
            GenericLabelsTestFamily(folder);
            std::vector<mdbw::SubdivSpec_t> s(2);
            s[0] = {1, 0, 0, 0x1000, 0x1000, 0x1000, {}, 0};
            s[1] = {0, 1, 0, 0x1000, 0x400, 0x400, {}, 0};
            // The third argument's neighbour, the second, is the label reference: 0 leaves the
            // point without a name of its own. The type 0x2F appears again in the type list below,
            // and the two have to stay the same.
            s[1].sections[0] = mdbw::PointRecord(0x2F, 0, 4, 4);
            mdbw::TileValues_t v;
            v.levels = {{0, 24, 0}, {1, 22, 0}};
            mdbw::PutSubdivisions(v, s);
            v.type_lists[2] = {0x2F, 0, 0};
            mplt::WriteFiles(folder, mdbw::MakeTile(v).SeparateFiles("12345678"));

            // Map id 1 has 0 in its upper 16 bits, so the map does not belong to family 18 and the
            // TYP description "Servis" must not be used for its point.
            const mpl::Map_t map(1, mplt::Database(folder), L"12345678", L"");
            // The id holds the subdivision in its upper 16 bits and the point's number, counted
            // from 1, in the lower: 0x20001 is point 1 of subdivision 2.
            const mpl::Point_t point = map.Point(0x20001);
            // Without the option the unnamed point stays unnamed, which also proves that the name
            // below does not come from the map.
            EXPECT_EQ(L"", map.GetLabel(point.main, 0));
            // Generic names asked for (label option 0x08).
            EXPECT_EQ(glo::wstring(mpl::LocalizedLabel("Service"), win::AppEncoding()),
                      map.GetLabel(point.main, 0x08));
        });
}

// The family's TYP file fails to read the description of the unnamed point: the exception
// passes the engine's label builder and reaches the map's caller.
TEST(GenericLabels, AnUnreadableTypeDescriptionReachesTheMapsCaller)
{
    tst::InFreshProcess(
        []
        {
            const tst::ScratchFolder_t folder;
            GenericLabelsTestFamily(folder);
            std::vector<mdbw::SubdivSpec_t> s(2);
            s[0] = {1, 0, 0, 0x1000, 0x1000, 0x1000, {}, 0};
            s[1] = {0, 1, 0, 0x1000, 0x400, 0x400, {}, 0};
            // Type 0x2C is the one whose description breaks off in the TYP file; the type list
            // below names the same type.
            s[1].sections[0] = mdbw::PointRecord(0x2C, 0, 4, 4);
            mdbw::TileValues_t v;
            v.levels = {{0, 24, 0}, {1, 22, 0}};
            mdbw::PutSubdivisions(v, s);
            v.type_lists[2] = {0x2C, 0, 0};
            mplt::WriteFiles(folder, mdbw::MakeTile(v).SeparateFiles("12345678"));

            // The upper half of this id is 18, so the map belongs to the family with the TYP file
            // and the label look-up goes there first.
            const mpl::Map_t map(std::uint32_t{18} << 16 | 1, mplt::Database(folder), L"12345678",
                                 L"");
            const mpl::Point_t point = map.Point(0x20001);
            // Without option 0x08 no description is asked for, so the damaged one does no harm.
            EXPECT_EQ(L"", map.GetLabel(point.main, 0));
            // The callback keeps the exception while the engine finishes the label, and GetLabel
            // throws it again once the engine has returned, instead of handing out the generic
            // name.
            EXPECT_THROW(map.GetLabel(point.main, 0x08), mpl::MdbException_t);
            // Nothing is left kept for a later call.
            EXPECT_NO_THROW(mdb::RethrowCallbackException());
        });
}
