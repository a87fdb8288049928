/*
 * Both Execute overloads run a temporary query that is destroyed before they return.
 */
#include "SQL/sql_DatabaseIntf.h"

namespace sql
{
int DatabaseIntf_t::Execute(const std::string& sql)
{
    return MakeQuery(sql)->Execute();
}

int DatabaseIntf_t::Execute(const std::string& sql, long long& rowId)
{
    return MakeQuery(sql)->Execute(rowId);
}
} // namespace sql
