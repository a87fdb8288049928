#pragma once
// Positions and boxes in binary streams and documents: latitude then longitude as signed
// 32-bit integers; an altitude behind a presence byte; a box behind an empty byte, then its
// north-east and south-west corners; a polyline (in documents only) as an unsigned 32-bit
// count, then its positions. Readers never throw: a failed stream leaves the target as it was,
// and a latitude beyond the poles sets the stream's bad state.

#include "GEO/geo_Box.h"
#include "GEO/geo_Polyline.h"
#include "GEO/geo_PolylineWithAlt.h"

#include "BIN/bin_istream.h"
#include "BIN/bin_ostream.h"
#include "DOC/doc_Input.h"
#include "DOC/doc_Output.h"

namespace geo
{
bin::ostream& operator<<(bin::ostream& out, const Position_t& position);
bin::istream& operator>>(bin::istream& in, Position_t& position);
doc::Output_t& operator<<(doc::Output_t& out, const Position_t& position);
doc::Input_t& operator>>(doc::Input_t& in, Position_t& position);

// In documents of header version 1.01 or older an unknown altitude still takes 8 bytes.
bin::ostream& operator<<(bin::ostream& out, const PositionWithAlt_t& position);
bin::istream& operator>>(bin::istream& in, PositionWithAlt_t& position);
doc::Output_t& operator<<(doc::Output_t& out, const PositionWithAlt_t& position);
doc::Input_t& operator>>(doc::Input_t& in, PositionWithAlt_t& position);

// A corner that could not be read stays at (0, 0): the stream's state tells.
bin::ostream& operator<<(bin::ostream& out, const Box_t& box);
bin::istream& operator>>(bin::istream& in, Box_t& box);
doc::Output_t& operator<<(doc::Output_t& out, const Box_t& box);
doc::Input_t& operator>>(doc::Input_t& in, Box_t& box);

bin::ostream& operator<<(bin::ostream& out, const BoxWithAlt_t& box);
bin::istream& operator>>(bin::istream& in, BoxWithAlt_t& box);
doc::Output_t& operator<<(doc::Output_t& out, const BoxWithAlt_t& box);
doc::Input_t& operator>>(doc::Input_t& in, BoxWithAlt_t& box);

// A polyline read whole replaces the target's vertices at once (a filtered polyline is not
// thinned); any failure leaves the target unchanged.
doc::Output_t& operator<<(doc::Output_t& out, const Polyline_t& polyline);
doc::Input_t& operator>>(doc::Input_t& in, Polyline_t& polyline);
doc::Output_t& operator<<(doc::Output_t& out, const PolylineWithAlt_t& polyline);
doc::Input_t& operator>>(doc::Input_t& in, PolylineWithAlt_t& polyline);
} // namespace geo
