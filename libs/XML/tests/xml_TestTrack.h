#pragma once
// The track schema of the resources (TestTrack.xsd), documents for it, and their text.

#include "XML/xml_Classes.h"
#include "XML/xml_Text.h"

#include <string>

namespace xml::test
{
inline const XercesString_t gcTrackNamespace = u"http://orvelt.example/xml/test/track";

inline Namespaces_t TrackNamespaces()
{
    Namespaces_t namespaces;
    namespaces[gcTrackNamespace].schema = win::ResourceId_t(L"TestTrack.xsd");
    return namespaces;
}

// A track document around the given content of the root element.
inline std::string Track(const std::string& content,
                         const std::string& rootAttributes = "creator=\"test\"")
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<track xmlns=\"http://orvelt.example/xml/test/track\" " +
           rootAttributes + ">\n" + content + "</track>\n";
}

// The character content of the node as one wide text.
inline std::wstring TextOf(const xercesc::DOMNode* node)
{
    const Text_t content(node);
    std::wstring text;
    for (const XercesString_t& fragment : content.Fragments())
        text += XercesToWide(fragment);
    return text;
}
} // namespace xml::test
