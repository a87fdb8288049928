#pragma once
// The separator of the parts of a usage event's detail text ("Display Name Create Error|2").

namespace usg
{
inline constexpr wchar_t gcSeparator[] = L"|";
} // namespace usg
