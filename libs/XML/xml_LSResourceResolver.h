#pragma once
// Answers every request of the parser for outside input (schema hints, imports, DTDs,
// external entities) with an empty input: nothing outside the namespace table is read.

#include <xercesc/dom/DOMLSResourceResolver.hpp>
#include <xercesc/sax/InputSource.hpp>

namespace xml
{
class LSResourceResolver_t : public xercesc::DOMLSResourceResolver
{
public:
    xercesc::DOMLSInput* resolveResource(const XMLCh* const resourceType,
                                         const XMLCh* const nameSpace, const XMLCh* const publicId,
                                         const XMLCh* const systemId,
                                         const XMLCh* const baseUri) override;
};

// An input without data.
class EmptyInputSource_t : public xercesc::InputSource
{
public:
    explicit EmptyInputSource_t(xercesc::MemoryManager* manager) : xercesc::InputSource(manager) {}
    xercesc::BinInputStream* makeStream() const override;
};
} // namespace xml
