#pragma once
// Serialises DOM documents as pretty-printed UTF-8 without a byte-order mark. One writer may
// write any number of documents.

#include "XML/xml_DomDocument.h"
#include "XML/xml_OutputStream.h"

#include "GLO/glo_AutoPtr.h"

namespace xml
{
class WriterImpl_t;

class Writer_t
{
public:
    // Throws glo::Exception_t when the library has no load-and-save support, DomException_t
    // when it cannot make the serializer.
    Writer_t();
    virtual ~Writer_t();
    // Writes the whole document, declaration included. Throws Exception_t when the document
    // could not be written completely; what reached the stream by then is incomplete.
    void Write(OStream_t& stream, const DomDocument_t& document) const;

private:
    glo::AutoPtr<WriterImpl_t> mImpl;
};
} // namespace xml
