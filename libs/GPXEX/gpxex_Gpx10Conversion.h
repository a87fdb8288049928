#pragma once
// GPX 1.0 brought up to GPX 1.1 as the file streams by: the document that "GPX10toGPX11.xsl"
// gives, written a record at a time, so that memory holds one point (a wpt, rtept or trkpt),
// the leading elements of the root and of each rte and trk, and the root's elements of other
// namespaces, never the tree of the file.
// The stylesheet itself builds the trees of its input and of its output, some thirty times
// the file's size.
//
// It does what the stylesheet does, element for element (see GPX10toGPX11.xsl): the root's
// name, desc, author, email, url, urlname, time, keywords and bounds become its metadata, url
// and urlname a link, course and speed are dropped, elements of other namespaces are copied
// (with the namespaces in scope) into the extensions of their element, a longitude of 180
// becomes -180, white space alone in an element of GPX 1.0 is dropped. The output is not
// indented.

#include "XML/xml_XercesFwd.h"

#include <string>

XERCES_CPP_NAMESPACE_BEGIN
class InputSource;
XERCES_CPP_NAMESPACE_END

namespace gpxex
{
enum class Gpx10Conversion_t
{
    Converted,
    // Not well-formed XML, with a document type declaration, or nested deeper than 257
    // elements, as the strict stylesheet step refuses them.
    Refused,
    // An element that the stylesheet would put before elements already written: one of the
    // root's leading elements after its first wpt, rte or trk, or one of an rte's or trk's
    // leading elements (or one of another namespace) after its first rtept or trkseg. Only
    // the stylesheet run over the whole document can take it.
    OutOfOrder
};

// Writes the GPX 1.1 document of the GPX 1.0 document at the source into the file at path
// (created or truncated), UTF-8. Throws Exception_t when the file cannot be written; the
// XML runtime's out-of-memory failure passes through.
Gpx10Conversion_t ConvertGpx10(const xercesc::InputSource& source, const std::wstring& path);
} // namespace gpxex
