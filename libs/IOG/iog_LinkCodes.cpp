/*
 * Defines the rows pairing wire codes with path values, and the lookup tables built from them.
 * Each array stands before its table because the table's initializer reads it.
 */
#include "IOG/iog_LinkCodes.h"

namespace iog
{
const Type210_t::Pair_t Type210_t::mcArray[4] = {{0, odb::Path_t::Drawn},
                                                 {1, odb::Path_t::Routed},
                                                 {2, odb::Path_t::Link},
                                                 {3, odb::Path_t::Direct}};
const Type210_t::Table_t Type210_t::mcTable = MakeTable<Table_t>(mcArray);

const Direction210_t::Pair_t Direction210_t::mcArray[3] = {
    {0, odb::Path_t::NoDirection}, {1, odb::Path_t::Forward}, {2, odb::Path_t::Backward}};
const Direction210_t::Table_t Direction210_t::mcTable = MakeTable<Table_t>(mcArray);
} // namespace iog
