#pragma once
// Generic names of map features by type and sub-type, for features without a name of their
// own ("Lake", "Road", "Buoy"): the area, line and point tables, localized through the string
// table "MPL" (mpl_LabelUtils.h). Each routine keeps its text in its own string of the
// calling thread: the pointer stays valid until the same thread calls the same routine again.
// They never fail and never return null; any thread may call them.

#include "MPL/labels/mpl_LabelUtils.h"

#include <cstdint>

namespace mpl
{
// The tables (sorted by key) with their defaults "Unknown Area", "Unknown" and "Unknown".
const GenericLabelTable_t& GenericAreaLabels();
const GenericLabelTable_t& GenericLineLabels();
const GenericLabelTable_t& GenericPointLabels();
} // namespace mpl

// An area's generic name.
const char* mdb_get_generic_area_lbl(std::uint16_t type, std::uint8_t subtype);
// A line's generic name; the types 0x20-0x25 and 0x49 give the empty text (a constant, the
// thread's string untouched).
const char* mdb_get_generic_line_lbl(std::uint16_t type, std::uint8_t subtype);
// A point's generic name (types up to 0x13B); the out-pointer, when given, is set to null.
const char* mdb_get_generic_pnt_lbl(std::uint16_t type, std::uint8_t subtype, const void** out);
