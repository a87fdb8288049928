#include "ODB/symbols/odb_SymbolImageMap.h"

#include "ODB/symbols/odb_SymbolNames.h"

namespace odb
{
namespace
{
SymbolImageMap_t MakeSymbolImageMap()
{
    SymbolImageMap_t table;
    for (Symbol_t symbol = 0; symbol < gcBuiltInSymbolCount; ++symbol)
        table.emplace(symbol, win::ResourceId_t(gcSymbolNames[symbol], L"ODB"));
    return table;
}
} // namespace

const SymbolImageMap_t& SymbolImageMap()
{
    // Filled inside the static's initialiser, so two first callers cannot race.
    static const SymbolImageMap_t theSymbolImageMap = MakeSymbolImageMap();
    return theSymbolImageMap;
}
} // namespace odb
