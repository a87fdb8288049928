#include "XML/xml_TextWriter.h"

#include "XML/xml_Exception.h"

#include "GLO/glo_Assert.h"
#include "GLO/glo_String.h"

#include <cwchar>
#include <utility>

namespace xml
{
namespace
{
constexpr std::string_view gcDeclaration =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\" ?>\n";

[[noreturn]] void Unwritable(char32_t unit)
{
    wchar_t code[16];
    std::swprintf(code, sizeof code / sizeof code[0], L"U+%04X", static_cast<unsigned>(unit));
    throw Exception_t(__FILE__, __LINE__,
                      L"The document could not be written completely. The character " +
                          std::wstring(code) + L" cannot be written in XML.");
}

// For a text of XML white space alone that holds a line break, the number of characters
// after its last line feed, or after its last carriage return when it has no line feed;
// unknown for any other text.
glo::Optional_t<std::size_t> BlankAfterBreak(const XercesString_t& text)
{
    glo::Optional_t<std::size_t> afterFeed;
    glo::Optional_t<std::size_t> afterReturn;
    for (std::size_t i = 0; i < text.size(); ++i)
        switch (text[i])
        {
        case u'\n':
            afterFeed = text.size() - i - 1;
            break;
        case u'\r':
            afterReturn = text.size() - i - 1;
            break;
        case u' ':
        case u'\t':
            break;
        default:
            return glo::Optional_t<std::size_t>();
        }
    return afterFeed.IsKnown() ? afterFeed : afterReturn;
}
} // namespace

TextWriter_t::TextWriter_t(std::string_view root, const XercesString_t& nameSpace)
{
    mBytes = gcDeclaration;
    mBytes += '<';
    mBytes += root;
    mBytes += " xmlns=\"";
    AppendEscaped(nameSpace, true);
    mBytes += "\">\n";
    mOpen.emplace_back(root);
}

void TextWriter_t::LineAndIndent(std::size_t level)
{
    if (mBlankAfterBreak.IsKnown())
    {
        // The text's own line break stands for the line; its blanks stand for levels, one
        // for every two begun.
        const std::size_t blankLevels = (mBlankAfterBreak.Value() + 1) / 2;
        mBlankAfterBreak.MakeUnknown();
        if (blankLevels < level)
            mBytes.append(2 * (level - blankLevels), ' ');
        return;
    }
    mBytes += '\n';
    mBytes.append(2 * level, ' ');
}

void TextWriter_t::StartTag(std::string_view name)
{
    LineAndIndent(mOpen.size());
    mBytes += '<';
    mBytes += name;
}

void TextWriter_t::Start(std::string_view name)
{
    StartTag(name);
    mBytes += '>';
    mOpen.emplace_back(name);
}

void TextWriter_t::Start(std::string_view name, std::string_view attribute,
                         const XercesString_t& value)
{
    StartTag(name);
    mBytes += ' ';
    mBytes += attribute;
    mBytes += "=\"";
    AppendEscaped(value, true);
    mBytes += "\">";
    mOpen.emplace_back(name);
}

void TextWriter_t::Element(std::string_view name, const XercesString_t& text)
{
    StartTag(name);
    mBytes += '>';
    AppendEscaped(text, false);
    mBytes += "</";
    mBytes += name;
    mBytes += '>';
    mBlankAfterBreak = BlankAfterBreak(text);
    if (mOpen.size() == 1 && !mBlankAfterBreak.IsKnown())
        mBytes += '\n';
}

void TextWriter_t::End()
{
    glo::Assert(mOpen.size() > 1, __FILE__, __LINE__);
    LineAndIndent(mOpen.size() - 1);
    mBytes += "</";
    mBytes += mOpen.back();
    mOpen.pop_back();
    mBytes += '>';
    if (mOpen.size() == 1)
        mBytes += '\n';
}

std::string TextWriter_t::Finish()
{
    glo::Assert(mOpen.size() == 1, __FILE__, __LINE__);
    mBlankAfterBreak.MakeUnknown();
    mBytes += "\n</";
    mBytes += mOpen.back();
    mBytes += ">\n";
    mOpen.clear();
    return std::move(mBytes);
}

// The serializer's escapes: "&", "<" always; ">" in text; '"', tab and line feed in
// attribute values; carriage return everywhere.
void TextWriter_t::AppendEscaped(const XercesString_t& text, bool attribute)
{
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        const char32_t unit = text[i];
        switch (unit)
        {
        case u'&':
            mBytes += "&amp;";
            continue;
        case u'<':
            mBytes += "&lt;";
            continue;
        case u'>':
            mBytes += attribute ? ">" : "&gt;";
            continue;
        case u'"':
            mBytes += attribute ? "&quot;" : "\"";
            continue;
        case u'\r':
            mBytes += "&#xD;";
            continue;
        case u'\n':
            mBytes += attribute ? "&#xA;" : "\n";
            continue;
        case u'\t':
            mBytes += attribute ? "&#x9;" : "\t";
            continue;
        default:
            break;
        }
        if (unit < 0x20 || unit == 0xFFFE || unit == 0xFFFF || glo::IsLowSurrogate(unit))
            Unwritable(unit);
        if (glo::IsHighSurrogate(unit))
        {
            if (i + 1 == text.size() || !glo::IsLowSurrogate(text[i + 1]))
                Unwritable(unit);
            const char32_t low = text[++i];
            glo::AppendUtf8(glo::CombineSurrogates(unit, low), mBytes);
            continue;
        }
        glo::AppendUtf8(unit, mBytes);
    }
}
} // namespace xml
