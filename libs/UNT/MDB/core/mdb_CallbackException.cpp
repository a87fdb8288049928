#include "UNT/MDB/core/mdb_CallbackException.h"

#include <exception>

namespace mdb
{
namespace
{
std::exception_ptr& KeptCallbackException()
{
    thread_local std::exception_ptr kept;
    return kept;
}
} // namespace

void KeepCallbackException() noexcept
{
    KeptCallbackException() = std::current_exception();
}

void ClearCallbackException() noexcept
{
    KeptCallbackException() = nullptr;
}

void RethrowCallbackException()
{
    std::exception_ptr kept = KeptCallbackException();
    KeptCallbackException() = nullptr;
    if (kept)
        std::rethrow_exception(kept);
}
} // namespace mdb
