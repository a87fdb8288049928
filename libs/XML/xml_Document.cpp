/*
 * Takes the root from the stream, which also receives mEncoding to fill.
 */
#include "XML/xml_Document.h"

#include "XML/xml_IStream.h"

namespace xml
{
void Document_t::Read(IStream_t& stream)
{
    mRoot = stream.Wildcard(mEncoding);
}
} // namespace xml
