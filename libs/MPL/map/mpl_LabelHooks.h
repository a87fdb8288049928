#pragma once
// The map library's label callbacks of the engine's hook table (mdb_Hooks.h): generic names of
// features without a name of their own (the type description of the family's TYP file first),
// the texts of highway-shield codes, title case, and the abbreviation and unit conversions,
// which leave the label as it is. They run on the engine caller's thread and never throw.

#include <cstdint>

struct MDB_work_area_tag_type;

namespace mpl
{
// Writes the generic name of a feature (kind 0 area, 2 line, 4 point; any other kind
// "Unknown") into the buffer, cut to capacity - 1 bytes and zero-filled after it, and returns
// its Windows code page: the TYP file's for a type description of the map's family, else
// win::WindowsCodePage(). An exception met on the way (a TYP file that fails to read, no
// memory) is kept for the engine's caller (mdb::KeepCallbackException) and the generic label
// taken.
std::uint16_t TypGenericLabel(MDB_work_area_tag_type* workArea, std::uint8_t kind,
                              std::uint16_t type, std::uint8_t subtype, char* text,
                              std::uint32_t capacity);
// The text of a shield code: "I-", "US ", "HWY ", a blank or "HWY " (codes 4-6, short or long
// form), "EXIT " (0x20), else the empty text. Localized texts stay valid until the thread
// calls it again; the blank and the empty text are constants.
const char* IconText(std::uint8_t code, bool shortForm);
// Title case of a label of the code page, in place (mpl::TitleCase: code pages 1252 and UTF-8
// only), within capacity bytes.
void CaseFilter(std::uint16_t codePage, char* text, std::uint32_t capacity);

// Installs the callbacks into the engine's hook table; later calls do nothing.
void InstallLabelHooks();
} // namespace mpl
