#include "BIN/bin_istream.h"

#include "GLO/glo_Assert.h"
#include "GLO/glo_String.h"
#include "WIN/win_Encoding.h"

#include <algorithm>
#include <cstring>

namespace bin
{
istream& istream::operator>>(std::string& text)
{
    if (InView(1))
    {
        // A NUL before the view's last byte: the text lies in the view.
        const unsigned char* begin = mView->data() + mViewPos;
        const auto* nul =
            static_cast<const unsigned char*>(std::memchr(begin, 0, mView->size() - mViewPos - 1));
        if (nul != nullptr)
        {
            text.assign(reinterpret_cast<const char*>(begin), nul - begin);
            mViewPos += static_cast<std::uint32_t>(nul - begin + 1);
            return *this;
        }
    }
    std::string read;
    StringInput(read);
    if (!fail())
        text = std::move(read);
    return *this;
}

istream& istream::operator>>(std::wstring& text)
{
    glo::Assert(mEncoding.IsKnown(), __FILE__, __LINE__);
    if (InView(1) && mEncoding.Value() == win::gcEncodingUtf8)
    {
        // ASCII text before the view's last byte, the usual case, is widened where it lies.
        const unsigned char* begin = mView->data() + mViewPos;
        const auto* nul =
            static_cast<const unsigned char*>(std::memchr(begin, 0, mView->size() - mViewPos - 1));
        if (nul != nullptr && std::all_of(begin, nul, [](unsigned char c) { return c < 0x80; }))
        {
            text.assign(begin, nul);
            mViewPos += static_cast<std::uint32_t>(nul - begin + 1);
            return *this;
        }
    }
    std::string read;
    StringInput(read);
    if (!fail())
        text = glo::wstring(read, mEncoding.Value());
    return *this;
}

istream& istream::read(char* buffer, std::uint32_t n)
{
    // A failed stream is not asked for its size: a closed file stream has none.
    const std::uint32_t count = fail() ? 0 : std::min(n, RemainingSize());
    BinInput(buffer, count);
    mLastCount = fail() ? 0 : count;
    return *this;
}

int istream::get()
{
    unsigned char byte = 0;
    BinInput(&byte, 1);
    return byte;
}
} // namespace bin
