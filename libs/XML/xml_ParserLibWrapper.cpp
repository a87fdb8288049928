#include "XML/xml_ParserLibWrapper.h"

#include "XML/xml_ExceptionConverters.h"

#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/XMLException.hpp>
#include <xercesc/util/XMLUni.hpp>

namespace xml
{
namespace
{
constexpr XMLSize_t gcInitialDomHeap = 0x540;
constexpr XMLSize_t gcMaxDomHeap = 0x80000;
// Nodes and texts up to this size are carved from the document's heap blocks instead of
// taking one locked allocation each; it must stay below the first block's size.
constexpr XMLSize_t gcMaxDomSubAllocation = 0x400;
} // namespace

ParserLibWrapper_t::ParserLibWrapper_t()
{
    try
    {
        xercesc::XMLPlatformUtils::Initialize(gcInitialDomHeap, gcMaxDomHeap, gcMaxDomSubAllocation,
                                              xercesc::XMLUni::fgXercescDefaultLocale, nullptr,
                                              nullptr, this);
    }
    catch (const xercesc::XMLException& e)
    {
        ConvertXmlException(e, std::wstring());
    }
    mGrammarPools = std::make_unique<GrammarPools_t>();
}

ParserLibWrapper_t::~ParserLibWrapper_t()
{
    mGrammarPools.reset();
    try
    {
        xercesc::XMLPlatformUtils::Terminate();
    }
    catch (...)
    {
    }
    PurgePools();
}
} // namespace xml
