/*
 * Turns texts, raw bytes and runs of one byte into single writes. Texts and raw bytes go through
 * Output, which stores them in the room at mPut when they fit; fill goes to BinOutput directly.
 * Wide text becomes bytes first, then takes the same path as narrow text.
 */
#include "BIN/bin_ostream.h"

#include "GLO/glo_Assert.h"
#include "GLO/glo_Exception.h"
#include "GLO/glo_String.h"
#include "WIN/win_Encoding.h"

#include <algorithm>
#include <cstddef>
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
    // Short ASCII text, the usual case, is its own UTF-8: it goes out without a converter,
    // copied in the one pass that checks it.
    constexpr std::size_t shortText = 256;
    if (mEncoding.Value() == win::gcEncodingUtf8)
    {
        char bytes[shortText];
        const std::size_t most = std::min(text.size(), shortText);
        std::size_t length = 0;
        for (; length < most; ++length)
        {
            const wchar_t c = text[length];
            if (c <= 0 || c >= 0x80)
                break;
            bytes[length] = static_cast<char>(c);
        }
        // A text of 255 characters and its NUL fill the 256 bytes; 256 characters leave no place
        // for the NUL and go to the converter. A NUL found inside the text ends it here.
        if (length < shortText && (length == text.size() || text[length] == L'\0'))
        {
            bytes[length] = '\0';
            Output(bytes, length + 1);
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
