#pragma once
// Exceptions of the host callbacks and hooks that the engine calls (file hooks, the routing
// engine's callbacks). Engine code keeps its state (open files, work areas) in its caller's
// memory and must run to its own end, so no exception may leave a callback into it: a callback
// keeps the exception it meets and answers the engine as a failure (status 1, stop, no more
// maps), and the caller rethrows the exception once the engine has returned. One exception per
// thread is kept; a later one replaces it.

namespace mdb
{
// Inside a catch block: keeps the exception being handled for the calling thread.
void KeepCallbackException() noexcept;
// Forgets the thread's kept exception.
void ClearCallbackException() noexcept;
// Rethrows the thread's kept exception, if any, and forgets it.
void RethrowCallbackException();
} // namespace mdb
