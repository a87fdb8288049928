// The name tables of route preferences, profiles and colours, and the route point "Subclass".
#include "GPXEX/gpxex_ConversionTables.h"
#include "GPXEX/gpxex_Subclass.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace
{
using namespace gpxex;

// The value found for the text, or -1.
template <class Table_t> int ByText(const Table_t& table, const std::wstring& text)
{
    // The result -1 can't be mistaken for a hit, as the values expected here run from 0 to 17.
    const auto found = table.FindBySecond(text);
    return found == table.end() ? -1 : static_cast<int>(found->first);
}

// The calculation, elevation and profile tables ignore case, while the colour table compares
// exactly, so "magenta" is not found. Blanks count in the names: "Faster Time" is not
// "FasterTime".
TEST(ConversionTables, TextsFindTheirValuesUnderEachTablesComparison)
{
    EXPECT_EQ(ByText(CalcTypeConversionTable(), L"FasterTime"), 0);
    EXPECT_EQ(ByText(CalcTypeConversionTable(), L"fastertime"), 0);
    EXPECT_EQ(ByText(CalcTypeConversionTable(), L"FASTERTIME"), 0);
    EXPECT_EQ(ByText(CalcTypeConversionTable(), L"Faster Time"), -1);
    EXPECT_EQ(ByText(CalcTypeConversionTable(), L"curvyroads"), 2);
    EXPECT_EQ(ByText(CalcTypeConversionTable(), L"Direct"), -1);
    EXPECT_EQ(ByText(ElevTypeConversionTable(), L"minimizeASCENT"), 1);
    EXPECT_EQ(ByText(ProfileConversionTable(), L"automotive"), 1);
    EXPECT_EQ(ByText(ProfileConversionTable(), L"Tour Cycling"), -1);
    EXPECT_EQ(ByText(ProfileConversionTable(), L"rv"), 13);
    EXPECT_EQ(ByText(DisplayColorTable(), L"Magenta"), 14);
    EXPECT_EQ(ByText(DisplayColorTable(), L"magenta"), -1);
    EXPECT_EQ(ByText(DisplayColorTable(), L"Transparent"), 17);
}

TEST(ConversionTables, ValuesFindTheirTexts)
{
    const ColorTable_t& colors = DisplayColorTable();
    // 0 and 18 lie just outside the colours, whose values run from 1 to 17.
    EXPECT_EQ(colors.FindByFirst(0), colors.end());
    EXPECT_EQ(colors.FindByFirst(18), colors.end());
    EXPECT_EQ(colors.FindByFirst(1)->second, L"Black");
    EXPECT_EQ(colors.FindByFirst(10)->second, L"Red");
    EXPECT_EQ(
        CalcTypeConversionTable().FindByFirst(odb::RoutePreferencesIntf_t::ShorterDistance)->second,
        L"ShorterDistance");

    // A null name means that the vehicle type has no name in GPX. The cases take both ends of the
    // table, the gap at 6, and values just outside.
    const struct
    {
        int type;
        const wchar_t* name;
    } names[] = {{0, nullptr}, {1, L"Automotive"}, {6, nullptr}, {7, L"Hiking"},
                 {13, L"RV"},  {14, nullptr},      {-1, nullptr}};
    for (const auto& c : names)
    {
        const glo::Optional_t<std::wstring> name =
            GpxProfileName(static_cast<pro::ProfileVehicleType_t>(c.type));
        EXPECT_EQ(name.IsKnown(), c.name != nullptr) << c.type;
        // EXPECT_EQ doesn't stop the test, so the value is read only when there is one, even after
        // the check above has failed.
        if (c.name != nullptr && name.IsKnown())
        {
            EXPECT_EQ(name.Value(), c.name);
        }
    }
}

std::string Hex(const gpxx3::Subclass_t& subclass)
{
    std::string text;
    char digits[3];
    for (std::size_t i = 0; i < subclass.size(); ++i)
    {
        // The inner cast keeps a byte such as 0xFF from being sign-extended to FFFFFFFF where char
        // is signed. Two digits and the terminating null fill the buffer.
        std::snprintf(digits, sizeof digits, "%02X",
                      static_cast<unsigned>(static_cast<unsigned char>(subclass.data()[i])));
        text += digits;
    }
    return text;
}

gpxx3::Subclass_t Bytes(const std::string& hex)
{
    std::string bytes;
    // Two digits make one byte. An empty text gives an empty Subclass, and a lone last digit would
    // be dropped.
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    return gpxx3::Subclass_t(xml_schema::hex_binary(bytes.data(), bytes.size()));
}

// Feature class, subclass, map id, link id, feature id and extended feature id.
std::string Fields(const odb::MapIds_t& ids)
{
    // Each byte is printed as a decimal number with a dot after it, so an unset one shows as
    // "255.".
    std::string ext;
    for (const std::uint8_t byte : ids.ExtFeatureId().Bytes())
        ext += std::to_string(byte) + ".";
    return std::to_string(ids.FeatureType()) + " " + std::to_string(ids.FeatureSubtype()) + " " +
           std::to_string(ids.MapId()) + " " + std::to_string(ids.LinkId()) + " " +
           std::to_string(ids.FeatureId()) + " " + ext;
}

TEST(Subclass, EncodesLittleEndianFieldsAndTheExtendedIdByteForByte)
{
    const odb::ExtFeatureId_t ext(odb::ExtFeatureId_t::Bytes_t{0x0D, 1, 2, 3, 4, 5, 6, 7});
    // The 18 bytes are a 2-byte class, a 4-byte map id, a 4-byte link id and the 8 bytes of the
    // extended id. The class is 0x123 + 0x1000 = 0x1123, which goes out as 23 11.
    EXPECT_EQ(Hex(GpxxSubclass(0x123 | 2 << 11, 0x01020304, 0x0A0B0C0D, ext)),
              "2311040302010D0C0B0A0D01020304050607");
    EXPECT_EQ(Hex(GpxxSubclass(odb::MapIds_t())), "000000000000FFFFFFFFFFFFFFFFFFFFFFFF");
    // Without a link id, the feature id stands in.
    EXPECT_EQ(Hex(GpxxSubclass(
                  odb::MapIds_t(0x123, 2, 0x01020304, odb::MapIds_t::gcNone, 0x11223344, ext))),
              "231104030201443322110D01020304050607");
    // With both ids given the link id wins, and the feature id 0x11223344 appears nowhere in the
    // bytes.
    EXPECT_EQ(Hex(GpxxSubclass(odb::MapIds_t(0x123, 2, 0x01020304, 0x0A0B0C0D, 0x11223344, ext))),
              "2311040302010D0C0B0A0D01020304050607");
}

TEST(Subclass, DecodesAsFarAsTheBytesGo)
{
    // A numeric field is read only when all its bytes are there: "23" is half a class and gives 0,
    // and three bytes of a map id give 0 too. The extended id is filled byte by byte, the rest
    // staying 255, and bytes past the 18th are ignored. The feature id stays 4294967295
    // throughout, since the value just read goes to the link id.
    const struct
    {
        const char* hex;
        const char* fields;
    } cases[] = {
        {"2311040302010D0C0B0A0D01020304050607",
         "291 2 16909060 168496141 4294967295 13.1.2.3.4.5.6.7."},
        {"2311040302010D0C0B0A0D01020304050607AABB",
         "291 2 16909060 168496141 4294967295 13.1.2.3.4.5.6.7."},
        {"2311040302010D0C0B0A0D01",
         "291 2 16909060 168496141 4294967295 13.1.255.255.255.255.255.255."},
        {"2311040302", "291 2 0 4294967295 4294967295 255.255.255.255.255.255.255.255."},
        {"23", "0 0 0 4294967295 4294967295 255.255.255.255.255.255.255.255."},
        {"", "0 0 0 4294967295 4294967295 255.255.255.255.255.255.255.255."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Fields(OdbMapIds(Bytes(c.hex))), c.fields) << c.hex;
}
} // namespace
