/*
 * Turns the calling thread's stack into text, one line per frame: StackTrace fetches the symbol
 * lines and passes each through DemangledFrame, which puts the readable C++ name in place of the
 * mangled one. A line that cannot be improved comes back as it was, so no frame is dropped.
 */
#include "WIN/win_StackTrace.h"

#include <cxxabi.h>
#include <execinfo.h>

#include <cstdlib>
#include <memory>

namespace win
{
std::wstring StackTrace()
{
    constexpr int gcMaxFrames = 1024;
    void* frames[gcMaxFrames];
    const int count = ::backtrace(frames, gcMaxFrames);
    // The array and its strings are one malloc'd block, so freeing the array pointer frees them
    // all.
    const std::unique_ptr<char*, decltype(&std::free)> symbols(::backtrace_symbols(frames, count),
                                                               &std::free);
    if (!symbols)
        return std::wstring();
    std::wstring text;
    for (int i = 0; i < count; ++i)
    {
        // Byte by byte: a symbol line need not be valid UTF-8.
        for (const char c : detail::DemangledFrame(symbols.get()[i]))
            text += static_cast<wchar_t>(static_cast<unsigned char>(c));
        text += L'\n';
    }
    return text;
}

namespace detail
{
std::string DemangledFrame(const std::string& line)
{
    // The mangled name stands between '(' and '+': "./app(_Z3foov+0x1a)" becomes
    // "./app(foo()+0x1a)".
    const std::size_t open = line.find('(');
    if (open == std::string::npos)
        return line;
    const std::size_t plus = line.find('+', open);
    // "(+0x1a)" carries an offset but no name.
    if (plus == std::string::npos || plus == open + 1)
        return line;
    int status = 0;
    const std::unique_ptr<char, decltype(&std::free)> name(
        abi::__cxa_demangle(line.substr(open + 1, plus - open - 1).c_str(), nullptr, nullptr,
                            &status),
        &std::free);
    if (status != 0 || !name)
        return line;
    return line.substr(0, open + 1) + name.get() + line.substr(plus);
}
} // namespace detail
} // namespace win
