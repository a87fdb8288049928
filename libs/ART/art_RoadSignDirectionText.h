#pragma once
// The directions text of a road sign: its exit numbers, road names and destinations (each kind
// joined by "/" in label order) put into the sentence that fits them, the maneuver's side and
// whether the way out is a ramp, such as "Take exit %1$@ to the right onto %2$@ towards %3$@".
// Texts come from the string table "MPL".

#include "ART/art_Maneuver.h"

#include "MPL/factory/mpl_MapReference.h"
#include "UNT/MDB/guidance/mdb_RoadSign.h"

#include <string>

namespace art
{
// streetName stands for the road names when the sign has neither road names nor destinations.
// A sign that yields no text at all (its labels unreadable or of no kind used here) and no
// street name gives an empty text: the node keeps its turn directions. A failed label read
// throws mpl::MdbException_t.
std::wstring RoadSignDirectionText(const mpl::MapReference_t& map,
                                   const MDB_rte_sign_loc_type& sign, const Maneuver_t& maneuver,
                                   const std::wstring& streetName);
} // namespace art
