/*
 * Wraps both Execute forms in RunJournaled, so each execution is one undoable action or joins the
 * page already open.
 */
#include "SQL/sql_JournalingQuery.h"

#include "SQL/sql_JournalingDatabase.h"

namespace sql
{
JournalingQuery_t::JournalingQuery_t(JournalingDatabase_t& journaling, const std::string& sql)
    : Query_t(journaling.Inner(), sql), mJournalingDatabase(journaling)
{
}

int JournalingQuery_t::Execute()
{
    // The qualified call reaches the base version; an unqualified one would recurse.
    return mJournalingDatabase.RunJournaled([this] { return Query_t::Execute(); });
}

int JournalingQuery_t::Execute(long long& rowId)
{
    return mJournalingDatabase.RunJournaled([this, &rowId] { return Query_t::Execute(rowId); });
}
} // namespace sql
