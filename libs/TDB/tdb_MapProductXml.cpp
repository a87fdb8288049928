#include "TDB/tdb_MapProductXml.h"

#include "XML/xml_Exception.h"

#include <xercesc/dom/DOMNode.hpp>

namespace tdb::mpx
{
xml::XercesString_t SchemaNamespace(const std::wstring& path)
{
    return xml::WideToXerces(std::wstring(L"" KELVANE_SCHEMA_HOST) + path);
}

} // namespace tdb::mpx
