/*
 * Moves text fields between wide text in memory and narrow bytes on the wire. Both readers gather
 * the raw bytes first and assign the text through one shared trimming step, only after the bytes
 * have arrived. Both writers go through NarrowCut, which converts before it cuts because
 * capacities count bytes, not characters.
 */
#include "IOG/iog_IoString.h"

#include "GLO/glo_Case.h"
#include "GLO/glo_String.h"
#include "WIN/win_Encoding.h"

#include <algorithm>
#include <vector>

namespace iog
{
namespace
{
bool IsUtf8Continuation(char byte)
{
    // Continuation bytes have the bit form 10xxxxxx: 0xA9 masked gives 0x80 and matches, the lead
    // byte 0xC3 gives 0xC0 and does not.
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

// Trailing spaces, then trailing underscores.
std::wstring Trimmed(const std::string& bytes)
{
    std::wstring text = glo::wstring(bytes, win::SystemEncoding());
    // For an empty or all-space text the search returns npos, and npos + 1 wraps to 0, so
    // everything is erased.
    text.erase(text.find_last_not_of(L' ') + 1);
    // The order matters: "AB_ " ends as "AB", but "AB _" ends as "AB " because spaces are not
    // trimmed again.
    text.erase(text.find_last_not_of(L'_') + 1);
    return text;
}
} // namespace

std::string NarrowCut(const std::wstring& text, std::uint32_t n)
{
    return CutAtCharacter(glo::string(text, win::SystemEncoding()), n);
}

std::string CutAtCharacter(std::string narrow, std::uint32_t n)
{
    if (narrow.size() <= n)
        return narrow;
    // The size exceeds n here, so narrow[cut] is a valid byte. With n = 2 and the bytes 41 C3 A9,
    // the byte at 2 is a continuation, so the cut moves back to 1 and the half character goes
    // entirely.
    std::size_t cut = n;
    if (win::SystemEncoding() == win::gcEncodingUtf8)
        while (cut > 0 && IsUtf8Continuation(narrow[cut]))
            --cut;
    narrow.resize(cut);
    return narrow;
}

void FixedIoString_t::Read(bin::istream& in)
{
    std::vector<char> bytes(mCapacity);
    in.BinInput(bytes.data(), mCapacity);
    if (in.fail())
        return;
    std::string kept;
    std::copy_if(bytes.begin(), bytes.end(), std::back_inserter(kept),
                 [](char c) { return c != '\0'; });
    mText = Trimmed(kept);
}

void FixedIoString_t::Write(bin::ostream& out) const
{
    // Upper-casing comes before the cut because it may change the number of bytes in the converted
    // text.
    std::string narrow = NarrowCut(glo::toupperstr(mText, win::SystemEncoding()), mCapacity);
    narrow.resize(mCapacity, ' ');
    out.write(narrow.data(), mCapacity);
}

void IdentFixedIoString_t::RemoveSpaces()
{
    std::erase(mText, L' ');
}

void IdentVariableIoString_t::Read(bin::istream& in)
{
    std::string bytes;
    for (std::uint32_t i = 0; i < mCapacity; ++i)
    {
        char c = 0;
        in >> c;
        if (in.fail())
            return;
        // The NUL is consumed but not kept, and bytes after it stay in the stream for the next
        // field.
        if (c == '\0')
            break;
        bytes.push_back(c);
    }
    mText = Trimmed(bytes);
}

void IdentVariableIoString_t::Write(bin::ostream& out) const
{
    // One byte is reserved for the NUL; the test keeps a capacity of 0 from wrapping around to a
    // huge limit.
    const std::string narrow = NarrowCut(mText, mCapacity > 0 ? mCapacity - 1 : 0);
    out.write(narrow.data(), static_cast<std::uint32_t>(narrow.size()));
    out.put(0);
}
} // namespace iog
