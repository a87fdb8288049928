/*
 * Joins folder and name without doubling a separator: "a/" and "b" give "a/b".
 */
#include "FIL/fil_Path.h"

namespace fil
{
std::wstring PathInFolder(const std::wstring& name, const std::wstring& folder)
{
    if (folder.empty() || folder.back() == L'/' || folder.back() == L'\\')
        return folder + name;
    return folder + L'/' + name;
}
} // namespace fil
