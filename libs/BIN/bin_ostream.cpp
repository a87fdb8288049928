#include "BIN/bin_ostream.h"

#include "GLO/glo_Assert.h"
#include "GLO/glo_Exception.h"
#include "GLO/glo_String.h"
#include "WIN/win_Encoding.h"

#include <array>
#include <cstddef>
#include <string>
#include <vector>

namespace bin
{
void ostream::TooWide(const std::wstring& value)
{
    throw glo::OutOfRange_t(__FILE__, __LINE__, L"Value does not fit in 4 bytes: " + value);
}

ostream& ostream::operator<<(const std::string& text)
{
    Output(text.c_str(), text.size() + 1);
    return *this;
}

ostream& ostream::operator<<(const std::wstring& text)
{
    glo::Assert(mEncoding.IsKnown(), __FILE__, __LINE__);
    // Short ASCII text is its own UTF-8: written as it stands, with no conversion and no
    // string made for it. Like the conversion, the text ends at its first NUL.
    if (mEncoding.Value() == win::Utf8Encoding())
    {
        std::array<char, 128> bytes;
        std::size_t n = 0;
        for (; n + 1 < bytes.size() && n < text.size() && text[n] > 0 && text[n] < 0x80; ++n)
            bytes[n] = static_cast<char>(text[n]);
        if (n == text.size() || text[n] == 0)
        {
            bytes[n] = '\0';
            Output(bytes.data(), n + 1);
            return *this;
        }
    }
    return *this << glo::string(text, mEncoding.Value());
}

ostream& ostream::write(const void* src, std::uint32_t n)
{
    Output(src, n);
    return *this;
}

ostream& ostream::fill(char c, std::uint32_t n)
{
    if (n > 0)
    {
        const std::vector<char> bytes(n, c);
        BinOutput(bytes.data(), n);
    }
    return *this;
}
} // namespace bin
