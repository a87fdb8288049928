#pragma once
// The abstract binary input stream: little-endian typed operators over a handful of
// primitive byte operations that each concrete stream implements.

#include "BIN/bin_ios.h"
#include "GLO/glo_Optional.h"
#include "WIN/win_Encoding.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace bin
{
class istream : public virtual ios
{
public:
    ~istream() override = default;

    // Skips n bytes.
    virtual void ignore(std::uint32_t n) = 0;
    // Skips past the next NUL byte.
    virtual void ignore_string() = 0;
    // The next byte as 0..255 without consuming it, or -1.
    virtual int peek() = 0;
    virtual void seekg(std::uint32_t pos) = 0;
    // The read position, or gcNoPosition.
    virtual std::uint32_t tellg() = 0;
    // Reads exactly n bytes.
    virtual void BinInput(void* dst, std::uint32_t n) = 0;
    virtual std::uint32_t RemainingSize() = 0;
    // Reads up to and including the next NUL; the text receives the bytes before it.
    virtual void StringInput(std::string& text) = 0;

    // Scalars are little-endian at their natural width, except long and unsigned long (and so
    // std::int64_t and std::uint64_t), which are read from 4 bytes, sign- or zero-extended.
    // A read that fails before it copies anything leaves the target unchanged.
    istream& operator>>(char& value) { return Scalar(value); }
    istream& operator>>(signed char& value) { return Scalar(value); }
    istream& operator>>(unsigned char& value) { return Scalar(value); }
    istream& operator>>(short& value) { return Scalar(value); }
    istream& operator>>(unsigned short& value) { return Scalar(value); }
    istream& operator>>(int& value) { return Scalar(value); }
    istream& operator>>(unsigned int& value) { return Scalar(value); }
    istream& operator>>(long& value) { return Narrow<std::int32_t>(value); }
    istream& operator>>(unsigned long& value) { return Narrow<std::uint32_t>(value); }
    istream& operator>>(long long& value) { return Scalar(value); }
    istream& operator>>(unsigned long long& value) { return Scalar(value); }
    istream& operator>>(float& value) { return Scalar(value); }
    istream& operator>>(double& value) { return Scalar(value); }
    // Any non-zero byte is true.
    istream& operator>>(bool& value)
    {
        unsigned char byte = 0;
        Scalar(byte);
        if (!fail())
            value = byte != 0;
        return *this;
    }
    // A NUL-terminated text.
    istream& operator>>(std::string& text);
    // A NUL-terminated text in the input encoding, which must be known.
    istream& operator>>(std::wstring& text);

    // Reads min(n, RemainingSize()) bytes; gcount() tells how many, 0 after a failure.
    istream& read(char* buffer, std::uint32_t n);
    std::uint32_t gcount() const { return mLastCount; }
    // One byte as 0..255; meaningless when the read failed.
    int get();

    void encodingg(const glo::Optional_t<win::StringEncoding_t>& encoding) { mEncoding = encoding; }
    const glo::Optional_t<win::StringEncoding_t>& encodingg() const { return mEncoding; }

protected:
    istream() = default;

    // Reads the view with a cursor of its own (bin_FieldReader.h).
    friend class FieldReader_t;

    // The next n bytes of the stream's view, taken, when they lie before the view's last byte
    // and the stream is good; null, with nothing taken, otherwise.
    static const unsigned char* TakeShown(istream& in, std::uint32_t n)
    {
        if (!in.InView(n))
            return nullptr;
        const unsigned char* bytes = in.mView->data() + in.mViewPos;
        in.mViewPos += n;
        return bytes;
    }

    // A stream that reads from a byte buffer of its own shows it here, and the typed
    // operators then copy from it without calling BinInput: the bytes of the view from the
    // view position on, but never the view's last byte, so that the stream itself always
    // meets the end of its data. The view is read only while the state is good.
    const std::vector<unsigned char>* mView = nullptr;
    std::uint32_t mViewPos = 0;
    // The view holds all of the stream's data: a read that ends at its last byte ends at the
    // end of the data.
    bool mViewIsAll = false;

private:
    bool InView(std::size_t n) const
    {
        return mView != nullptr && mViewPos + n < mView->size() && rdstate() == gcGood;
    }

    template <typename T> istream& Scalar(T& value)
    {
        if (InView(sizeof value))
        {
            std::memcpy(&value, mView->data() + mViewPos, sizeof value);
            mViewPos += sizeof value;
        }
        else
            BinInput(&value, sizeof value);
        return *this;
    }

    // Reads a Stored and widens it into the target when the read succeeded.
    template <typename Stored, typename T> istream& Narrow(T& value)
    {
        Stored stored = 0;
        Scalar(stored);
        if (!fail())
            value = stored;
        return *this;
    }

    std::uint32_t mLastCount = 0;
    glo::Optional_t<win::StringEncoding_t> mEncoding;
};
} // namespace bin
