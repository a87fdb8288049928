#pragma once
// Localized strings: the text of a resource id in the user's language, or the id's English
// text when there is no translation. String tables are read from
// <resource folder>/strings/<language>/<table>.txt (docs/string-tables.md).

#include "WIN/win_ResourceId.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace win
{
class WResourceStringImpl_t;

class WResourceString_t
{
public:
    // Looks the text up at once; the file and line are kept for nothing.
    WResourceString_t(const ResourceId_t& id, const char* file, std::uint16_t line);
    // Copies the text; no new look-up.
    WResourceString_t(const WResourceString_t& other);
    WResourceString_t& operator=(const WResourceString_t& other);
    ~WResourceString_t();

    ResourceId_t ResourceId() const;
    // The text, placeholders («%1$@») still in it.
    const std::wstring& Str() const;
    // The text with its placeholders filled by glo::StringReplaceCopy, which halts at a
    // placeholder beyond the values or a value left unused.
    std::wstring Replace(const std::vector<std::wstring>& values, const char* file,
                         std::uint16_t line) const;
    std::wstring Replace(const std::wstring& value, const char* file, std::uint16_t line) const;

private:
    std::unique_ptr<WResourceStringImpl_t> mImpl;
};
} // namespace win
