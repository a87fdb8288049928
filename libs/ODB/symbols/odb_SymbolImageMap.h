#pragma once
// The display names of the built-in waypoint symbols as localized string ids (table "ODB"),
// keyed by symbol number 0 to 253. Custom and invalid symbols have no entry.

#include "ODB/symbols/odb_Symbol.h"

#include "WIN/win_ResourceId.h"

#include <map>

namespace odb
{
using SymbolImageMap_t = std::map<Symbol_t, win::ResourceId_t>;

// The one table of the process, filled on the first call; read-only afterwards.
const SymbolImageMap_t& SymbolImageMap();
} // namespace odb
