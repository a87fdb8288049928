#pragma once
// glibc's <math.h> declares the Bessel function jnl() in the global namespace, where a
// namespace of the same name cannot stand beside it. The library's namespace is therefore
// declared inside an inline namespace: `namespace jnl` reopens it and `jnl::` names it
// wherever <cmath> is included too.

inline namespace kelvane
{
namespace jnl
{
}
} // namespace kelvane
