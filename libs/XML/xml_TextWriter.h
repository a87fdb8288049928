#pragma once
// A document written straight as text, element after element, byte for byte as Writer_t
// pretty-prints the same document built as a DOM: UTF-8 without byte-order mark, the
// declaration with standalone="no", each element on a line of its own indented by two spaces
// a level, a blank line after each child of the root. No tree is built, so a document of
// many elements costs the writing of its bytes. An element holds either text or at least
// one element. Names are the program's own; texts and attribute values may come from
// anywhere. A text or value holding a character that XML 1.0 cannot carry (a control
// character other than tab, line feed and carriage return, a lone surrogate, U+FFFE,
// U+FFFF) throws Exception_t, as Writer_t fails for it.

#include "XML/xml_XercesString.h"

#include "GLO/glo_Optional.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace xml
{
class TextWriter_t
{
public:
    // Writes the declaration and the start of the root element, in the default namespace.
    TextWriter_t(std::string_view root, const XercesString_t& nameSpace);

    // Starts an element that holds elements.
    void Start(std::string_view name);
    // The same with one attribute.
    void Start(std::string_view name, std::string_view attribute, const XercesString_t& value);
    // An element that holds the text; an empty text still writes the start and end tags.
    void Element(std::string_view name, const XercesString_t& text);
    // Ends the element started last.
    void End();
    // Ends the root element and gives the whole document.
    std::string Finish();

private:
    // The line break and indentation before a tag at the level (the root's children are at
    // level 1).
    void LineAndIndent(std::size_t level);
    void StartTag(std::string_view name);
    void AppendEscaped(const XercesString_t& text, bool attribute);

    std::string mBytes;
    std::vector<std::string> mOpen;
    // Known after an element whose text is white space with a line break: the serializer
    // takes the text's break for the next line's and its blanks after the break for as much
    // of the next indentation, and writes no blank line after such a child of the root.
    glo::Optional_t<std::size_t> mBlankAfterBreak;
};
} // namespace xml
