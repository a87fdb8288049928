/*
 * Builds a byte string by appending at its end; the writers return the object, so calls chain.
 * Numbers go through Le, and floats reach it as their bit patterns. Patch and Cut check their
 * range first, so a throw leaves the bytes as they were.
 */
#include "TST/tst_LeBytes.h"

#include <bit>
#include <stdexcept>

namespace tst
{
LeBytes_t::LeBytes_t(std::string_view bytes) : mBytes(bytes) {}

LeBytes_t& LeBytes_t::Le(std::uint64_t value, int width)
{
    if (width < 1 || width > 8)
        throw std::out_of_range("LeBytes_t: a value is 1 to 8 bytes wide");
    // Le(0x1234, 2) appends 0x34, then 0x12.
    for (int i = 0; i < width; ++i, value >>= 8)
        mBytes += static_cast<char>(value & 0xFF);
    return *this;
}

LeBytes_t& LeBytes_t::F32(float value)
{
    return U32(std::bit_cast<std::uint32_t>(value));
}

LeBytes_t& LeBytes_t::F64(double value)
{
    return U64(std::bit_cast<std::uint64_t>(value));
}

LeBytes_t& LeBytes_t::Text(std::string_view text)
{
    mBytes += text;
    return *this;
}

LeBytes_t& LeBytes_t::CText(std::string_view text)
{
    return Text(text).U8(0);
}

LeBytes_t& LeBytes_t::Text(std::string_view text, std::size_t size)
{
    // With size 4, "ab" gets two zero bytes and "abcdef" becomes "abcd"; the text is never longer
    // than size here, so the subtraction cannot wrap.
    text = text.substr(0, size);
    return Text(text).Fill(size - text.size());
}

LeBytes_t& LeBytes_t::Fill(std::size_t count, std::uint8_t byte)
{
    mBytes.append(count, static_cast<char>(byte));
    return *this;
}

LeBytes_t& LeBytes_t::Patch(std::size_t at, std::uint64_t value, int width)
{
    // Subtracting once at is known to be in range avoids at + width, which could wrap.
    if (width < 1 || width > 8 || at > mBytes.size() ||
        mBytes.size() - at < static_cast<std::size_t>(width))
        throw std::out_of_range("LeBytes_t: patch past the end of the bytes");
    for (int i = 0; i < width; ++i, value >>= 8)
        mBytes[at + i] = static_cast<char>(value & 0xFF);
    return *this;
}

LeBytes_t& LeBytes_t::Cut(std::size_t size)
{
    if (size > mBytes.size())
        throw std::out_of_range("LeBytes_t: cut past the end of the bytes");
    mBytes.resize(size);
    return *this;
}

std::vector<std::uint8_t> LeBytes_t::Vector() const
{
    return std::vector<std::uint8_t>(mBytes.begin(), mBytes.end());
}
} // namespace tst
