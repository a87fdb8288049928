#pragma once
// A quick look at a file (or its bytes): whether it is XML, and the namespace of its root element.
// Only the prolog and the root's start tag are read; errors after them are not seen. Never throws:
// missing, unreadable and non-XML files are not XML.

#include "XML/xml_XercesString.h"

#include <string>
#include <string_view>

namespace xml
{
// Absent when the file is not XML or its root has no namespace.
OptXercesString_t RootNamespace(const std::wstring& path);
// The same for a document's bytes in memory.
OptXercesString_t RootNamespaceOfBytes(std::string_view bytes);
bool IsXmlFile(const std::wstring& path);
bool IsXmlFile(const std::wstring& path, OptXercesString_t& rootNamespace);
} // namespace xml
