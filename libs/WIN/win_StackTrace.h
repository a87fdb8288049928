#pragma once
// The calling thread's stack as text, for exceptions that ask for it (install it with
// glo::SetCallStackHook).

#include <string>

namespace win
{
// One line per frame (at most 1,024), C++ names demangled where the symbol gives them.
std::wstring StackTrace();

namespace detail
{
// A symbol line of backtrace_symbols ("file(name+offset) [address]") with the name
// demangled; unchanged when there is no name or it does not demangle.
std::string DemangledFrame(const std::string& line);
} // namespace detail
} // namespace win
