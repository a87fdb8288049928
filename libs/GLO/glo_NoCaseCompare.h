#pragma once
// Case-insensitive comparison functors for sorted containers and look-ups.
//
// The full forms collate under the user's locale (ICU's default locale, taken from the
// environment): the order is not the code-point order, and accents still count. The partial
// forms compare the first n characters of the first text, n being the length of the shorter
// text, with the whole second text, case-folded character by character. So a partial
// equality holds when the second text is no longer than the first and equals its beginning
// without regard to case.
//
// The narrow functors read both texts in their encoding, which must outlive them.

#include "WIN/win_Encoding.h"

#include <string>

namespace glo
{
class NoCaseLessThan_t
{
public:
    explicit NoCaseLessThan_t(const win::StringEncoding_t& encoding) : mEncoding(encoding) {}
    bool operator()(const std::string& a, const std::string& b) const;

private:
    const win::StringEncoding_t& mEncoding;
};

class NoCaseEqualTo_t
{
public:
    explicit NoCaseEqualTo_t(const win::StringEncoding_t& encoding) : mEncoding(encoding) {}
    bool operator()(const std::string& a, const std::string& b) const;

private:
    const win::StringEncoding_t& mEncoding;
};

class NoCasePartialEqualTo_t
{
public:
    explicit NoCasePartialEqualTo_t(const win::StringEncoding_t& encoding) : mEncoding(encoding) {}
    bool operator()(const std::string& a, const std::string& b) const;

private:
    const win::StringEncoding_t& mEncoding;
};

class WNoCaseLessThan_t
{
public:
    bool operator()(const std::wstring& a, const std::wstring& b) const;
};

class WNoCaseEqualTo_t
{
public:
    WNoCaseEqualTo_t() = default;
    // The encoding is not used.
    explicit WNoCaseEqualTo_t(const win::StringEncoding_t&) {}
    bool operator()(const std::wstring& a, const std::wstring& b) const;
};

class WNoCasePartialLessThan_t
{
public:
    bool operator()(const std::wstring& a, const std::wstring& b) const;
};

class WNoCasePartialEqualTo_t
{
public:
    bool operator()(const std::wstring& a, const std::wstring& b) const;
};

// WNoCaseEqualTo_t(encoding)(a, b).
bool NoCaseEqual(const std::wstring& a, const std::wstring& b,
                 const win::StringEncoding_t& encoding);
} // namespace glo
