/*
 * Keeps values as raw bytes in one vector whose end is the top of the stack, so values must be
 * popped in the reverse of the order they were pushed. A text is pushed as its characters followed
 * by their count, which lets the reader learn the length first. A pop that asks for more than is
 * left throws BadStackException_t with a dump of the contents. The operators for Exception_t build
 * on the same rules.
 */
#include "THR/thr_Stack.h"

#include "GLO/glo_HexDump.h"

#include <cstring>
#include <limits>
#include <sstream>

namespace thr
{
namespace
{
// Takes the count off the top, then that many characters from beneath it. The count is in
// characters, so a wide text of 3 needs 12 bytes.
template <typename C>
void PopText(Stack_t& stack, std::basic_string<C>& text, const char* file, std::uint16_t line)
{
    std::uint32_t count = 0;
    stack >> count;
    text.clear();
    if (count == 0)
        return;
    // Checked before resizing, so that a damaged count allocates nothing.
    const std::size_t bytes = std::size_t{count} * sizeof(C);
    if (bytes > stack.Size())
        stack.ReportPopError(bytes, file, line);
    text.resize(count);
    stack.Pop(text.data(), bytes, file, line);
}
} // namespace

// Throws rather than cutting the number down: 4294967296 elements would otherwise be stored as a
// count of 0.
std::uint32_t StackCount(std::size_t count)
{
    if (count > std::numeric_limits<std::uint32_t>::max())
        throw Exception_t(__FILE__, __LINE__, L"More elements than a stack count holds");
    return static_cast<std::uint32_t>(count);
}

void Stack_t::Push(const void* data, std::size_t size)
{
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    mBytes.insert(mBytes.end(), bytes, bytes + size);
}

void Stack_t::Pop(void* data, std::size_t size, const char* file, std::uint16_t line)
{
    if (size > mBytes.size())
        ReportPopError(size, file, line);
    // The bytes of one value keep their order: popping 4 from a stack of 10 copies bytes 6 to 9
    // and leaves 6.
    const std::size_t rest = mBytes.size() - size;
    // An empty vector may give a null pointer, which memcpy must not get even for zero bytes.
    if (size != 0)
        std::memcpy(data, mBytes.data() + rest, size);
    mBytes.resize(rest);
}

void Stack_t::ReportPopError(std::size_t size, const char* file, std::uint16_t line) const
{
    std::wostringstream dump;
    glo::HexValueDump(mBytes.begin(), mBytes.end(), dump, false);
    BadStackException_t error(file, line);
    error.AppendToWhat(L"Requested Data Size: " + std::to_wstring(size) + L"\nStack Size: " +
                       std::to_wstring(mBytes.size()) + L"\nStack Contents:\n" + dump.str());
    throw error;
}

// The size of long differs between platforms, so it travels as 4 bytes and a value outside that
// range is refused. With an 8-byte long, 3000000000 throws here but passes as unsigned long.
Stack_t& Stack_t::operator<<(long value)
{
    if (value < std::numeric_limits<std::int32_t>::min() ||
        value > std::numeric_limits<std::int32_t>::max())
        throw Exception_t(__FILE__, __LINE__,
                          L"Value does not fit in 4 bytes: " + std::to_wstring(value));
    return PushValue(static_cast<std::int32_t>(value));
}

Stack_t& Stack_t::operator<<(unsigned long value)
{
    if (value > std::numeric_limits<std::uint32_t>::max())
        throw Exception_t(__FILE__, __LINE__,
                          L"Value does not fit in 4 bytes: " + std::to_wstring(value));
    return PushValue(static_cast<std::uint32_t>(value));
}

Stack_t& Stack_t::operator>>(long& value)
{
    // Popped through the 4-byte type that was pushed; popping straight into an 8-byte long would
    // also take bytes of the value beneath.
    std::int32_t number = 0;
    PopValue(number, __LINE__);
    value = number;
    return *this;
}

Stack_t& Stack_t::operator>>(unsigned long& value)
{
    std::uint32_t number = 0;
    PopValue(number, __LINE__);
    value = number;
    return *this;
}

Stack_t& Stack_t::operator<<(const std::string& text)
{
    // Counted before anything is pushed, so a text that is too long leaves the stack as it was.
    const std::uint32_t count = StackCount(text.size());
    Push(text.data(), text.size());
    return *this << count;
}

Stack_t& Stack_t::operator<<(const std::wstring& text)
{
    static_assert(sizeof(wchar_t) == 4, "wide text travels as UTF-32");
    const std::uint32_t count = StackCount(text.size());
    Push(text.data(), text.size() * sizeof(wchar_t));
    return *this << count;
}

Stack_t& Stack_t::operator>>(std::string& text)
{
    PopText(*this, text, __FILE__, __LINE__);
    return *this;
}

Stack_t& Stack_t::operator>>(std::wstring& text)
{
    PopText(*this, text, __FILE__, __LINE__);
    return *this;
}
} // namespace thr

namespace glo
{
// The sub id ends up on top. The operator below reads the fields in the opposite order, so a
// change to one must be made in both.
thr::Stack_t& operator<<(thr::Stack_t& stack, const Exception_t& exception)
{
    return stack << exception.Reason() << exception.File() << exception.Line() << exception.SubId();
}

thr::Stack_t& operator>>(thr::Stack_t& stack, Exception_t& exception)
{
    std::string subId;
    std::uint16_t line = 0;
    std::string file;
    std::wstring reason;
    // Read into locals first, so that a pop that throws leaves the caller's exception untouched.
    stack >> subId >> line >> file >> reason;
    exception = Exception_t(file.c_str(), line, reason, subId, false);
    return stack;
}
} // namespace glo
