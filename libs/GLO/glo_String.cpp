#include "GLO/glo_String.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iconv.h>
#include <map>
#include <memory>
#include <string>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <utility>

namespace glo
{
namespace
{
using IconvKey_t = std::pair<std::string, std::string>;

// Set when the thread's idle converters are gone: conversions made later by the thread's
// remaining destructors, or by static destructors after the main thread's, open their own.
thread_local bool tIdleConvertersGone = false;

// Opening a converter costs more than most conversions: each thread keeps one idle converter
// per pair of encodings, reset to its initial state, for the next conversion to take.
class IdleConverters_t
{
public:
    IdleConverters_t() = default;
    IdleConverters_t(const IdleConverters_t&) = delete;
    IdleConverters_t& operator=(const IdleConverters_t&) = delete;
    ~IdleConverters_t()
    {
        tIdleConvertersGone = true;
        for (const auto& [key, cd] : mIdle)
            iconv_close(cd);
    }

    iconv_t Take(const IconvKey_t& key)
    {
        const auto idle = mIdle.find(key);
        if (idle == mIdle.end())
            return iconv_open(key.first.c_str(), key.second.c_str());
        const iconv_t cd = idle->second;
        mIdle.erase(idle);
        return cd;
    }

    // A converter still in use elsewhere leaves a second one of its pair to be closed.
    void Give(const IconvKey_t& key, iconv_t cd)
    {
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        if (!mIdle.emplace(key, cd).second)
            iconv_close(cd);
    }

private:
    std::map<IconvKey_t, iconv_t> mIdle;
};

// Null once the thread's converters are gone.
IdleConverters_t* IdleConverters()
{
    thread_local IdleConverters_t converters;
    return tIdleConvertersGone ? nullptr : &converters;
}

iconv_t OpenConverter(const IconvKey_t& key)
{
    IdleConverters_t* idle = IdleConverters();
    return idle != nullptr ? idle->Take(key) : iconv_open(key.first.c_str(), key.second.c_str());
}

class Iconv_t
{
public:
    Iconv_t(const char* to, const char* from) : mKey(to, from), mCd(OpenConverter(mKey)) {}
    ~Iconv_t()
    {
        if (!Valid())
            return;
        IdleConverters_t* idle = IdleConverters();
        if (idle != nullptr)
            idle->Give(mKey, mCd);
        else
            iconv_close(mCd);
    }
    Iconv_t(const Iconv_t&) = delete;
    Iconv_t& operator=(const Iconv_t&) = delete;

    bool Valid() const { return mCd != reinterpret_cast<iconv_t>(-1); }

    // Converts as much as possible. Returns 0, or the error at the first input it cannot
    // take (EILSEQ, EINVAL), with `in` pointing at that input.
    int Convert(const char*& in, std::size_t& inLeft, std::string& out)
    {
        char buffer[512];
        while (inLeft > 0)
        {
            char* outPtr = buffer;
            std::size_t outLeft = sizeof buffer;
            char* inPtr = const_cast<char*>(in);
            const std::size_t rc = iconv(mCd, &inPtr, &inLeft, &outPtr, &outLeft);
            const int error = errno;
            in = inPtr;
            out.append(buffer, outPtr);
            if (rc == static_cast<std::size_t>(-1) && error != E2BIG)
                return error;
        }
        return Flush(out) ? 0 : EILSEQ;
    }

    bool Flush(std::string& out)
    {
        char buffer[64];
        char* outPtr = buffer;
        std::size_t outLeft = sizeof buffer;
        const bool ok =
            iconv(mCd, nullptr, nullptr, &outPtr, &outLeft) != static_cast<std::size_t>(-1);
        out.append(buffer, outPtr);
        return ok;
    }

private:
    IconvKey_t mKey;
    iconv_t mCd;
};

bool IsValidCodePoint(wchar_t c)
{
    const auto u = static_cast<std::uint32_t>(c);
    return u <= 0x10FFFF && (u < 0xD800 || u > 0xDFFF);
}

// The lossy form of one character: its base letter when the character decomposes into one
// the encoding can hold, '?' otherwise.
std::string LossyCharacter(wchar_t c, const char* target)
{
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfd = icu::Normalizer2::getNFDInstance(status);
    if (U_SUCCESS(status))
    {
        const icu::UnicodeString decomposed =
            nfd->normalize(icu::UnicodeString(static_cast<UChar32>(c)), status);
        if (U_SUCCESS(status) && decomposed.length() > 0)
        {
            const UChar32 base = decomposed.char32At(0);
            if (base != static_cast<UChar32>(c))
            {
                Iconv_t cd(target, "UTF-32LE");
                const wchar_t single[1] = {static_cast<wchar_t>(base)};
                const char* in = reinterpret_cast<const char*>(single);
                std::size_t left = sizeof single;
                std::string out;
                if (cd.Valid() && cd.Convert(in, left, out) == 0 && !out.empty())
                    return out;
            }
        }
    }
    return "?";
}
} // namespace

std::string string(const wchar_t* text, const win::StringEncoding_t& encoding)
{
    const char* target = win::IconvName(encoding);
    if (text == nullptr || target == nullptr)
        return {};
    const std::size_t length = std::wcslen(text);
    for (std::size_t i = 0; i < length; ++i)
    {
        if (!IsValidCodePoint(text[i]))
            return {};
    }
    // ASCII text writes the same in UTF-8: it needs no converter.
    if (std::strcmp(target, "UTF-8") == 0 &&
        std::all_of(text, text + length, [](wchar_t c) { return c >= 0 && c < 0x80; }))
        return std::string(text, text + length);
    Iconv_t cd(target, "UTF-32LE");
    if (!cd.Valid())
        return {};
    std::string out;
    const char* in = reinterpret_cast<const char*>(text);
    std::size_t inLeft = length * sizeof(wchar_t);
    for (int error = cd.Convert(in, inLeft, out); error != 0; error = cd.Convert(in, inLeft, out))
    {
        if (error != EILSEQ || inLeft < sizeof(wchar_t))
            return {};
        wchar_t c;
        std::memcpy(&c, in, sizeof c);
        out += LossyCharacter(c, target);
        in += sizeof(wchar_t);
        inLeft -= sizeof(wchar_t);
    }
    return out;
}

std::string string(const std::wstring& text, const win::StringEncoding_t& encoding)
{
    return string(text.c_str(), encoding);
}

std::wstring wstring(const char* text, const win::StringEncoding_t& encoding, bool)
{
    const char* source = win::IconvName(encoding);
    if (text == nullptr || source == nullptr)
        return {};
    const std::size_t length = std::strlen(text);
    // ASCII text reads the same in UTF-8: it needs no converter.
    if (std::strcmp(source, "UTF-8") == 0 &&
        std::all_of(text, text + length,
                    [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return std::wstring(text, text + length);
    Iconv_t cd("UTF-32LE", source);
    if (!cd.Valid())
        return {};
    std::string bytes;
    const char* in = text;
    std::size_t inLeft = length;
    if (cd.Convert(in, inLeft, bytes) != 0)
        return {};
    std::wstring out(bytes.size() / sizeof(wchar_t), L'\0');
    std::memcpy(out.data(), bytes.data(), out.size() * sizeof(wchar_t));
    return out;
}

std::wstring wstring(const std::string& text, const win::StringEncoding_t& encoding)
{
    return wstring(text.c_str(), encoding, false);
}

// ASCII text, the usual case, is the same in both forms: it needs no converter.
std::string Utf8(const std::wstring& text)
{
    const auto end = std::find(text.begin(), text.end(), L'\0');
    if (std::all_of(text.begin(), end, [](wchar_t c) { return c >= 0 && c < 0x80; }))
        return std::string(text.begin(), end);
    return string(text, win::gcEncodingUtf8);
}

std::wstring FromUtf8(const std::string& text)
{
    const auto end = std::find(text.begin(), text.end(), '\0');
    if (std::all_of(text.begin(), end, [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return std::wstring(text.begin(), end);
    return wstring(text, win::gcEncodingUtf8);
}

void AppendUtf8(char32_t c, std::string& bytes)
{
    if (c < 0x80)
        bytes += static_cast<char>(c);
    else if (c < 0x800)
    {
        bytes += static_cast<char>(0xC0 | (c >> 6));
        bytes += static_cast<char>(0x80 | (c & 0x3F));
    }
    else if (c < 0x10000)
    {
        bytes += static_cast<char>(0xE0 | (c >> 12));
        bytes += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        bytes += static_cast<char>(0x80 | (c & 0x3F));
    }
    else
    {
        bytes += static_cast<char>(0xF0 | (c >> 18));
        bytes += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        bytes += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        bytes += static_cast<char>(0x80 | (c & 0x3F));
    }
}
} // namespace glo
