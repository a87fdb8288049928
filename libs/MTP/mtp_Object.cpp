/*
 * Turns device objects into paths, paths into map keys and handles into decimal text and back.
 * Path() feeds PathToKey, so a lookup matches only if its key is made by the same function.
 */
#include "MTP/mtp_Object.h"

#include "GLO/glo_Case.h"
#include "GLO/glo_String.h"
#include "MTP/mtp_Codes.h"
#include "MTP/mtp_Text.h"
#include "WIN/win_PathNames.h"

#include <algorithm>
#include <sstream>

namespace mtp
{
std::wstring Object_t::Path() const
{
    return parentPath + L"/" + name;
}

std::wstring Object_t::FileSystemKey() const
{
    return PathToKey(Path());
}

bool Object_t::IsFolder() const
{
    return format == gcMtpObjFmtAssociation || isStorage;
}

bool Object_t::IsInternalStorage() const
{
    return isStorage && storageType == gcMtpStorageTypeFixedRam;
}

std::wstring PathToKey(const std::wstring& path)
{
    std::wstring key = win::BackslashFreePath(win::NormalizePath(path));
    // A folder must get the same key with or without its final slash: "/a/b/" and "/a/b" both give
    // "/a/b".
    if (!key.empty() && key.back() == L'/')
        key.pop_back();
    // Names that differ only in letter case share one key.
    return glo::tolowerstr(key, win::gcEncodingUtf8);
}

std::uint32_t HandleFromText(const std::wstring& text)
{
    std::wistringstream stream(text);
    std::uint32_t handle = 0;
    // Reading stops at the first character that does not fit, so "12 x" gives 12; "4294967296"
    // exceeds 32 bits and gives 0.
    if (!(stream >> handle))
        return 0;
    return handle;
}

std::wstring HandleText(std::uint32_t handle)
{
    return std::to_wstring(handle);
}

bool IsAcceptableObjectName(const std::wstring& name)
{
    // A half of a surrogate pair, or no character at all, has no UTF-8 form for the mirror.
    const bool encodable = std::none_of(name.begin(), name.end(),
                                        [](wchar_t c)
                                        {
                                            // Where wchar_t is signed, a negative value becomes a
                                            // huge one here and fails the range test.
                                            const auto code = static_cast<char32_t>(c);
                                            return code > 0x10FFFF || glo::IsHighSurrogate(code) ||
                                                   glo::IsLowSurrogate(code);
                                        });
    return encodable && name != L"." && name != L".." &&
           name.find_first_of(L"/\\") == std::wstring::npos &&
           name.find(L'\0') == std::wstring::npos;
}
} // namespace mtp
