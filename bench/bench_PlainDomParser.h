// The reference of the XML benchmarks: the parser library's own validating DOM parser, set up
// as xml::Reader_t sets up its parser (namespaces, schema validation with full checking, no
// ignorable white space, the grammars loaded beforehand and reused).
#pragma once

#include "WIN/win_CustomResource.h"

#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/parsers/XercesDOMParser.hpp>
#include <xercesc/validators/common/Grammar.hpp>

#include <string>
#include <vector>

namespace bench
{
// The parser library must be initialized for the parser's life.
inline void ConfigurePlainDomParser(xercesc::XercesDOMParser& parser,
                                    const std::vector<win::ResourceId_t>& schemas)
{
    parser.setDoNamespaces(true);
    parser.setValidationScheme(xercesc::XercesDOMParser::Val_Always);
    parser.setDoSchema(true);
    parser.setValidationSchemaFullChecking(true);
    parser.setIncludeIgnorableWhitespace(false);
    parser.useCachedGrammarInParse(true);
    for (const win::ResourceId_t& schema : schemas)
    {
        const std::string text = win::LoadCustomResource(schema);
        xercesc::MemBufInputSource input(reinterpret_cast<const XMLByte*>(text.data()), text.size(),
                                         u"schema");
        parser.loadGrammar(input, xercesc::Grammar::SchemaGrammarType, true);
    }
}
} // namespace bench
