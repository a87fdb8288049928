#pragma once
// One GPX document as the reader returns it.

#include "GLO/glo_NonCopyable.h"
#include "WIN/win_Encoding.h"

namespace gpxex
{
class DocumentIntf_t : private glo::NonCopyable_t
{
public:
    virtual ~DocumentIntf_t() = default;

    // The string encoding of the document's texts.
    virtual win::StringEncoding_t Encoding() const = 0;
};

// The base of the documents of one GPX version.
class Document_t : public DocumentIntf_t
{
};
} // namespace gpxex
