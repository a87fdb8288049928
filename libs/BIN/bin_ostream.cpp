#include "BIN/bin_ostream.h"

#include "GLO/glo_Assert.h"
#include "GLO/glo_Exception.h"
#include "GLO/glo_String.h"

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
