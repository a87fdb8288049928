#pragma once
// glibc's <math.h> declares the Bessel function jnl() in the global namespace, where a
// namespace of the same name cannot stand beside it. The library's namespace is therefore
// declared inside an inline namespace: `namespace jnl` reopens it and `jnl::` names it.
// g++ takes that whatever the order of the two; clang takes it only when <math.h> never
// declares the function, so <math.h> is read here first with that one function under another
// name, and the clang build includes this header ahead of every source (CMakeLists.txt).

#define jnl kelvane_glibc_jnl
#include <cmath>
#undef jnl

inline namespace kelvane
{
namespace jnl
{
}
} // namespace kelvane
