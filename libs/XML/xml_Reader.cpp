/*
 * Forwards each call to a ReaderImpl_t, which keeps the parser's headers away from callers. A
 * reader exists only if its first document was accepted, since a failed parse throws out of the
 * constructor.
 */
#include "XML/xml_Reader.h"

#include "XML/xml_ReaderImpl.h"

namespace xml
{
Reader_t::Reader_t(xercesc::DOMLSInput& input, const Namespaces_t& namespaces)
    : mImpl(new ReaderImpl_t(input, namespaces))
{
}

Reader_t::Reader_t(xercesc::DOMLSInput& input, const OrderedNamespaces_t& namespaces)
    : mImpl(new ReaderImpl_t(input, namespaces))
{
}

Reader_t::Reader_t(xercesc::DOMLSInput& input, const OrderedNamespaces_t& namespaces,
                   ElementHook_t& hook)
    : mImpl(new ReaderImpl_t(input, namespaces, &hook))
{
}

// Defined here because ReaderImpl_t is incomplete in the header.
Reader_t::~Reader_t() = default;

DomElement_t Reader_t::Node() const
{
    return mImpl->Document().RootElement();
}

DomDocument_t& Reader_t::Document()
{
    return mImpl->Document();
}

glo::Optional_t<win::StringEncoding_t> Reader_t::Encoding() const
{
    return mImpl->Document().Encoding();
}

void Reader_t::Read(xercesc::DOMLSInput& input, const Namespaces_t& namespaces)
{
    // If this throws, the old document is already gone and the reader holds none.
    mImpl->Read(input, namespaces);
}

void Reader_t::Reset()
{
    mImpl->Reset();
}
} // namespace xml
