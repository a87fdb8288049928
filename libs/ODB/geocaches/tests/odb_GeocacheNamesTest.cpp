/*
 * Pins the lookup between size and type numbers and their names in both directions, with the
 * fallbacks for texts and values outside the tables. The last test also looks up the names of both
 * tables again, which fails as soon as two values share a name.
 */
#include "ODB/geocaches/odb_GeocacheNames.h"

#include <gtest/gtest.h>

namespace
{
TEST(GeocacheNames, SizeForString)
{
    // Blanks are not trimmed, so "micro " gives other. The dotted capital in the last text is no
    // ASCII letter, is not lower-cased and so keeps the text from matching "virtual".
    const struct
    {
        const wchar_t* text;
        odb::GeocacheSize_t size;
    } cases[] = {
        {L"Micro", odb::SizeMicro},          {L"MICRO", odb::SizeMicro},
        {L"micro ", odb::SizeOther},         {L"", odb::SizeOther},
        {L"Not Chosen", odb::SizeNotChosen}, {L"regular", odb::SizeRegular},
        {L"OTHER", odb::SizeOther},          {L"VİRTUAL", odb::SizeOther},
    };
    for (const auto& c : cases)
        EXPECT_EQ(odb::GeocacheContainerSizeForString(c.text), c.size) << c.text;
}

TEST(GeocacheNames, TypeForStringIsCaseSensitive)
{
    const struct
    {
        const wchar_t* text;
        odb::GeocacheType_t type;
    } cases[] = {
        {L"Traditional Cache", odb::TypeTraditional},
        {L"traditional cache", odb::TypeUnknown},
        {L"", odb::TypeUnknown},
        {L"Wherigo Cache", odb::TypeWherigo},
        {L"Cache In Trash Out Event", odb::TypeCacheInTrashOut},
        {L"Multi-cache", odb::TypeMulti},
    };
    for (const auto& c : cases)
        EXPECT_EQ(odb::GeocacheTypeForString(c.text), c.type) << c.text;
}

TEST(GeocacheNames, NamesOfValues)
{
    EXPECT_EQ(odb::GeocacheContainerStringForSize(odb::SizeNotChosen), L"not chosen");
    EXPECT_EQ(odb::GeocacheContainerSizeForString(L"not chosen"), odb::SizeNotChosen);
    // 7 and -1 lie just outside the sizes 0 to 6, and 13 just past the last type, 12.
    EXPECT_EQ(odb::GeocacheContainerStringForSize(static_cast<odb::GeocacheSize_t>(7)), L"other");
    EXPECT_EQ(odb::GeocacheContainerStringForSize(static_cast<odb::GeocacheSize_t>(-1)), L"other");
    EXPECT_EQ(odb::GeocacheStringForType(static_cast<odb::GeocacheType_t>(13)), L"Unknown Cache");
    EXPECT_EQ(odb::GeocacheStringForType(odb::TypeWebcam), L"Webcam Cache");
    // The loops below see just the entries that exist, so it is the counts that notice a missing
    // one.
    EXPECT_EQ(odb::GeocacheSizeNames().size(), 7u);
    EXPECT_EQ(odb::GeocacheTypeNames().size(), 13u);
    for (const auto& [type, name] : odb::GeocacheTypeNames())
        EXPECT_EQ(odb::GeocacheTypeForString(name), type) << name;
    for (const auto& [size, name] : odb::GeocacheSizeNames())
        EXPECT_EQ(odb::GeocacheContainerSizeForString(name), size) << name;
}
} // namespace
