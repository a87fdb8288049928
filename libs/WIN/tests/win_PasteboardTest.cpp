/*
 * Checks the names that mark kinds of data on the pasteboard. One table pairs each function with
 * its text, and one loop tests both the text and that the function returns a reference to a
 * lasting object.
 */
#include "WIN/win_Pasteboard.h"

#include <gtest/gtest.h>

#include <string>

TEST(Pasteboard, TypesAreFixedTextsThatStayTheSameObject)
{
    // The texts follow no common pattern, so each is spelled out in full here.
    const struct
    {
        const std::wstring& (*function)();
        const wchar_t* text;
    } cases[] = {
        {win::PasteboardDraggingData, L"Orvelt Dragging Data"},
        {win::PasteboardFolderData, L"Orvelt Folder Data"},
        {win::PasteboardViaPointData, L"Orvelt Via Point Data"},
        {win::PasteboardFindResultData, L"Orvelt Find Results Data"},
        {win::PasteboardMultiCacheData, L"Orvelt Multi-cache Data"},
        {win::PasteboardEditingData, L"Orvelt Editing Data"},
        {win::PasteboardDeviceFolder, L"Orvelt Device Folder"},
        {win::PasteboardNamedTrailData, L"Orvelt Named Trail Data"},
        {win::PasteboardWaypointNamesData, L"Pasteboard Data Waypoint Names"},
        {win::PasteboardRouteNamesData, L"Pasteboard Data Route Names"},
        {win::PasteboardTrackNamesData, L"Pasteboard Data Track Names"},
        {win::PasteboardKmlOverlayDataNamesData, L"Pasteboard Data KmlOverlayData Names"},
        {win::PasteboardJnxOverlayDataNamesData, L"Pasteboard Data JnxOverlayData Names"},
        {win::PasteboardTripDayData, L"Pasteboard Trip Data"},
        {win::PasteboardTamselMovieInfo, L"Pasteboard Tamsel MovieInfo"},
        {win::PasteboardTamselMusicInfo, L"Pasteboard Tamsel MusicInfo"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.function(), c.text);
        // Compares addresses, not texts: two calls must return the same object, so a caller may
        // keep the reference.
        EXPECT_EQ(&c.function(), &c.function());
    }
}
