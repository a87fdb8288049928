#pragma once
// Positions, extents and boxes on the argument stack of cross-thread calls, in host byte
// order. A position pushes its latitude, then its longitude; a box its south-west corner, its
// north-east corner, then its empty byte (1 empty, 0 not, nothing else for an empty box).

#include "GEO/geo_Box.h"

#include "THR/thr_Stack.h"

namespace geo
{
thr::Stack_t& operator<<(thr::Stack_t& stack, const Position_t& position);
// Throws glo::OutOfRange_t for a latitude beyond the poles.
thr::Stack_t& operator>>(thr::Stack_t& stack, Position_t& position);
thr::Stack_t& operator<<(thr::Stack_t& stack, const Semidiff_t& extent);
thr::Stack_t& operator>>(thr::Stack_t& stack, Semidiff_t& extent);
thr::Stack_t& operator<<(thr::Stack_t& stack, const Box_t& box);
thr::Stack_t& operator>>(thr::Stack_t& stack, Box_t& box);
} // namespace geo
