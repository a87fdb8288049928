#pragma once
// Reads a group of typed fields from a stream that shows its bytes (a framed record's body, a
// string stream, a file stream's block) with the results, state and get position of the
// stream's own operators, but faster: the reader keeps a pointer to the next byte and the end
// of the bytes shown, so a field that lies within them is one compare and one copy, with no
// call into the stream and no state word. A field that ends at the last byte of the stream's
// data sets the stream's end bit, as the stream would. A field that would reach the last byte
// shown when that is not the end of the data (a file stream's block) or go past it, a wide
// text, and every field of a stream that is not good go through the stream's own operators,
// which set the end and failure bits as ever. The stream's get position is
// brought up to date before each of those and when the reader goes away; the stream must not
// be used otherwise while the reader lives.
//
//   bin::FieldReader_t(record) >> number >> x >> y >> name >> flag;
//   if (record.fail()) ...

#include "BIN/bin_istream.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace bin
{
class FieldReader_t
{
public:
    explicit FieldReader_t(istream& stream) : mStream(stream), mCursor(Load(stream)) {}
    ~FieldReader_t() { Store(mStream, mCursor); }
    FieldReader_t(const FieldReader_t&) = delete;
    FieldReader_t& operator=(const FieldReader_t&) = delete;

    FieldReader_t& operator>>(char& value) { return Scalar(value); }
    FieldReader_t& operator>>(signed char& value) { return Scalar(value); }
    FieldReader_t& operator>>(unsigned char& value) { return Scalar(value); }
    FieldReader_t& operator>>(short& value) { return Scalar(value); }
    FieldReader_t& operator>>(unsigned short& value) { return Scalar(value); }
    FieldReader_t& operator>>(int& value) { return Scalar(value); }
    FieldReader_t& operator>>(unsigned int& value) { return Scalar(value); }
    FieldReader_t& operator>>(long& value) { return Narrow<std::int32_t>(value); }
    FieldReader_t& operator>>(unsigned long& value) { return Narrow<std::uint32_t>(value); }
    FieldReader_t& operator>>(long long& value) { return Scalar(value); }
    FieldReader_t& operator>>(unsigned long long& value) { return Scalar(value); }
    FieldReader_t& operator>>(float& value) { return Scalar(value); }
    FieldReader_t& operator>>(double& value) { return Scalar(value); }
    FieldReader_t& operator>>(bool& value)
    {
        unsigned char byte = 0;
        if (Take<1>(&byte))
            value = byte != 0;
        else
            ThroughStream(value);
        return *this;
    }
    FieldReader_t& operator>>(std::string& text)
    {
        // A NUL before the last byte shown: the text lies in the bytes.
        if (Fits(1))
        {
            const auto* nul = static_cast<const unsigned char*>(
                std::memchr(mCursor.at, 0, static_cast<std::size_t>(mCursor.end - mCursor.at - 1)));
            if (nul != nullptr)
            {
                text.assign(reinterpret_cast<const char*>(mCursor.at),
                            static_cast<std::size_t>(nul - mCursor.at));
                mCursor.at = nul + 1;
                return *this;
            }
        }
        // Or the last byte of the data.
        if (mCursor.all && mCursor.end - mCursor.at >= 1 && mCursor.end[-1] == 0)
        {
            text.assign(reinterpret_cast<const char*>(mCursor.at),
                        static_cast<std::size_t>(mCursor.end - 1 - mCursor.at));
            mCursor = AtTheEnd(mStream, mCursor);
            return *this;
        }
        return ThroughStream(text);
    }
    FieldReader_t& operator>>(std::wstring& text) { return ThroughStream(text); }

private:
    // The bytes the stream shows from its get position on; all null when it shows none or
    // is not good. Kept by value, so that the compiler may hold it in registers.
    struct Cursor_t
    {
        const unsigned char* begin = nullptr;
        const unsigned char* at = nullptr;
        const unsigned char* end = nullptr;
        // The bytes shown end where the stream's data ends.
        bool all = false;
    };

    static Cursor_t Load(const istream& stream)
    {
        const std::vector<unsigned char>* view = stream.mView;
        if (view == nullptr || stream.rdstate() != ios::gcGood || stream.mViewPos >= view->size())
            return {};
        const unsigned char* begin = view->data();
        return {begin, begin + stream.mViewPos, begin + view->size(), stream.mViewIsAll};
    }
    static void Store(istream& stream, const Cursor_t& cursor)
    {
        if (cursor.begin != nullptr)
            stream.mViewPos = static_cast<std::uint32_t>(cursor.at - cursor.begin);
    }

    // As the stream's own view test: n bytes and at least one more.
    bool Fits(std::size_t n) const
    {
        return mCursor.end - mCursor.at > static_cast<std::ptrdiff_t>(n);
    }

    // Copies the next N bytes when the reader may: false when the stream is to read them.
    // Always inline, so that the copy is of a known size and the cursor stays in registers.
    template <std::size_t N> [[gnu::always_inline]] bool Take(void* target)
    {
        const std::ptrdiff_t left = mCursor.end - mCursor.at;
        if (left > static_cast<std::ptrdiff_t>(N))
        {
            std::memcpy(target, mCursor.at, N);
            mCursor.at += N;
            return true;
        }
        if (!mCursor.all || left != static_cast<std::ptrdiff_t>(N))
            return false;
        std::memcpy(target, mCursor.at, N);
        mCursor = AtTheEnd(mStream, mCursor);
        return true;
    }
    // Past the last byte of the data, as the stream's own read there leaves it.
    static Cursor_t AtTheEnd(istream& stream, Cursor_t cursor)
    {
        cursor.at = cursor.end;
        stream.setstate(ios::gcEnd);
        return cursor;
    }

    template <typename T> FieldReader_t& Scalar(T& value)
    {
        if (!Take<sizeof value>(&value))
            ThroughStream(value);
        return *this;
    }

    template <typename Stored, typename T> FieldReader_t& Narrow(T& value)
    {
        Stored stored = 0;
        if (Take<sizeof stored>(&stored))
            value = stored;
        else
            ThroughStream(value);
        return *this;
    }

    // Out of line, and given the cursor and a scalar by value, so that neither the reader's
    // address nor the target's escapes: both can stay in registers.
    template <typename T> struct Read_t
    {
        Cursor_t cursor;
        T value;
    };
    template <typename T>
    [[gnu::noinline]] static Read_t<T> Read(istream& stream, Cursor_t cursor, T value)
    {
        Store(stream, cursor);
        stream >> value;
        return {Load(stream), value};
    }
    template <typename T>
    [[gnu::noinline]] static Cursor_t ReadText(istream& stream, Cursor_t cursor, T& text)
    {
        Store(stream, cursor);
        stream >> text;
        return Load(stream);
    }

    template <typename T> FieldReader_t& ThroughStream(T& value)
    {
        const Read_t<T> read = Read(mStream, mCursor, value);
        mCursor = read.cursor;
        value = read.value;
        return *this;
    }
    FieldReader_t& ThroughStream(std::string& text)
    {
        mCursor = ReadText(mStream, mCursor, text);
        return *this;
    }
    FieldReader_t& ThroughStream(std::wstring& text)
    {
        mCursor = ReadText(mStream, mCursor, text);
        return *this;
    }

    istream& mStream;
    Cursor_t mCursor;
};
} // namespace bin
