/*
 * Gives the engine label text through callbacks that InstallLabelHooks places in its hook table. A
 * generic name is first sought in the TYP file of the map's family, found by the family id in the
 * user handle, and taken from the generic tables when that yields nothing. Shield codes map to
 * localized texts built once and shared by the threads, while title casing works directly in the
 * engine's buffer. A generic name and its code page belong together: the buffer must be read in
 * the code page returned with it.
 */
#include "MPL/map/mpl_LabelHooks.h"

#include "MPL/host/mpl_HostFiles.h"
#include "MPL/labels/mpl_GenericLabels.h"
#include "MPL/labels/mpl_TitleCase.h"
#include "MPL/map/mpl_CustomDrawTypesCache.h"
#include "UNT/MDB/core/mdb_CallbackException.h"
#include "UNT/MDB/core/mdb_Hooks.h"
#include "UNT/MDB/core/mdb_WorkArea.h"

#include "WIN/win_Encoding.h"
#include "WIN/win_Locale.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <string>

namespace mpl
{
namespace
{
// The kinds are even numbers; a kind such as 1 or 3 matches no case below, so it gets no type
// description and ends as "Unknown".
constexpr std::uint8_t gcLabelHooksArea = 0;
constexpr std::uint8_t gcLabelHooksLine = 2;
constexpr std::uint8_t gcLabelHooksPoint = 4;

// The description of the type in the family's TYP file, written into the buffer; false when
// the family has no TYP file, the type no custom style or the style no description.
bool LabelHooksTypDescription(const CustomDrawTypes_t& types, std::uint8_t kind, std::uint16_t type,
                              std::uint8_t subtype, char* text, std::uint32_t capacity)
{
    std::uint32_t description = 0;
    switch (kind)
    {
    case gcLabelHooksPoint:
    {
        CustomDrawPoint_t point;
        // The call gives no result to test here; a point type without a custom style shows by its
        // image info not being known.
        types.GetPointInfo(type, subtype, point);
        if (!point.CustomImageInfo().IsKnown())
            return false;
        description = static_cast<std::uint32_t>(point.CustomImageInfo().Value().label_offset);
        break;
    }
    case gcLabelHooksLine:
    {
        MDB_typ_cline_tag_type line{};
        if (!types.GetLineInfo(type, subtype, line))
            return false;
        description = static_cast<std::uint32_t>(line.label_offset);
        break;
    }
    case gcLabelHooksArea:
    {
        MDB_typ_carea_tag_type area{};
        if (!types.GetAreaInfo(type, subtype, area))
            return false;
        description = static_cast<std::uint32_t>(area.label_offset);
        break;
    }
    default:
        return false;
    }
    // Each kind leaves its label offset in description, so the text is read in one place; false
    // sends the caller on to the generic tables.
    return types.GetDescription(description, text, capacity);
}

// The generic label of the feature from the tables, in the application's encoding.
std::string LabelHooksGeneric(std::uint8_t kind, std::uint16_t type, std::uint8_t subtype)
{
    switch (kind)
    {
    case gcLabelHooksPoint:
        return mdb_get_generic_pnt_lbl(type, subtype, nullptr);
    case gcLabelHooksLine:
        return mdb_get_generic_line_lbl(type, subtype);
    case gcLabelHooksArea:
        return mdb_get_generic_area_lbl(type, subtype);
    default:
    {
        static const std::string unknown = LocalizedLabel("Unknown");
        return unknown;
    }
    }
}

// The icon texts other than the blank, localized once.
struct LabelHooksIconTexts_t
{
    std::string interstate = LocalizedLabel("I-");
    std::string us = LocalizedLabel("US ");
    std::string highway = LocalizedLabel("HWY ");
    std::string exit = LocalizedLabel("EXIT ");
};

void LabelHooksAbbreviate(char*, std::uint32_t) {}

void LabelHooksConvertUnits(char*, std::uint32_t, bool) {}
} // namespace

std::uint16_t TypGenericLabel(MDB_work_area_tag_type* workArea, std::uint8_t kind,
                              std::uint16_t type, std::uint8_t subtype, char* text,
                              std::uint32_t capacity)
{
    // Zero capacity must end here: capacity - 1 below would wrap to 4294967295 and no longer limit
    // the copy.
    if (!text || capacity == 0)
        return win::WindowsCodePage();
    // Map_t::Prepare puts the family id into the user handle; a work area without a handle goes
    // straight to the generic label.
    if (workArea && workArea->id.user_hndl)
    {
        // No exception may unwind through the engine's label builder: it is kept for the
        // engine's caller, which rethrows it once the engine has returned, and the engine gets
        // the generic label meanwhile.
        try
        {
            const CustomDrawTypes_t* types = CustomDrawTypes(workArea->id.user_hndl->family_id);
            if (types->IsOpen() &&
                LabelHooksTypDescription(*types, kind, type, subtype, text, capacity))
                return types->CodePage();
        }
        catch (...)
        {
            mdb::KeepCallbackException();
        }
    }
    const std::string label = LabelHooksGeneric(kind, type, subtype);
    // One byte is kept for the terminating zero: "Unknown" with capacity 5 becomes "Unkn" and a
    // zero, with capacity 10 all seven letters and three zeros. The fill also wipes what a failed
    // type description may have left in the buffer.
    const std::size_t length = std::min<std::size_t>(label.size(), capacity - 1);
    std::memcpy(text, label.data(), length);
    std::memset(text + length, 0, capacity - length);
    return win::WindowsCodePage();
}

const char* IconText(std::uint8_t code, bool shortForm)
{
    static const LabelHooksIconTexts_t texts;
    const std::string* text = nullptr;
    switch (code)
    {
    case 0x01:
        text = &texts.interstate;
        break;
    case 0x02:
        text = &texts.us;
        break;
    case 0x03:
        text = &texts.highway;
        break;
    case 0x04:
    case 0x05:
    case 0x06:
        if (shortForm)
            return " ";
        text = &texts.highway;
        break;
    case 0x20:
        text = &texts.exit;
        break;
    default:
        return "";
    }
    return KeepLabelText(LabelRoutine_t::IconText, *text);
}

void CaseFilter(std::uint16_t codePage, char* text, std::uint32_t capacity)
{
    if (!text || capacity == 0)
        return;
    TitleCase(text, win::EncodingOfWindowsCodePage(codePage), capacity);
}

void InstallLabelHooks()
{
    // Map_t::Prepare comes here at each opening; call_once lets the first caller do the work and
    // makes concurrent ones wait until the table is set.
    static std::once_flag installed;
    std::call_once(installed,
                   []
                   {
                       // The present table is copied and changed, so hooks not named here keep the
                       // values they had.
                       MDB_host_hooks_type hooks = MDB_get_host_hooks();
                       hooks.typ_get_generic_lbl = TypGenericLabel;
                       hooks.get_icon_txt = IconText;
                       hooks.case_fltr = CaseFilter;
                       hooks.abbr_str = LabelHooksAbbreviate;
                       hooks.cnvt_elev_str = LabelHooksConvertUnits;
                       hooks.cnvt_dpth_str = LabelHooksConvertUnits;
                       MDB_set_host_hooks(&hooks);
                   });
}
} // namespace mpl
