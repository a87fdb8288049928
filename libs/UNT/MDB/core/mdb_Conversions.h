#pragma once
// Conversions between the engine's units and others: positions and angles between semicircles
// and radians (2^31 semicircles = pi radians, pi taken as 3.14159265358979), times of day and
// spans between hours:minutes:seconds and seconds, dates between month/day/year and seconds
// from 1989-12-31 00:00:00. Every converter takes two pointers whose roles the direction
// chooses, returns 1 unless said otherwise, and never throws. Angles that do not fit 32 bits
// wrap round the circle; a value that is not finite gives 0.

#include "UNT/MDB/core/mdb_Calendar.h"

#include <cstdint>

using UTL_cnvt_func_type = int (*)(void* a, void* b, std::uint32_t c, std::uint32_t d);

// Direction 1: the scposn_type at source to two doubles at target (latitude, longitude in
// radians). Otherwise two doubles at source to the scposn_type at target, truncated toward 0.
int utl_cnvt_posn(void* target, void* source, std::uint32_t ignored, std::uint32_t direction);

// Direction 1: a float in radians at source to an int32 in semicircles at target. Otherwise an
// int32 in semicircles to a float in radians, in (-pi, pi].
int utl_cnvt_sc(void* target, void* source, std::uint32_t ignored, std::uint32_t direction);

// Direction 4: a double in radians at source to an int32 in semicircles at target. Otherwise
// an int32 in semicircles to a double in radians, in (-pi, pi].
int utl_cnvt_sc_drad(void* target, void* source, std::uint32_t direction, std::uint32_t ignored);

// Between a time_type and an int32 of seconds. Direction other than 1: seconds = hours * 3600
// + minutes * 60 + seconds. Direction 1: seconds to hours, minutes and seconds; with timeOfDay
// 1 the seconds are taken modulo 86,400 (0 to 86,399) first; otherwise they are clamped to
// -32768:00:00 to 32767:59:59 and the result is 0 when clamped. A negative span keeps its sign
// in the hours: -1 s is -1:59:59, so that the formula above gives the seconds back.
int utl_cnvt_time_type(void* time, void* seconds, std::uint32_t timeOfDay, std::uint32_t direction);

// Between a date_type and a uint32 of seconds from 1989-12-31 00:00:00. Direction other than
// 1: the date to seconds (a date before 1989-12-31, or without a month 1-12, gives 0).
// Direction 1: seconds to the date.
int utl_cnvt_date_type(void* date, void* seconds, std::uint32_t ignored, std::uint32_t direction);

struct UTL_cnvt_tbl_entry_type
{
    UTL_cnvt_func_type cnvt;
    std::uint32_t unused[3];
};

// The converters in the engine's order: position, time, date, semicircles (float),
// semicircles (double).
extern const UTL_cnvt_tbl_entry_type UTL_cnvt_tbl[5];
