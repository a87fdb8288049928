/*
 * Defines the texts that tell the program's pasteboard types apart, one per function. Each text is
 * a function-local static, built at the first call and unchanged afterwards, so the references
 * stay valid until the statics are destroyed at exit. The side that writes data and the side that
 * looks for it must use the same text, which calling the same function ensures.
 */
#include "WIN/win_Pasteboard.h"

namespace win
{
const std::wstring& PasteboardDraggingData()
{
    static const std::wstring type = L"Orvelt Dragging Data";
    return type;
}

const std::wstring& PasteboardFolderData()
{
    static const std::wstring type = L"Orvelt Folder Data";
    return type;
}

const std::wstring& PasteboardViaPointData()
{
    static const std::wstring type = L"Orvelt Via Point Data";
    return type;
}

const std::wstring& PasteboardFindResultData()
{
    // The text says "Results" where the function name has the singular; a search for one does not
    // find the other.
    static const std::wstring type = L"Orvelt Find Results Data";
    return type;
}

const std::wstring& PasteboardMultiCacheData()
{
    static const std::wstring type = L"Orvelt Multi-cache Data";
    return type;
}

const std::wstring& PasteboardEditingData()
{
    static const std::wstring type = L"Orvelt Editing Data";
    return type;
}

const std::wstring& PasteboardDeviceFolder()
{
    static const std::wstring type = L"Orvelt Device Folder";
    return type;
}

const std::wstring& PasteboardNamedTrailData()
{
    static const std::wstring type = L"Orvelt Named Trail Data";
    return type;
}

const std::wstring& PasteboardWaypointNamesData()
{
    // From here on the texts start with "Pasteboard" and no longer with the prefix used above.
    static const std::wstring type = L"Pasteboard Data Waypoint Names";
    return type;
}

const std::wstring& PasteboardRouteNamesData()
{
    static const std::wstring type = L"Pasteboard Data Route Names";
    return type;
}

const std::wstring& PasteboardTrackNamesData()
{
    static const std::wstring type = L"Pasteboard Data Track Names";
    return type;
}

const std::wstring& PasteboardKmlOverlayDataNamesData()
{
    static const std::wstring type = L"Pasteboard Data KmlOverlayData Names";
    return type;
}

const std::wstring& PasteboardJnxOverlayDataNamesData()
{
    static const std::wstring type = L"Pasteboard Data JnxOverlayData Names";
    return type;
}

const std::wstring& PasteboardTripDayData()
{
    // The text does not mention the day that the function name has.
    static const std::wstring type = L"Pasteboard Trip Data";
    return type;
}

const std::wstring& PasteboardTamselMovieInfo()
{
    static const std::wstring type = L"Pasteboard Tamsel MovieInfo";
    return type;
}

const std::wstring& PasteboardTamselMusicInfo()
{
    static const std::wstring type = L"Pasteboard Tamsel MusicInfo";
    return type;
}
} // namespace win
