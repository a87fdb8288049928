#pragma once
// The GPX names of waypoint symbols ("sym"): the built-in symbols 0 to 253 and the custom
// symbols 500 to 563 ("Custom 0" to "Custom 63"). No two names are equal ignoring case.

#include "ODB/symbols/odb_Symbol.h"

#include <map>
#include <string>

namespace gpxex
{
using SymbolTable_t = std::map<odb::Symbol_t, std::wstring>;

struct SymbolTableWrapper_t
{
    SymbolTable_t mTable;
};

// The table, built on first use; safe from any thread.
const SymbolTable_t& Symbols();

// The name of a symbol; throws glo::OutOfRange_t (empty reason) for a symbol without one.
std::wstring SymbolName(odb::Symbol_t symbol);
} // namespace gpxex
