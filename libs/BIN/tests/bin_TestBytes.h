#pragma once
// Byte vectors written out in tests.

#include <initializer_list>
#include <string>
#include <vector>

using Bytes_t = std::vector<unsigned char>;

inline Bytes_t BytesOf(const std::string& text)
{
    return Bytes_t(text.begin(), text.end());
}
