#pragma once
// Parsed schema grammars, kept per resource folder and list of schema resources while the
// parser library is up and shared by every parser: the schemas of a list are parsed once, by
// a loader of their own with the readers' safety settings, and its pool is then locked, so
// that parsers on any thread validate against it and none changes it.

#include "XML/xml_XercesString.h"

#include "WIN/win_CriticalSection.h"
#include "WIN/win_ResourceId.h"

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

XERCES_CPP_NAMESPACE_BEGIN
class XMLGrammarPool;
XERCES_CPP_NAMESPACE_END

namespace xml
{
// Namespace URIs with their schema resources, in loading order.
using Schemas_t = std::vector<std::pair<XercesString_t, win::ResourceId_t>>;

class GrammarPools_t
{
public:
    GrammarPools_t();
    ~GrammarPools_t();
    GrammarPools_t(const GrammarPools_t&) = delete;
    GrammarPools_t& operator=(const GrammarPools_t&) = delete;

    // The locked pool of the list's grammars in today's resource folder, loaded on first
    // use. Throws
    // win::FileNotFound_t for a missing schema resource, ParseException_t for a schema with
    // errors and the runtime's exceptions for library failures; nothing is kept then.
    xercesc::XMLGrammarPool& Pool(const Schemas_t& schemas);
    // The number of lists loaded.
    std::size_t Size() const;

private:
    class Loader_t;
    // The resource folder and the list's URIs and resource names.
    using Key_t = std::pair<std::string, std::vector<std::pair<XercesString_t, std::wstring>>>;

    mutable win::CriticalSection_t mSection;
    std::map<Key_t, std::unique_ptr<Loader_t>> mLoaders;
};
} // namespace xml
