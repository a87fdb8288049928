#pragma once
// Globally unique identifiers.

#include <string>

namespace win
{
// A new random identifier: 36 characters, upper-case hexadecimal digits in groups of 8, 4, 4,
// 4 and 12 joined by "-", without braces.
std::string CreateGUID();
} // namespace win
