#pragma once
// The namespaces of the maker's error-report schemas: the schema host of the build
// (KELVANE_SCHEMA_HOST) followed by the schema's path.

#include "XML/xml_XercesString.h"

#include <string>

namespace err
{
xml::XercesString_t SchemaNamespace(const std::wstring& path);
} // namespace err
