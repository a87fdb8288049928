#pragma once
// A query on a journaling database whose executions are journaled actions.

#include "SQL/sql_Query.h"

#include <string>

namespace sql
{
class JournalingDatabase_t;

class JournalingQuery_t : public Query_t
{
public:
    // Prepared on the journaling database's inner database.
    JournalingQuery_t(JournalingDatabase_t& journaling, const std::string& sql);

    int Execute() override;
    int Execute(long long& rowId) override;

private:
    JournalingDatabase_t& mJournalingDatabase;
};
} // namespace sql
