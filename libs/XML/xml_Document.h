#pragma once
// A binding's document: the root element's object and the declared encoding. Copies share
// the root.

#include "XML/xml_Wildcard.h"

#include "GLO/glo_Optional.h"
#include "WIN/win_Encoding.h"

namespace xml
{
class IStream_t;

class Document_t
{
public:
    // Reads and validates the whole stream and builds the root's object; throws the reader's
    // exceptions.
    void Read(IStream_t& stream);
    // The root as the binding class T; there must be one; throws std::bad_cast for a root of
    // another class.
    template <class T> const T& Get() const { return mRoot.template Make<T>(); }
    const WildcardPtr_t& Root() const { return mRoot; }
    const glo::Optional_t<win::StringEncoding_t>& Encoding() const { return mEncoding; }

private:
    WildcardPtr_t mRoot;
    glo::Optional_t<win::StringEncoding_t> mEncoding;
};
} // namespace xml
