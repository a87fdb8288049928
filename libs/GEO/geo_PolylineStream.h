#pragma once
// Polylines in documents: an unsigned 32-bit count, then the positions in their document
// form. Readers never throw: when the count or any position cannot be read the target stays
// as it was and the stream has failed; otherwise the target's vertices are replaced as a whole
// (a filtered polyline is not thinned).

#include "GEO/geo_Polyline.h"
#include "GEO/geo_PolylineWithAlt.h"

#include "DOC/doc_Input.h"
#include "DOC/doc_Output.h"

namespace geo
{
doc::Output_t& operator<<(doc::Output_t& out, const Polyline_t& polyline);
doc::Input_t& operator>>(doc::Input_t& in, Polyline_t& polyline);
doc::Output_t& operator<<(doc::Output_t& out, const PolylineWithAlt_t& polyline);
doc::Input_t& operator>>(doc::Input_t& in, PolylineWithAlt_t& polyline);
} // namespace geo
