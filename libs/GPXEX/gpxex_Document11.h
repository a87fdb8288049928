#pragma once
// A GPX 1.1 document held as its bound tree (gpx11::gpxType). A document built from a tree
// is for reading; the tree is written out with WriteFile.

#include "GPXEX/gpxex_Document.h"
#include "XML/xml_Lib.h"

#include "GLO/glo_AutoPtr.h"

#include <iosfwd>

namespace gpx11
{
class gpxType;
}

namespace gpxex
{
class Document11_t : public Document_t
{
public:
    // Takes the tree out of the holder, which is left empty.
    explicit Document11_t(glo::AutoPtr<gpx11::gpxType>& tree);
    ~Document11_t() override;

    // UTF-8.
    win::StringEncoding_t Encoding() const override;

    // The tree; halts when the document has none.
    gpx11::gpxType& Gpx() const;

    // Serializes the tree as UTF-8, indented, with the GPX 1.1 namespace as the default
    // namespace and its published schema location; halts without a tree.
    void WriteFile(std::ostream& stream) const;

private:
    xml::Lib_t mLib;
    glo::AutoPtr<gpx11::gpxType> mGpx;
    win::StringEncoding_t mEncoding;
};
} // namespace gpxex
