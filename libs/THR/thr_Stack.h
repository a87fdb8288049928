#pragma once
// The argument stack of cross-thread calls. Values are copied as raw bytes in host byte
// order, without tags or padding; push appends at the end, pop takes from the end, so
// values come off in the reverse order of their pushing.
//
// Widths: bool and the char types 1 byte; short 2; int, long, float and enumerations 4;
// double 8; pointers their native width. long keeps 4 bytes so that stacks keep the layout
// their callers fix: a long (also std::int64_t) that does not fit throws thr::Exception_t
// instead of losing its high bytes. Strings and vectors are followed by their count (4 bytes).

#include "GLO/glo_Optional.h"
#include "THR/thr_Exception.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

namespace thr
{
class Stack_t
{
public:
    Stack_t() = default;
    explicit Stack_t(std::vector<std::uint8_t> bytes) : mBytes(std::move(bytes)) {}

    const std::vector<std::uint8_t>& Bytes() const { return mBytes; }
    std::size_t Size() const { return mBytes.size(); }
    bool Empty() const { return mBytes.empty(); }
    void Clear() { mBytes.clear(); }

    void Push(const void* data, std::size_t size);
    // Moves the last `size` bytes to `data`; with fewer bytes left it throws
    // BadStackException_t naming the popping site and removes nothing.
    void Pop(void* data, std::size_t size, const char* file, std::uint16_t line);
    [[noreturn]] void ReportPopError(std::size_t size, const char* file, std::uint16_t line) const;

    Stack_t& operator<<(bool value) { return PushValue(value); }
    Stack_t& operator<<(char value) { return PushValue(value); }
    Stack_t& operator<<(signed char value) { return PushValue(value); }
    Stack_t& operator<<(unsigned char value) { return PushValue(value); }
    Stack_t& operator<<(short value) { return PushValue(value); }
    Stack_t& operator<<(unsigned short value) { return PushValue(value); }
    Stack_t& operator<<(int value) { return PushValue(value); }
    Stack_t& operator<<(unsigned int value) { return PushValue(value); }
    Stack_t& operator<<(long value);
    Stack_t& operator<<(unsigned long value);
    Stack_t& operator<<(float value) { return PushValue(value); }
    Stack_t& operator<<(double value) { return PushValue(value); }
    Stack_t& operator<<(const std::string& text);
    Stack_t& operator<<(const std::wstring& text);

    template <typename E>
    requires std::is_enum_v<E> Stack_t& operator<<(E value)
    {
        static_assert(sizeof(E) <= 4, "enumerations travel as 4 bytes");
        return *this << static_cast<std::int32_t>(value);
    }

    // Raw object and function pointers, at native width: they stay inside the process.
    template <typename T> Stack_t& operator<<(T* pointer)
    {
        return PushValue(reinterpret_cast<std::uintptr_t>(pointer));
    }
    // A C string would travel as a pointer: push a std::string instead.
    Stack_t& operator<<(const char*) = delete;
    Stack_t& operator<<(const wchar_t*) = delete;

    Stack_t& operator>>(bool& value) { return PopValue(value, __LINE__); }
    Stack_t& operator>>(char& value) { return PopValue(value, __LINE__); }
    Stack_t& operator>>(signed char& value) { return PopValue(value, __LINE__); }
    Stack_t& operator>>(unsigned char& value) { return PopValue(value, __LINE__); }
    Stack_t& operator>>(short& value) { return PopValue(value, __LINE__); }
    Stack_t& operator>>(unsigned short& value) { return PopValue(value, __LINE__); }
    Stack_t& operator>>(int& value) { return PopValue(value, __LINE__); }
    Stack_t& operator>>(unsigned int& value) { return PopValue(value, __LINE__); }
    Stack_t& operator>>(long& value);
    Stack_t& operator>>(unsigned long& value);
    Stack_t& operator>>(float& value) { return PopValue(value, __LINE__); }
    Stack_t& operator>>(double& value) { return PopValue(value, __LINE__); }
    Stack_t& operator>>(std::string& text);
    Stack_t& operator>>(std::wstring& text);

    template <typename E>
    requires std::is_enum_v<E> Stack_t& operator>>(E& value)
    {
        std::int32_t number = 0;
        *this >> number;
        value = static_cast<E>(number);
        return *this;
    }

    template <typename T> Stack_t& operator>>(T*& pointer)
    {
        std::uintptr_t address = 0;
        PopValue(address, __LINE__);
        pointer = reinterpret_cast<T*>(address);
        return *this;
    }

private:
    template <typename T> Stack_t& PushValue(const T& value)
    {
        Push(&value, sizeof value);
        return *this;
    }

    template <typename T> Stack_t& PopValue(T& value, std::uint16_t line)
    {
        Pop(&value, sizeof value, __FILE__, line);
        return *this;
    }

    std::vector<std::uint8_t> mBytes;
};

// A count as the 4 bytes it travels as; more than 2^32 - 1 elements throw Exception_t.
std::uint32_t StackCount(std::size_t count);

// Elements from the last to the first, then the count: popping gives them back in order.
template <typename T> Stack_t& operator<<(Stack_t& stack, const std::vector<T>& values)
{
    const std::uint32_t count = StackCount(values.size());
    for (auto element = values.rbegin(); element != values.rend(); ++element)
        stack << static_cast<const T&>(*element);
    return stack << count;
}

template <typename T> Stack_t& operator>>(Stack_t& stack, std::vector<T>& values)
{
    values.clear();
    std::uint32_t count = 0;
    stack >> count;
    for (std::uint32_t i = 0; i < count; ++i)
    {
        T element{};
        stack >> element;
        values.push_back(std::move(element));
    }
    return stack;
}
} // namespace thr

namespace glo
{
// Reason, file, line, sub-id. The popped exception is built anew on the receiving thread,
// without a call stack.
thr::Stack_t& operator<<(thr::Stack_t& stack, const Exception_t& exception);
thr::Stack_t& operator>>(thr::Stack_t& stack, Exception_t& exception);

// The value when known, then a 1-byte flag: 1 known, 0 unknown.
template <class T> thr::Stack_t& operator<<(thr::Stack_t& stack, const Optional_t<T>& value)
{
    if (value.IsKnown())
        stack << value.Value();
    return stack << static_cast<std::uint8_t>(value.IsKnown() ? 1 : 0);
}

template <class T> thr::Stack_t& operator>>(thr::Stack_t& stack, Optional_t<T>& value)
{
    std::uint8_t known = 0;
    stack >> known;
    if (known == 1)
    {
        T popped{};
        stack >> popped;
        value.Value(popped);
    }
    else
    {
        value.MakeUnknown();
    }
    return stack;
}
} // namespace glo
