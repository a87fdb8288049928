#pragma once
// A journal that a database records into for the span of one operation. On destruction its
// actions go to the database's previous journal as one transaction; rollback reverses an
// operation that did not complete its transaction.

#include "JNL/jnl_Journal.h"

namespace jnl
{
class Database_t;

class UndoJournal_t : public Journal_t
{
public:
    explicit UndoJournal_t(Database_t& database);
    ~UndoJournal_t() override;

    void rollback();

private:
    Database_t& mDatabase;
    Journal_t* mPrevious;
};
} // namespace jnl
