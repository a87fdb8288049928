#pragma once
// Auxiliary geometry of format-2 maps in its huffman form. Lines: a forward bit stream, most
// significant bit first, of huffman-coded longitude and latitude deltas after the line's first
// point, with a small header giving each axis's sign coding and how per-point values are
// coded. Points of an LPL group: a backward stream of such deltas, one point per call.
// Statuses: 0 success (also when the stream ends early: the points decoded so far
// stay); 1 a bad argument, no first point, no huffman table for the stream, or a point value
// too wide for the free bits of the latitude; any other value is the file layer's, passed on.

#include "UNT/MDB/core/mdb_HuffState.h"
#include "UNT/MDB/core/mdb_WorkArea.h"
#include "UNT/MDB/tile/mdb_Lines.h"

#include <cstdint>

// Bit 15 of the point limit: per-point values go into the latitude's free low bits.
constexpr std::uint32_t gcMdbGeoNodeMark = 0x8000;

// Decodes the stream of `length` bytes at RGN file position `offset` onto the line, whose
// first point (and box) the caller has set: shift is the subdivision's bits, precision the
// extra bits of its level. limit (bits 0-14) bounds the line's points, the first included;
// continuation set means the stream has no header (its axes then carry sign bits and points
// carry no values). The huffman table is the RGN's record ((RGN flags bits 1-4) - 1).
[[nodiscard]] int mdb_fetch_aux_huff_geo_frmt2(MDB_work_area_tag_type* work_area,
                                               std::uint32_t offset, std::uint8_t shift,
                                               std::uint8_t precision, std::uint32_t length,
                                               mdb_ual_type_tag* line, std::uint32_t limit,
                                               std::uint8_t continuation);

// The next point of the LPL group in the work area: a longitude and a latitude symbol of the
// NET huffman table (NET flags bits 2-5) read backward after the group's consumed bits,
// shifted up over the subdivision's bits and extra precision, signed by the group's sign
// codes (longitude first; none: a sign bit after each nonzero delta) and added to the
// group's position. 1 when the stream is used up or ends inside the point.
[[nodiscard]] int mdb_fetch_aux_pnt_huff_frmt2(MDB_work_area_tag_type* work_area);
