#include "BIN/bin_ostream.h"

#include "GLO/glo_Assert.h"
#include "GLO/glo_Exception.h"
#include "GLO/glo_String.h"

#include <utility>
#include <vector>

namespace bin
{
namespace
{
template <typename Stored, typename T> Stored Checked(T value, const char* file, std::uint16_t line)
{
    if (!std::in_range<Stored>(value))
        throw glo::OutOfRange_t(file, line,
                                L"Value does not fit in 4 bytes: " + std::to_wstring(value));
    return static_cast<Stored>(value);
}
} // namespace

ostream& ostream::operator<<(long value)
{
    return Scalar(Checked<std::int32_t>(value, __FILE__, __LINE__));
}

ostream& ostream::operator<<(unsigned long value)
{
    return Scalar(Checked<std::uint32_t>(value, __FILE__, __LINE__));
}

ostream& ostream::operator<<(const std::string& text)
{
    BinOutput(text.c_str(), static_cast<std::uint32_t>(text.size() + 1));
    return *this;
}

ostream& ostream::operator<<(const std::wstring& text)
{
    glo::Assert(mEncoding.IsKnown(), __FILE__, __LINE__);
    return *this << glo::string(text, mEncoding.Value());
}

ostream& ostream::write(const void* src, std::uint32_t n)
{
    BinOutput(src, n);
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
