#include "SQL/sql_Transaction.h"

#include "SQL/sql_DatabaseIntf.h"
#include "SQL/sql_Exception.h"

#include <atomic>
#include <cstdint>

namespace sql
{
namespace
{
std::atomic<std::int32_t> gSavepointCounter{0};
} // namespace

Transaction_t::Transaction_t() : mName("T" + std::to_string(++gSavepointCounter)) {}

void RollbackQuietly(DatabaseIntf_t& database, const Transaction_t& transaction)
{
    try
    {
        database.RollbackTransaction(transaction);
    }
    catch (const SqlException_t&)
    {
    }
}
} // namespace sql
