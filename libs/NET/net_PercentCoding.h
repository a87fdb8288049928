#pragma once
// The percent-escape steps that the URL and the parameter coders share.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace net
{
// 0 to 15, or -1 for a character that is no hexadecimal digit.
int HexValue(wchar_t c);
// Bytes that keep() refuses become "%" and two hexadecimal digits.
std::string PercentEncode(const std::string& bytes, const std::function<bool(char)>& keep,
                          bool upperCase);
// Every "%" must begin an escape of two hexadecimal digits; false (and no output) otherwise.
bool PercentDecode(const std::string& text, std::string& decoded);
bool IsValidUtf8(const std::string& bytes);
// Clears the vector; white space is skipped; "%" takes the next two non-white characters as
// far as they are hexadecimal digits (0 when none is); any other character is its byte.
void DecodeData(const std::string& text, std::vector<std::uint8_t>& bytes);
} // namespace net
