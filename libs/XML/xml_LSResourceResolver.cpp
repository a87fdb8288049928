/*
 * Hands the parser an input without a stream for whatever resource it asks for, ignoring all the
 * arguments.
 */
#include "XML/xml_LSResourceResolver.h"

#include <xercesc/framework/Wrapper4InputSource.hpp>
#include <xercesc/util/PlatformUtils.hpp>

namespace xml
{
xercesc::DOMLSInput* LSResourceResolver_t::resolveResource(const XMLCh* const, const XMLCh* const,
                                                           const XMLCh* const, const XMLCh* const,
                                                           const XMLCh* const)
{
    // Returning null would make the parser fall back to opening the resource itself. The true lets
    // the wrapper own the source.
    return new xercesc::Wrapper4InputSource(
        new EmptyInputSource_t(xercesc::XMLPlatformUtils::fgMemoryManager), true,
        xercesc::XMLPlatformUtils::fgMemoryManager);
}

xercesc::BinInputStream* EmptyInputSource_t::makeStream() const
{
    return nullptr;
}
} // namespace xml
