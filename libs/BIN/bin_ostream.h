#pragma once
// The abstract binary output stream: little-endian typed operators over one primitive
// write that each concrete stream implements.

#include "BIN/bin_ios.h"
#include "GLO/glo_Optional.h"
#include "WIN/win_Encoding.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>

namespace bin
{
class ostream : public virtual ios
{
public:
    ~ostream() override = default;

    virtual void seekp(std::uint32_t pos) = 0;
    virtual std::uint32_t tellp() = 0;
    // Writes n bytes.
    virtual void BinOutput(const void* src, std::uint32_t n) = 0;

    // Scalars are little-endian at their natural width, except long and unsigned long (and so
    // std::int64_t, std::uint64_t and std::size_t), which keep the 4 bytes of the formats:
    // a value that does not fit throws glo::OutOfRange_t and writes nothing. 8-byte fields
    // are long long.
    ostream& operator<<(char value) { return Scalar(value); }
    ostream& operator<<(signed char value) { return Scalar(value); }
    ostream& operator<<(unsigned char value) { return Scalar(value); }
    ostream& operator<<(short value) { return Scalar(value); }
    ostream& operator<<(unsigned short value) { return Scalar(value); }
    ostream& operator<<(int value) { return Scalar(value); }
    ostream& operator<<(unsigned int value) { return Scalar(value); }
    ostream& operator<<(long value) { return Scalar(Fit<std::int32_t>(value)); }
    ostream& operator<<(unsigned long value) { return Scalar(Fit<std::uint32_t>(value)); }
    ostream& operator<<(long long value) { return Scalar(value); }
    ostream& operator<<(unsigned long long value) { return Scalar(value); }
    ostream& operator<<(float value) { return Scalar(value); }
    ostream& operator<<(double value) { return Scalar(value); }
    // One byte, 1 or 0.
    ostream& operator<<(bool value) { return Scalar(static_cast<unsigned char>(value ? 1 : 0)); }
    // The text's bytes and a NUL; a NUL inside the text is written as it stands.
    ostream& operator<<(const std::string& text);
    // The text up to its first NUL in the output encoding, which must be known, and a NUL.
    ostream& operator<<(const std::wstring& text);
    // A literal would silently be written as a bool.
    ostream& operator<<(const char*) = delete;
    ostream& operator<<(const wchar_t*) = delete;

    ostream& put(unsigned char byte) { return Scalar(byte); }
    ostream& write(const void* src, std::uint32_t n);
    // n copies of c in one write; nothing for n = 0.
    ostream& fill(char c, std::uint32_t n);

    void encodingp(const glo::Optional_t<win::StringEncoding_t>& encoding) { mEncoding = encoding; }
    const glo::Optional_t<win::StringEncoding_t>& encodingp() const { return mEncoding; }

protected:
    ostream() = default;

    // A stream that writes into a byte buffer of its own keeps the room it has ready there:
    // the typed operators store at mPut and move it on while the bytes fit before mPutEnd and
    // the stream has not failed, and call BinOutput otherwise. Null while there is no room.
    unsigned char* mPut = nullptr;
    unsigned char* mPutEnd = nullptr;

private:
    void Output(const void* src, std::size_t n)
    {
        if (n > 0 && n <= static_cast<std::size_t>(mPutEnd - mPut) && !fail())
        {
            std::memcpy(mPut, src, n);
            mPut += n;
        }
        else
            BinOutput(src, static_cast<std::uint32_t>(n));
    }

    template <typename Stored, typename T> static Stored Fit(T value)
    {
        if (!std::in_range<Stored>(value))
            TooWide(std::to_wstring(value));
        return static_cast<Stored>(value);
    }
    // Throws glo::OutOfRange_t naming the value.
    [[noreturn]] static void TooWide(const std::wstring& value);

    template <typename T> ostream& Scalar(T value)
    {
        Output(&value, sizeof value);
        return *this;
    }

    glo::Optional_t<win::StringEncoding_t> mEncoding;
};
} // namespace bin
