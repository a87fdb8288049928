#pragma once
// A path split into folder, base name and extension. Joined again in order, the parts
// always give back the path that was split.

#include <string>

namespace win
{
class WPath_t
{
public:
    explicit WPath_t(const std::wstring& path);

    // Everything up to and including the last "/"; empty when there is none.
    const std::wstring& Folder() const { return mFolder; }
    // The name after the last "/" without its extension; empty when the path ends in "/".
    const std::wstring& Base() const { return mBase; }
    // From the last "." of the name on, the "." included; a name that begins with "." is
    // all extension.
    const std::wstring& Extension() const { return mExtension; }
    std::wstring BaseExtension() const { return mBase + mExtension; }
    std::wstring Full() const { return mFolder + mBase + mExtension; }

private:
    std::wstring mFolder;
    std::wstring mBase;
    std::wstring mExtension;
};
} // namespace win
