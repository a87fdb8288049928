#pragma once
// The message for a map set larger than the space of its destination, shown by every
// device kind.

#include <cstdint>
#include <string>

namespace odx
{
// Both sizes in bytes, shown as file sizes.
std::wstring ExcessText(std::uint64_t needed, std::uint64_t available);
} // namespace odx
