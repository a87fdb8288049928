/*
 * Forwards writing to an implementation object made once per writer.
 */
#include "XML/xml_Writer.h"

#include "XML/xml_WriterImpl.h"

namespace xml
{
Writer_t::Writer_t() : mImpl(new WriterImpl_t()) {}

// Defined here, where WriterImpl_t is a complete type.
Writer_t::~Writer_t() = default;

void Writer_t::Write(OStream_t& stream, const DomDocument_t& document) const
{
    mImpl->Write(stream, document);
}
} // namespace xml
