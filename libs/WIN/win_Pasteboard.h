#pragma once
// The private pasteboard types under which the program's own data travels in drag and drop
// and copy and paste. Each function returns the same text object on every call.

#include <string>

namespace win
{
const std::wstring& PasteboardDraggingData();
const std::wstring& PasteboardFolderData();
const std::wstring& PasteboardViaPointData();
const std::wstring& PasteboardFindResultData();
const std::wstring& PasteboardMultiCacheData();
const std::wstring& PasteboardEditingData();
const std::wstring& PasteboardDeviceFolder();
const std::wstring& PasteboardNamedTrailData();
const std::wstring& PasteboardWaypointNamesData();
const std::wstring& PasteboardRouteNamesData();
const std::wstring& PasteboardTrackNamesData();
const std::wstring& PasteboardKmlOverlayDataNamesData();
const std::wstring& PasteboardJnxOverlayDataNamesData();
const std::wstring& PasteboardTripDayData();
const std::wstring& PasteboardTamselMovieInfo();
const std::wstring& PasteboardTamselMusicInfo();
} // namespace win
