/*
 * Turns a tree of property-list values into XML text and back. The writer walks the tree
 * recursively and appends to one string, where a text goes out escaped, or as marked Base64 when
 * it holds characters that XML cannot carry. The reader makes one forward pass over a view of the
 * document: its parsing methods start at a shared position and leave it behind what they consumed,
 * so they must be called in the order of the markup. Arrays and dictionaries recurse through the
 * same method that reads the root value. A fault throws with the position reached, and no partial
 * tree comes back.
 */
#include "WIN/win_PropertyList.h"

#include "GLO/glo_Base64.h"
#include "GLO/glo_String.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstring>
#include <optional>
#include <string_view>

namespace win
{
namespace
{
constexpr char32_t gcReplacement = 0xFFFD;
// Marks a text written as the Base64 of its UTF-8 form: written as this attribute, read by its
// name and value in any form XML gives them.
constexpr std::string_view gcBase64Attribute = "encoding=\"base64\"";
// The reader compares name and value separately, so these two must stay in step with the attribute
// the writer emits.
constexpr std::string_view gcBase64Name = "encoding";
constexpr std::wstring_view gcBase64Value = L"base64";

// Surrogates (U+D800 to U+DFFF) and values above U+10FFFF have no valid UTF-8 form. The writer
// replaces them, the reader refuses them.
bool IsScalarValue(char32_t c)
{
    return c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF);
}

void AppendUtf8(std::string& out, char32_t c)
{
    glo::AppendUtf8(IsScalarValue(c) ? c : gcReplacement, out);
}

// Whether an XML 1.0 document can hold the character, literally or as a reference. Values
// that are no Unicode scalar value are written as U+FFFD.
bool IsXmlCharacter(wchar_t w)
{
    // Each wchar_t counts as a whole code point. U+0001 gives false and sends its text to Base64,
    // while a lone surrogate gives true and becomes U+FFFD later.
    const auto c = static_cast<char32_t>(w);
    return c == U'\t' || c == U'\n' || c == U'\r' || (c >= 0x20 && c != 0xFFFE && c != 0xFFFF);
}

// Markup characters and the carriage return, which XML would read as a line feed.
void AppendEscaped(std::string& out, const std::wstring& text)
{
    for (const wchar_t w : text)
    {
        const auto c = static_cast<char32_t>(w);
        switch (c)
        {
        case U'&':
            out += "&amp;";
            break;
        case U'<':
            out += "&lt;";
            break;
        case U'>':
            out += "&gt;";
            break;
        case U'\r':
            out += "&#xD;";
            break;
        default:
            AppendUtf8(out, c);
        }
    }
}

// The elements are written without white space between them, so that a document the reader
// took is written back no larger for the layout it had.
void WriteElement(std::string& out, const char* name, const std::string& content,
                  std::string_view attributes = {})
{
    // The content is inserted as it stands, so callers must pass text that is already escaped or
    // free of markup characters.
    out += std::string("<") + name + (attributes.empty() ? "" : " ") + std::string(attributes) +
           ">" + content + "</" + name + ">";
}

// A text with characters that XML 1.0 cannot hold (most control characters) is written as
// the Base64 of its UTF-8 form, marked by an attribute, so that it reads back unchanged.
void WriteText(std::string& out, const char* name, const std::wstring& text)
{
    // An empty text passes this test and becomes an element with no content, which reads back as
    // an empty text.
    if (std::all_of(text.begin(), text.end(), IsXmlCharacter))
    {
        std::string escaped;
        AppendEscaped(escaped, text);
        WriteElement(out, name, escaped);
        return;
    }
    // The UTF-8 is left unescaped here, since the Base64 alphabet has neither "&" nor "<" nor ">".
    std::string utf8;
    for (const wchar_t c : text)
        AppendUtf8(utf8, static_cast<char32_t>(c));
    std::string encoded;
    glo::Base64EncodeRaw(PlistData_t(utf8.begin(), utf8.end()), encoded, false);
    WriteElement(out, name, encoded, gcBase64Attribute);
}

// Appends one value and recurses for containers. A dictionary goes out in the key order of its
// map, not in the order a document once had.
void WriteValue(std::string& out, const PlistValue_t& value)
{
    if (const auto* text = value.As<std::wstring>())
        WriteText(out, "string", *text);
    else if (const auto* data = value.As<PlistData_t>())
    {
        std::string encoded;
        glo::Base64EncodeRaw(*data, encoded, false);
        WriteElement(out, "data", encoded);
    }
    else if (const auto* integer = value.As<std::int64_t>())
        WriteElement(out, "integer", std::to_string(*integer));
    else if (const auto* real = value.As<double>())
    {
        // Without a precision to_chars gives the shortest digits that read back as the same
        // double, whatever the locale. The longest need 24 characters, as in
        // -2.2250738585072014e-308, so 32 are enough and the result is not checked.
        char buffer[32];
        const auto end = std::to_chars(buffer, buffer + sizeof buffer, *real).ptr;
        WriteElement(out, "real", std::string(buffer, end));
    }
    else if (const auto* flag = value.As<bool>())
        out += *flag ? "<true/>" : "<false/>";
    else if (const auto* date = value.As<PlistDate_t>())
        WriteText(out, "date", date->text);
    else if (const auto* array = value.As<PlistArray_t>())
    {
        out += "<array>";
        for (const PlistValue_t& item : *array)
            WriteValue(out, item);
        out += "</array>";
    }
    else if (const auto* dict = value.As<PlistDict_t>())
    {
        out += "<dict>";
        for (const auto& [key, item] : *dict)
        {
            // Keys take the same path as strings, so a key with control characters is also written
            // as marked Base64.
            WriteText(out, "key", key);
            WriteValue(out, item);
        }
        out += "</dict>";
    }
}

// Works on a view and a position, which also lets it run on a mere slice: start tags and attribute
// values are examined by short-lived readers of their own. A reader serves for one pass, because
// nothing sets the position back.
class Reader_t
{
public:
    explicit Reader_t(std::string_view document) : mText(document) {}

    PlistValue_t Document()
    {
        // A UTF-8 byte order mark is stepped over before anything else, or the first markup would
        // not be found at the position.
        if (mText.substr(0, 3) == "\xEF\xBB\xBF")
            mPos = 3;
        SkipMisc();
        if (Ahead("<!DOCTYPE"))
        {
            // An internal subset opens its bracket before the first ">", so looking for "[" up to
            // there is enough to refuse it, and with it any entity declarations.
            const std::size_t end = mText.find('>', mPos);
            if (end == std::string_view::npos ||
                mText.substr(mPos, end - mPos).find('[') != std::string_view::npos)
                Fail(L"unsupported document type declaration");
            mPos = end + 1;
            SkipMisc();
        }
        const Tag_t plist = StartTag();
        if (plist.name != "plist")
            Fail(L"the root element is not plist");
        // A root without a value, whether self-closed or an empty pair of tags, reads as an empty
        // dictionary.
        PlistValue_t value = PlistDict_t();
        if (!plist.empty)
        {
            SkipMisc();
            if (!Ahead("</"))
                value = Value(1);
            // The root holds at most one value: a second one stands where the end tag must be and
            // fails here.
            EndTag("plist");
        }
        SkipMisc();
        if (mPos != mText.size())
            Fail(L"content after the root element");
        return value;
    }

private:
    struct Tag_t
    {
        // Name as spelled in the document, ASCII letters only, compared with regard to case.
        std::string name;
        // Set for a self-closed tag. No end tag follows then, and the caller must not look for
        // one.
        bool empty = false;
        bool base64 = false;
    };

    // Does not return, which is why methods with a result may end in a call to it.
    [[noreturn]] void Fail(const std::wstring& what) const
    {
        throw PropertyListError_t(__FILE__, __LINE__,
                                  L"Property list at byte " + std::to_wstring(mPos) + L": " + what);
    }

    // At the end of the text the slice is shorter than what is looked for, so this is simply false
    // and needs no bounds check by the caller.
    bool Ahead(std::string_view text) const { return mText.substr(mPos, text.size()) == text; }

    void SkipSpace()
    {
        // strchr also finds the terminating null of its list, so a null byte in the document would
        // count as white space without the last test.
        while (mPos < mText.size() && std::strchr(" \t\r\n", mText[mPos]) != nullptr &&
               mText[mPos] != '\0')
            ++mPos;
    }

    void SkipPast(std::string_view terminator)
    {
        const std::size_t end = mText.find(terminator, mPos);
        if (end == std::string_view::npos)
            Fail(L"unterminated markup");
        mPos = end + terminator.size();
    }

    // White space, comments and processing instructions (the XML declaration among them).
    void SkipMisc()
    {
        for (;;)
        {
            SkipSpace();
            if (Ahead("<!--"))
                SkipPast("-->");
            else if (Ahead("<?"))
                SkipPast("?>");
            else
                return;
        }
    }

    // Reads a start or self-closed tag through its ">". An end tag is refused, so a missing value,
    // as in a key directly before the end of its dictionary, fails here.
    Tag_t StartTag()
    {
        if (!Ahead("<") || Ahead("</"))
            Fail(L"an element was expected");
        ++mPos;
        Tag_t tag;
        while (mPos < mText.size() && std::isalpha(static_cast<unsigned char>(mText[mPos])))
            tag.name += mText[mPos++];
        if (tag.name.empty())
            Fail(L"an element name was expected");
        // Attributes are skipped but for the mark of a Base64 text; a quoted value may hold '>'.
        const std::size_t attributes = mPos;
        char quote = 0;
        for (; mPos < mText.size(); ++mPos)
        {
            const char c = mText[mPos];
            if (quote != 0)
            {
                if (c == quote)
                    quote = 0;
            }
            else if (c == '"' || c == '\'')
                quote = c;
            else if (c == '>')
            {
                // In "<true/>" the character before ">" is the slash, so the tag is empty and the
                // slash is cut from the attribute text. A slash within a quoted value is followed
                // by its quote and does not count.
                tag.empty = mText[mPos - 1] == '/';
                std::string_view attribute = mText.substr(attributes, mPos - attributes);
                attribute.remove_suffix(tag.empty ? 1 : 0);
                tag.base64 = Reader_t(attribute).Base64Mark();
                ++mPos;
                return tag;
            }
        }
        Fail(L"unterminated start tag");
    }

    // Read over a start tag's attributes: whether they are the mark of a Base64 text, the one
    // attribute "encoding" of value "base64", in any form XML gives it (either quote, white
    // space around the "=", references in the value).
    bool Base64Mark()
    {
        // Other attributes, such as the version of the root element, give false and are thereby
        // ignored.
        SkipSpace();
        if (!Ahead(gcBase64Name))
            return false;
        mPos += gcBase64Name.size();
        SkipSpace();
        if (!Ahead("="))
            return false;
        ++mPos;
        SkipSpace();
        if (!Ahead("\"") && !Ahead("'"))
            return false;
        const std::size_t close = mText.find(mText[mPos], mPos + 1);
        if (close == std::string_view::npos)
            return false;
        Reader_t value(mText.substr(mPos + 1, close - mPos - 1));
        mPos = close + 1;
        SkipSpace();
        // The value must be used up, since Text stops at a "<", and nothing may follow the closing
        // quote, so a second attribute voids the mark.
        return value.Text() == gcBase64Value && value.mPos == value.mText.size() &&
               mPos == mText.size();
    }

    void EndTag(std::string_view name)
    {
        SkipMisc();
        // The name is compared only once "</" is known to be there, which keeps mPos + 2 within
        // the text. A longer name such as "</strings>" passes this prefix test and fails at the
        // ">" below.
        if (!Ahead("</") || mText.substr(mPos + 2, name.size()) != name)
            Fail(L"the end tag of " + std::wstring(name.begin(), name.end()) + L" was expected");
        mPos += 2 + name.size();
        SkipSpace();
        if (!Ahead(">"))
            Fail(L"unterminated end tag");
        ++mPos;
    }

    // The character at pos, which is moved past it; nothing for invalid or truncated UTF-8.
    static std::optional<char32_t> Utf8Character(std::string_view text, std::size_t& pos)
    {
        // The caller must make sure that pos is inside the text. On failure pos stays at the lead
        // byte.
        const auto lead = static_cast<unsigned char>(text[pos]);
        std::size_t length = 0;
        char32_t c = 0;
        if (lead < 0x80)
            return static_cast<char32_t>(text[pos++]);
        if ((lead & 0xE0) == 0xC0)
            length = 2, c = lead & 0x1F;
        else if ((lead & 0xF0) == 0xE0)
            length = 3, c = lead & 0x0F;
        else if ((lead & 0xF8) == 0xF0)
            length = 4, c = lead & 0x07;
        else
            return std::nullopt;
        if (text.size() - pos < length)
            return std::nullopt;
        for (std::size_t i = 1; i < length; ++i)
        {
            const auto next = static_cast<unsigned char>(text[pos + i]);
            if ((next & 0xC0) != 0x80)
                return std::nullopt;
            // Each following byte adds six bits: E2 82 AC starts with 2, becomes 0x82 and ends as
            // 0x20AC.
            c = (c << 6) | (next & 0x3F);
        }
        // Smallest code point for each sequence length, indexed by that length. It refuses
        // overlong forms: C0 80 decodes to 0, below the 0x80 that two bytes must reach.
        static constexpr char32_t minimum[] = {0, 0, 0x80, 0x800, 0x10000};
        if (c < minimum[length] || !IsScalarValue(c))
            return std::nullopt;
        pos += length;
        return c;
    }

    char32_t Utf8Character()
    {
        const std::optional<char32_t> c = Utf8Character(mText, mPos);
        if (!c)
            Fail(L"invalid UTF-8");
        return *c;
    }

    char32_t Reference()
    {
        // Starts at the "&". The distance limit keeps a stray ampersand from pairing with a
        // semicolon far behind it.
        const std::size_t end = mText.find(';', mPos);
        if (end == std::string_view::npos || end - mPos > 12)
            Fail(L"unterminated reference");
        const std::string_view name = mText.substr(mPos + 1, end - mPos - 1);
        char32_t c = 0;
        if (name == "amp")
            c = U'&';
        else if (name == "lt")
            c = U'<';
        else if (name == "gt")
            c = U'>';
        else if (name == "quot")
            c = U'"';
        else if (name == "apos")
            c = U'\'';
        else if (name.size() > 1 && name[0] == '#')
        {
            const bool hex = name[1] == 'x';
            const std::string_view digits = name.substr(hex ? 2 : 1);
            std::uint32_t code = 0;
            const auto [ptr, error] =
                std::from_chars(digits.data(), digits.data() + digits.size(), code, hex ? 16 : 10);
            // All digits must be consumed, and a number too large for 32 bits is reported as an
            // error by from_chars.
            if (digits.empty() || error != std::errc() || ptr != digits.data() + digits.size() ||
                !IsScalarValue(code))
                Fail(L"invalid character reference");
            c = code;
        }
        else
            Fail(L"unknown entity");
        mPos = end + 1;
        return c;
    }

    // The character data up to the next markup. A line break is read as XML reads it: "\r\n"
    // and a lone "\r" are a line feed, so that a carriage return is only one a reference gives.
    std::wstring Text()
    {
        std::wstring text;
        while (mPos < mText.size() && mText[mPos] != '<')
        {
            if (mText[mPos] == '\r')
            {
                mPos += Ahead("\r\n") ? 2 : 1;
                text += L'\n';
                continue;
            }
            // A carriage return from a reference arrives here and not in the branch above, so the
            // one the writer escaped survives.
            text += static_cast<wchar_t>(mText[mPos] == '&' ? Reference() : Utf8Character());
        }
        return text;
    }

    std::wstring TextElement(const Tag_t& tag)
    {
        if (tag.empty)
            return std::wstring();
        std::wstring text = Text();
        // Text stops at any "<", so a comment or a CDATA section inside a text is refused, not
        // skipped.
        if (!Ahead("</"))
            Fail(L"markup inside text");
        EndTag(tag.name);
        return tag.base64 ? Base64Text(text) : text;
    }

    std::wstring Base64Text(const std::wstring& encoded) const
    {
        std::string ascii;
        // Narrowing alone could turn a foreign character into a valid digit, U+0141 into "A" for
        // instance. "!" is outside the Base64 alphabet.
        for (const wchar_t c : encoded)
            ascii += c < 0x80 ? static_cast<char>(c) : '!';
        PlistData_t bytes;
        if (!glo::Base64DecodeRaw(ascii, bytes))
            Fail(L"invalid base64 text");
        const std::string_view utf8(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        std::wstring text;
        for (std::size_t pos = 0; pos < utf8.size();)
        {
            const std::optional<char32_t> c = Utf8Character(utf8, pos);
            if (!c)
                Fail(L"invalid UTF-8 in base64 text");
            text += static_cast<wchar_t>(*c);
        }
        return text;
    }

    // The text of a number or data element without its white space, inner line breaks included, so
    // that wrapped Base64 can be decoded.
    std::string AsciiElement(const Tag_t& tag)
    {
        const std::wstring text = TextElement(tag);
        std::string ascii;
        for (const wchar_t c : text)
        {
            if (c > 0x7F)
                Fail(L"invalid character in " + std::wstring(tag.name.begin(), tag.name.end()));
            if (c != L' ' && c != L'\t' && c != L'\r' && c != L'\n')
                ascii += static_cast<char>(c);
        }
        return ascii;
    }

    PlistValue_t Value(std::size_t depth)
    {
        // The root value has depth 1 and each container adds one, which bounds the recursion that
        // a document can cause.
        if (depth > gcPlistMaxDepth)
            Fail(L"nesting too deep");
        SkipMisc();
        const Tag_t tag = StartTag();
        if (tag.name == "string")
            return TextElement(tag);
        if (tag.name == "date")
            return PlistDate_t{TextElement(tag)};
        if (tag.name == "true" || tag.name == "false")
        {
            if (!tag.empty)
                EndTag(tag.name);
            return tag.name == "true";
        }
        if (tag.name == "integer")
        {
            const std::string digits = AsciiElement(tag);
            // from_chars takes no leading plus, so "+42" is read from the 4. A lone "+" is left in
            // place and fails below.
            const char* begin = digits.data() + (digits.size() > 1 && digits[0] == '+' ? 1 : 0);
            std::int64_t integer = 0;
            const auto [ptr, error] =
                std::from_chars(begin, digits.data() + digits.size(), integer);
            // Trailing characters, as in "42x", and values outside 64 bits are errors; nothing is
            // clamped.
            if (digits.empty() || error != std::errc() || ptr != digits.data() + digits.size())
                Fail(L"invalid integer");
            return integer;
        }
        if (tag.name == "real")
        {
            const std::string digits = AsciiElement(tag);
            double real = 0.0;
            const auto [ptr, error] =
                std::from_chars(digits.data(), digits.data() + digits.size(), real);
            if (digits.empty() || error != std::errc() || ptr != digits.data() + digits.size())
                Fail(L"invalid real");
            return real;
        }
        if (tag.name == "data")
        {
            PlistData_t bytes;
            if (!glo::Base64DecodeRaw(AsciiElement(tag), bytes))
                Fail(L"invalid base64 data");
            return bytes;
        }
        if (tag.name == "array")
        {
            PlistArray_t array;
            if (tag.empty)
                return array;
            // At the end of the document no "</" is ahead, so Value is called and fails, which
            // ends the loop for a truncated array.
            for (SkipMisc(); !Ahead("</"); SkipMisc())
                array.push_back(Value(depth + 1));
            EndTag("array");
            return array;
        }
        if (tag.name == "dict")
        {
            PlistDict_t dict;
            if (tag.empty)
                return dict;
            for (SkipMisc(); !Ahead("</"); SkipMisc())
            {
                const Tag_t key = StartTag();
                if (key.name != "key")
                    Fail(L"a key was expected");
                std::wstring name = TextElement(key);
                // A repeated key keeps its last value. The name is moved from only inside the
                // call, after Value has returned.
                dict.insert_or_assign(std::move(name), Value(depth + 1));
            }
            EndTag("dict");
            return dict;
        }
        Fail(L"unknown element " + std::wstring(tag.name.begin(), tag.name.end()));
    }

    // Not owned: the document must outlive the reader. The values returned hold copies and do not
    // refer to it.
    std::string_view mText;
    // Never beyond the size of mText, as substr would throw otherwise.
    std::size_t mPos = 0;
};
} // namespace

PropertyListError_t::PropertyListError_t(const char* file, std::uint16_t line,
                                         const std::wstring& reason)
    : glo::Exception_t(file, line, reason, std::string(), false)
{
}

std::string WritePropertyList(const PlistValue_t& value)
{
    // The line breaks stand only around the root's tags, where the reader skips white space.
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n";
    WriteValue(out, value);
    out += "</plist>\n";
    return out;
}

PlistValue_t ReadPropertyList(const std::string& document)
{
    return Reader_t(document).Document();
}
} // namespace win
