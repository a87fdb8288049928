#pragma once
// A transaction as a named savepoint. Names run T1, T2, ... across every connection of the
// process and are never reused; any thread may make one.

#include <string>

namespace sql
{
class Transaction_t
{
public:
    // Takes the next name.
    Transaction_t();

    const std::string& Name() const { return mName; }

private:
    std::string mName;
};
} // namespace sql
