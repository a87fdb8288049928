#pragma once
// glibc's <math.h> declares the Bessel function jnl() in the global namespace, where a
// namespace of the same name cannot stand beside it. The library's namespace is therefore
// declared inside an inline namespace: `namespace jnl` reopens it and `jnl::` names it
// wherever <cmath> is included too. clang refuses the function once the namespace stands (and
// the namespace once the function stands): where this header comes first, <cmath> is included
// here with glibc's jnl() renamed, which leaves the name to the namespace alone.

#define jnl glibc_jnl
#include <cmath>
#undef jnl

inline namespace kelvane
{
namespace jnl
{
}
} // namespace kelvane
