/*
 * Appends the path to the host as given, adding no separator.
 */
#include "ERR/err_SchemaNamespace.h"

namespace err
{
xml::XercesString_t SchemaNamespace(const std::wstring& path)
{
    return xml::WideToXerces(std::wstring(L"" KELVANE_SCHEMA_HOST) + path);
}
} // namespace err
