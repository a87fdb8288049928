/*
 * Turns a GPX 1.0 document into a GPX 1.1 file in one pass over the parser's events. The converter
 * keeps a stack of the open elements and builds small trees only for points and for elements that
 * must be gathered first; the templates turn a finished tree into 1.1 text, and both write through
 * the same buffered output, so the order of calls is the order in the file. Flags record that the
 * metadata, or the head of a route or track, has gone out. Nothing can be inserted behind them
 * afterwards, so a late element ends the run with OutOfOrder. Only a return of Converted stands
 * for a complete file.
 */
#include "GPXEX/gpxex_Gpx10Conversion.h"

#include "GPXEX/gpxex_Exception.h"
#include "XML/xml_Lib.h"

#include "GLO/glo_String.h"

#include <xercesc/parsers/SAX2XMLReaderImpl.hpp>
#include <xercesc/sax/InputSource.hpp>
#include <xercesc/sax/SAXException.hpp>
#include <xercesc/sax/SAXParseException.hpp>
#include <xercesc/sax2/Attributes.hpp>
#include <xercesc/sax2/DefaultHandler.hpp>
#include <xercesc/util/OutOfMemoryException.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/SecurityManager.hpp>
#include <xercesc/util/XMLException.hpp>
#include <xercesc/util/XMLUni.hpp>

#include <charconv>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace gpxex
{
namespace
{
using Text_t = std::u16string;
using TextView_t = std::u16string_view;

// Elements are matched by these namespace names and not by prefix, so a document that writes
// gpx:wpt converts like one that writes wpt.
constexpr TextView_t scGpx10 = u"http://www.topografix.com/GPX/1/0";
constexpr TextView_t scGpx11 = u"http://www.topografix.com/GPX/1/1";

// The conversion stops at the first element that it cannot write in order.
struct OutOfOrder_t
{
};
// A document the stylesheet step refuses: one with a document type declaration, or nested
// deeper than its reader takes.
struct Refused_t
{
};

// The deepest element that the stylesheet step's reader (libxml2 without its option for huge
// documents) takes, the root being at depth 1.
constexpr std::size_t scDeepestElement = 257;

// A prefix (empty for the default namespace) bound to a namespace (empty: none).
struct Binding_t
{
    Text_t prefix;
    Text_t uri;
};

// Lookups go by uri and local, while a copy writes qname and value, so a copied attribute keeps
// the prefix it was read with.
struct Attribute_t
{
    Text_t uri;
    Text_t local;
    Text_t qname;
    Text_t value;
};

// A node of an element read whole: an element with its attributes, the namespaces it
// declares and its children, or character data, a comment, a processing instruction.
struct Node_t
{
    enum class Kind_t
    {
        Element,
        Text,
        CData,
        Comment,
        Instruction
    };
    Kind_t kind = Kind_t::Element;
    Text_t uri;
    Text_t local;
    // The element's qualified name, or the instruction's target.
    Text_t qname;
    // Character data, a comment's or an instruction's text.
    Text_t value;
    std::vector<Attribute_t> attributes;
    // Held apart from the attributes because Copy has to weigh each one against what the output
    // already declares.
    std::vector<Binding_t> declarations;
    // For an element of another namespace than GPX 1.0: every namespace in scope at it,
    // nearest declaration first, for a copy of it.
    std::vector<Binding_t> inScope;
    // While a child is open, the converter points at the last entry of this vector. Nothing may be
    // appended to a parent's children before that child has ended, or the pointer would dangle.
    std::vector<Node_t> children;

    bool IsGpx10() const { return kind == Kind_t::Element && uri == scGpx10; }
    bool IsGpx10(TextView_t name) const { return IsGpx10() && local == name; }
    bool IsForeign() const { return kind == Kind_t::Element && uri != scGpx10; }
    // An unprefixed attribute is in no namespace, whatever the default one is, so a prefixed x:lat
    // is not taken for lat. The pointer leads into this node's vector and is null when nothing
    // matches.
    const Attribute_t* Attribute(TextView_t name) const
    {
        for (const Attribute_t& attribute : attributes)
            if (attribute.uri.empty() && attribute.local == name)
                return &attribute;
        return nullptr;
    }
};

bool IsOneOf(TextView_t name, std::initializer_list<TextView_t> names)
{
    for (TextView_t candidate : names)
        if (name == candidate)
            return true;
    return false;
}

// True for an empty text as well. The four characters are those XML counts as white space, so a
// no-break space already makes a text not blank.
bool IsBlank(TextView_t text)
{
    for (char16_t c : text)
        if (c != u' ' && c != u'\t' && c != u'\n' && c != u'\r')
            return false;
    return true;
}

// The text of the element's text and CDATA nodes, its descendants' included.
void AppendStringValue(const Node_t& node, Text_t& text)
{
    for (const Node_t& child : node.children)
        if (child.kind == Node_t::Kind_t::Text || child.kind == Node_t::Kind_t::CData)
            text += child.value;
        else if (child.kind == Node_t::Kind_t::Element)
            AppendStringValue(child, text);
}

// Comments and instructions add nothing but do not end the text either: an a, a comment and a b
// give ab.
Text_t StringValue(const Node_t& node)
{
    Text_t text;
    AppendStringValue(node, text);
    return text;
}

// The value of an attribute of no namespace; empty when there is none.
Text_t AttributeValue(const Node_t& node, TextView_t name)
{
    const Attribute_t* attribute = node.Attribute(name);
    return attribute ? attribute->value : Text_t();
}

// An XPath number of exactly 180: white space around an optional minus sign, digits and an
// optional fraction, nothing else.
bool IsNumber180(TextView_t text)
{
    // A char copy, since from_chars does not take UTF-16. One character beyond ASCII already rules
    // the number out, so the narrowing loses nothing.
    std::string number;
    for (char16_t c : text)
    {
        if (c > 0x7F)
            return false;
        number += static_cast<char>(c);
    }
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    std::size_t first = 0;
    std::size_t last = number.size();
    while (first < last && blank(number[first]))
        ++first;
    while (last > first && blank(number[last - 1]))
        --last;
    const std::string_view digits(number.data() + first, last - first);
    std::size_t at = 0;
    if (at < digits.size() && digits[at] == '-')
        ++at;
    std::size_t whole = 0;
    while (at < digits.size() && digits[at] >= '0' && digits[at] <= '9')
        ++at, ++whole;
    std::size_t fraction = 0;
    if (at < digits.size() && digits[at] == '.')
        for (++at; at < digits.size() && digits[at] >= '0' && digits[at] <= '9'; ++at)
            ++fraction;
    // The scan must have reached the end and met a digit. 180.0 passes with whole 3 and fraction
    // 1; 1.8e2 stops at the e, +180 at the plus, and a lone minus or dot has no digit.
    if (at != digits.size() || whole + fraction == 0)
        return false;
    double value = 0;
    // Compares the value and not the spelling: 0180 and 180.00 count too, while -180 parses but
    // differs.
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    return error == std::errc() && end == digits.data() + digits.size() && value == 180.0;
}

// The GPX 1.1 text, written UTF-8 into the output file.
class Output_t
{
public:
    // Opening empties a file that is already there, and the check throws at once when it cannot be
    // opened. The reserve leaves some room for the text that passes the flush limit before it is
    // written.
    explicit Output_t(const std::wstring& path)
        : mPath(path), mFile(glo::Utf8(path), std::ios::binary | std::ios::trunc)
    {
        Check();
        mText.reserve(scFlushBytes + 4096);
    }

    // Nothing is escaped here, so callers pass finished markup. Open and Name do not test the
    // buffer size themselves; they rely on a later Raw, Text, Value or Close to flush.
    void Raw(std::string_view text)
    {
        mText += text;
        Flush(false);
    }
    // Converts without escaping. Copy therefore also uses it for CDATA, comments and instructions,
    // where an entity reference would be read back literally.
    void Name(TextView_t name) { Utf8(name); }
    // Character data, escaped.
    void Text(TextView_t text)
    {
        for (char16_t c : text)
            switch (c)
            {
            case u'&':
                mText += "&amp;";
                break;
            case u'<':
                mText += "&lt;";
                break;
            // Keeps the sequence ]]> out of character data, where XML forbids it.
            case u'>':
                mText += "&gt;";
                break;
            // A bare carriage return would come back as a line feed, because parsers normalise
            // line ends; a character reference survives.
            case u'\r':
                mText += "&#13;";
                break;
            default:
                Character(c);
            }
        Flush(false);
    }
    // An attribute value, escaped.
    void Value(TextView_t text)
    {
        for (char16_t c : text)
            switch (c)
            {
            case u'&':
                mText += "&amp;";
                break;
            case u'<':
                mText += "&lt;";
                break;
            case u'"':
                mText += "&quot;";
                break;
            // Bare tabs and line ends in an attribute would be read back as spaces through
            // attribute value normalisation, hence the references for these three.
            case u'\t':
                mText += "&#9;";
                break;
            case u'\n':
                mText += "&#10;";
                break;
            case u'\r':
                mText += "&#13;";
                break;
            default:
                Character(c);
            }
        Flush(false);
    }
    void Attribute(TextView_t name, TextView_t value)
    {
        mText += ' ';
        Name(name);
        mText += "=\"";
        Value(value);
        mText += '"';
    }
    // A start tag without attributes, closed.
    void Open(std::string_view name)
    {
        mText += '<';
        mText += name;
        mText += '>';
    }
    void Close(TextView_t name)
    {
        mText += "</";
        Name(name);
        mText += '>';
        Flush(false);
    }
    void Close(std::string_view name)
    {
        mText += "</";
        mText += name;
        mText += '>';
        Flush(false);
    }
    // Must follow the last write: destroying the object closes the file but drops what is still in
    // mText. The check comes after the close, as an error may show only when the stream's own
    // buffer is written.
    void Finish()
    {
        Flush(true);
        mFile.close();
        Check();
    }

private:
    // 65536 bytes. It is a threshold and not a limit: the buffer grows past it during an append
    // and is then written in one piece.
    static constexpr std::size_t scFlushBytes = 1 << 16;

    void Utf8(TextView_t text)
    {
        for (char16_t c : text)
            Character(c);
    }
    // UTF-16 code units: a surrogate pair arrives as two.
    void Character(char16_t c)
    {
        if (c < 0x80)
        {
            mText += static_cast<char>(c);
            return;
        }
        // Nothing is written for the first half. For U+1F600 the units D83D and DE00 arrive: D83D
        // is kept in the member, DE00 is combined with it, and the code point goes out as four
        // UTF-8 bytes.
        if (glo::IsHighSurrogate(c))
        {
            mHighSurrogate = c;
            return;
        }
        glo::AppendUtf8(glo::IsLowSurrogate(c) ? glo::CombineSurrogates(mHighSurrogate, c) : c,
                        mText);
    }
    void Flush(bool all)
    {
        if (!all && mText.size() < scFlushBytes)
            return;
        mFile.write(mText.data(), static_cast<std::streamsize>(mText.size()));
        mText.clear();
        Check();
    }
    // The stream's error state stays set, so one test covers a failed open, write or close.
    void Check()
    {
        if (!mFile)
            throw Exception_t(__FILE__, __LINE__,
                              L"The GPX 1.0 file brought up to GPX 1.1 could not be written to " +
                                  mPath + L".");
    }

    std::wstring mPath;
    std::ofstream mFile;
    std::string mText;
    char16_t mHighSurrogate = 0;
};

// The stylesheet's templates over elements read whole, writing into the output.
class Templates_t
{
public:
    // Keeps a reference, so the output must outlive this object. There is no other state; the
    // result depends on the calls alone.
    explicit Templates_t(Output_t& out) : mOut(out) {}

    // An element of GPX 1.0 that a template is applied to, a child of parent.
    void Apply(const Node_t& element, const Node_t* parent)
    {
        // The names in the last test write nothing: Url has already used the urlname as the link's
        // text, and GPX 1.1 points have no course or speed. A name listed nowhere, such as ele or
        // sym, keeps its name through Named. A null parent gives a url no link text.
        const TextView_t local = element.local;
        if (local == u"gpx")
            Gpx(element);
        else if (local == u"email")
            Email(element);
        else if (local == u"url")
            Url(element, parent ? FirstChild(*parent, u"urlname") : nullptr);
        else if (local == u"bounds")
            Bounds(element);
        else if (IsOneOf(local, {u"wpt", u"rtept", u"trkpt"}))
            Point(element);
        else if (IsOneOf(local, {u"rte", u"trk"}))
            RouteOrTrack(element);
        else if (local == u"trkseg")
            Segment(element);
        else if (!IsOneOf(local, {u"urlname", u"course", u"speed"}))
            Named(element);
    }

    // The start of the gpx template: the root of 1.1 with the creator.
    void GpxStart(const Node_t& gpx, bool declareNamespace)
    {
        // The namespace is declared for the document's root only; a gpx nested in a point is
        // already under that default. A missing creator gives an empty attribute, since GPX 1.1
        // requires the attribute to be present.
        mOut.Raw("<gpx");
        if (declareNamespace)
            mOut.Attribute(u"xmlns", scGpx11);
        mOut.Attribute(u"version", u"1.1");
        mOut.Attribute(u"creator", AttributeValue(gpx, u"creator"));
        mOut.Raw(">");
    }
    // The root's leading elements, in document order, as its metadata.
    void Metadata(const std::vector<const Node_t*>& children)
    {
        // Keeps document order within one call, so the sequence of the calls below fixes the order
        // of the groups: name and desc, author, link, then time, keywords and bounds, as the GPX
        // 1.1 metadata sequence has them.
        const auto named = [&](std::initializer_list<TextView_t> names)
        {
            std::vector<const Node_t*> found;
            for (const Node_t* child : children)
                if (child->IsGpx10() && IsOneOf(child->local, names))
                    found.push_back(child);
            return found;
        };
        // A urlname is not in this list: it is just the text of a link and does not call for
        // metadata by itself.
        if (named({u"name", u"desc", u"author", u"email", u"url", u"time", u"keywords", u"bounds"})
                .empty())
            return;
        mOut.Open("metadata");
        for (const Node_t* child : named({u"name", u"desc"}))
            Apply(*child, nullptr);
        const std::vector<const Node_t*> authors = named({u"author"});
        const std::vector<const Node_t*> emails = named({u"email"});
        // GPX 1.0 has author and email side by side, GPX 1.1 puts the email inside the author.
        // Either one is enough: an email alone gives an author without a name. Of several authors
        // the first is used.
        if (!authors.empty() || !emails.empty())
        {
            mOut.Open("author");
            if (!authors.empty())
            {
                mOut.Open("name");
                mOut.Text(StringValue(*authors.front()));
                mOut.Close("name");
            }
            for (const Node_t* email : emails)
                Email(*email);
            mOut.Close("author");
        }
        // Several urls become a link each and share the first urlname as their text.
        const std::vector<const Node_t*> urlnames = named({u"urlname"});
        for (const Node_t* url : named({u"url"}))
            Url(*url, urlnames.empty() ? nullptr : urlnames.front());
        for (const Node_t* child : named({u"time", u"keywords", u"bounds"}))
            Apply(*child, nullptr);
        mOut.Close("metadata");
    }
    // The leading elements of an rte or trk, then the extensions of its elements of other
    // namespaces.
    void RouteOrTrackHead(const std::vector<const Node_t*>& children)
    {
        // Looked up before anything is written, because the urlname may stand after the url it
        // belongs to.
        const Node_t* urlname = nullptr;
        for (const Node_t* child : children)
            if (!urlname && child->IsGpx10(u"urlname"))
                urlname = child;
        for (const Node_t* child : children)
            if (child->IsGpx10() &&
                IsOneOf(child->local, {u"name", u"cmt", u"desc", u"src", u"url", u"number"}))
            {
                if (child->local == u"url")
                    Url(*child, urlname);
                else
                    Apply(*child, nullptr);
            }
        // Comes before the caller writes points or segments, as GPX 1.1 wants the extensions of a
        // route or track ahead of them.
        Extensions(children);
    }
    // The extensions of the elements of other namespaces among the children; none without
    // them.
    void Extensions(const std::vector<const Node_t*>& children)
    {
        bool any = false;
        for (const Node_t* child : children)
            if (child->IsForeign())
            {
                if (!any)
                    mOut.Open("extensions");
                any = true;
                Copy(*child);
            }
        if (any)
            mOut.Close("extensions");
    }
    // A copy of an element of another namespace, with every namespace in scope at it declared
    // where the output does not have it.
    void Copy(const Node_t& element)
    {
        // Starts from what surrounds the copy in the output, the root's default binding to GPX
        // 1.1. An element read with GPX 1.0 as its default gets that declared again, so a GPX 1.0
        // element nested in it keeps its namespace.
        std::vector<Binding_t> scope = {{Text_t(), Text_t(scGpx11)}};
        Copy(element, element.inScope, scope);
    }

private:
    static const Node_t* FirstChild(const Node_t& parent, TextView_t name)
    {
        for (const Node_t& child : parent.children)
            if (child.IsGpx10(name))
                return &child;
        return nullptr;
    }
    static std::vector<const Node_t*> Children(const Node_t& parent)
    {
        std::vector<const Node_t*> children;
        for (const Node_t& child : parent.children)
            if (child.kind == Node_t::Kind_t::Element)
                children.push_back(&child);
        return children;
    }

    // Here the whole tree is in memory, so a name standing after a wpt still reaches the metadata,
    // unlike in the document's root, which is streamed.
    void Gpx(const Node_t& gpx)
    {
        GpxStart(gpx, false);
        Metadata(Children(gpx));
        for (const Node_t& child : gpx.children)
            if (child.IsGpx10() && IsOneOf(child.local, {u"wpt", u"rte", u"trk"}))
                Apply(child, &gpx);
        Extensions(Children(gpx));
        mOut.Close("gpx");
    }
    void Email(const Node_t& email)
    {
        const Text_t text = StringValue(email);
        // Split at the first @: a@b@c gives the id a and the domain b@c. Without an @ both
        // attributes are empty.
        const std::size_t at = text.find(u'@');
        mOut.Raw("<email");
        mOut.Attribute(u"id", at == Text_t::npos ? Text_t() : text.substr(0, at));
        mOut.Attribute(u"domain", at == Text_t::npos ? Text_t() : text.substr(at + 1));
        mOut.Raw("/>");
    }
    void Url(const Node_t& url, const Node_t* urlname)
    {
        mOut.Raw("<link");
        mOut.Attribute(u"href", StringValue(url));
        mOut.Raw(">");
        if (urlname)
        {
            mOut.Open("text");
            mOut.Text(StringValue(*urlname));
            mOut.Close("text");
        }
        mOut.Close("link");
    }
    void Bounds(const Node_t& bounds)
    {
        // Written in a fixed order; one that the source lacks comes out empty and is not left out.
        mOut.Raw("<bounds");
        for (TextView_t name : {u"minlat", u"minlon", u"maxlat", u"maxlon"})
            mOut.Attribute(name, AttributeValue(bounds, name));
        mOut.Raw("/>");
    }
    void Point(const Node_t& point)
    {
        mOut.Raw("<");
        mOut.Name(point.local);
        mOut.Attribute(u"lat", AttributeValue(point, u"lat"));
        const Text_t lon = AttributeValue(point, u"lon");
        // GPX 1.1 takes longitudes from -180 up to, but not including, 180, so the same meridian
        // is written from its other side: 180.0 becomes -180, while 179.9 is kept as it was read.
        mOut.Attribute(u"lon", IsNumber180(lon) ? Text_t(u"-180") : lon);
        mOut.Raw(">");
        for (const Node_t& child : point.children)
            if (child.IsGpx10())
                Apply(child, &point);
        // Last, because extensions ends the sequence of a GPX 1.1 point, wherever the elements
        // stood in the source.
        Extensions(Children(point));
        mOut.Close(point.local);
    }
    // Reached for an rte or trk that lies inside a point or a nested gpx. Those directly under the
    // root are streamed by Converter_t, which has to keep the same order: head, then points or
    // segments.
    void RouteOrTrack(const Node_t& element)
    {
        mOut.Raw("<");
        mOut.Name(element.local);
        mOut.Raw(">");
        RouteOrTrackHead(Children(element));
        for (const Node_t& child : element.children)
            if (child.IsGpx10() && IsOneOf(child.local, {u"rtept", u"trkseg"}))
                Apply(child, &element);
        mOut.Close(element.local);
    }
    void Segment(const Node_t& trkseg)
    {
        // Content other than trkpt is dropped, elements of other namespaces included; Converter_t
        // does the same for a streamed segment.
        mOut.Open("trkseg");
        for (const Node_t& child : trkseg.children)
            if (child.IsGpx10(u"trkpt"))
                Point(child);
        mOut.Close("trkseg");
    }
    // Children that GPX 1.1 has under the same name: the element's text.
    void Named(const Node_t& element)
    {
        mOut.Raw("<");
        mOut.Name(element.local);
        mOut.Raw(">");
        mOut.Text(StringValue(element));
        mOut.Close(element.local);
    }

    // Searches from the innermost end, so the latest binding of a prefix wins. Null means never
    // bound, which differs from an empty uri, a default namespace switched off. The pointer leads
    // into scope and does not survive a push_back.
    static const Text_t* Bound(const std::vector<Binding_t>& scope, TextView_t prefix)
    {
        for (auto binding = scope.rbegin(); binding != scope.rend(); ++binding)
            if (binding->prefix == prefix)
                return &binding->uri;
        return nullptr;
    }
    // Writes a binding only when it changes something; xml is bound by definition. With the
    // default at GPX 1.1, an empty prefix with an empty uri writes an empty xmlns and records it.
    // A second request on the same tag then finds it equal and adds no duplicate attribute.
    void Declare(const Binding_t& binding, std::vector<Binding_t>& scope)
    {
        const Text_t* bound = Bound(scope, binding.prefix);
        if (binding.prefix == u"xml" || (bound ? *bound == binding.uri : binding.uri.empty()))
            return;
        mOut.Attribute(binding.prefix.empty() ? Text_t(u"xmlns") : u"xmlns:" + binding.prefix,
                       binding.uri);
        scope.push_back(binding);
    }
    // The top element passes all the namespaces in scope at it, the elements below only their own,
    // since they inherit the rest from the output. Declarations go out while the start tag is
    // still open.
    void Copy(const Node_t& node, const std::vector<Binding_t>& declarations,
              std::vector<Binding_t>& scope)
    {
        switch (node.kind)
        {
        case Node_t::Kind_t::Text:
            mOut.Text(node.value);
            return;
        case Node_t::Kind_t::CData:
            mOut.Raw("<![CDATA[");
            mOut.Name(node.value);
            mOut.Raw("]]>");
            return;
        case Node_t::Kind_t::Comment:
            mOut.Raw("<!--");
            mOut.Name(node.value);
            mOut.Raw("-->");
            return;
        case Node_t::Kind_t::Instruction:
            mOut.Raw("<?");
            mOut.Name(node.qname);
            if (!node.value.empty())
            {
                mOut.Raw(" ");
                mOut.Name(node.value);
            }
            mOut.Raw("?>");
            return;
        case Node_t::Kind_t::Element:
            break;
        }
        // The resize at the end goes back to this size, as declarations made here do not hold for
        // the element's siblings.
        const std::size_t depth = scope.size();
        mOut.Raw("<");
        mOut.Name(node.qname);
        for (const Binding_t& binding : declarations)
            Declare(binding, scope);
        // An element of no namespace under a default one.
        if (node.uri.empty() && node.qname.find(u':') == Text_t::npos)
            Declare({Text_t(), Text_t()}, scope);
        for (const Attribute_t& attribute : node.attributes)
            mOut.Attribute(attribute.qname, attribute.value);
        if (node.children.empty())
            mOut.Raw("/>");
        else
        {
            mOut.Raw(">");
            for (const Node_t& child : node.children)
                Copy(child, child.declarations, scope);
            mOut.Close(node.qname);
        }
        scope.resize(depth);
    }

    Output_t& mOut;
};

// The SAX events of the GPX 1.0 document, written as GPX 1.1: the root, its rte and trk and
// their trkseg as they come, every other element read whole first (a point, a leading
// element, an element of another namespace), then written by the templates and dropped.
class Converter_t : public xercesc::DefaultHandler
{
public:
    explicit Converter_t(Output_t& out) : mOut(out), mTemplates(out) {}

    void startDocument() override { mOut.Raw("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"); }

    void startPrefixMapping(const XMLCh* const prefix, const XMLCh* const uri) override
    {
        // The parser reports mappings ahead of the startElement they belong to, so they wait here
        // until that element takes them.
        mPending.push_back({prefix ? Text_t(prefix) : Text_t(), uri ? Text_t(uri) : Text_t()});
    }

    void startElement(const XMLCh* const uri, const XMLCh* const localname,
                      const XMLCh* const qname, const xercesc::Attributes& attributes) override
    {
        // Tested before the push, so the size is the number of ancestors: with 256 open the 257th
        // element is taken, with 257 the next one is refused.
        if (mOpen.size() >= scDeepestElement)
            throw Refused_t();
        // The text so far belongs to the element still open and must be stored before the new one
        // changes what Current returns.
        EndText();
        Node_t element;
        element.uri = uri ? uri : u"";
        element.local = localname;
        element.qname = qname;
        // Namespace declarations are not among these: the reader leaves them out unless its
        // namespace-prefixes feature is switched on, so a copy does not write them twice.
        for (XMLSize_t index = 0; index < attributes.getLength(); ++index)
            element.attributes.push_back({attributes.getURI(index), attributes.getLocalName(index),
                                          attributes.getQName(index), attributes.getValue(index)});
        element.declarations = std::move(mPending);
        mPending.clear();
        // Done before InScope runs below, so that the element's own declarations count. The number
        // is pushed for skipped elements and for zero declarations too, to stay in step with the
        // pop in endElement.
        mScope.insert(mScope.end(), element.declarations.begin(), element.declarations.end());
        mScopeDepths.push_back(element.declarations.size());
        // An element of another namespace is copied whole when its parent is of GPX 1.0.
        if (element.IsForeign() && !(Current() && Current()->IsForeign()))
            element.inScope = InScope();
        Open(std::move(element));
    }

    void endElement(const XMLCh* const, const XMLCh* const, const XMLCh* const) override
    {
        // Must come before the pop, while Current still gives the ending element.
        EndText();
        Open_t open = std::move(mOpen.back());
        mOpen.pop_back();
        switch (open.role)
        {
        // An inside element already sits in its parent's children, and a skipped one has left
        // nothing to finish.
        case Role_t::Inside:
        case Role_t::Skipped:
            break;
        case Role_t::Whole:
            Completed(std::move(*open.whole), open.purpose);
            break;
        case Role_t::Root:
            // Writes the metadata if no wpt, rte or trk has caused it yet. The elements of other
            // namespaces waited until now because extensions ends a GPX 1.1 root.
            Metadata();
            mTemplates.Extensions(Pointers(mRootForeign));
            mOut.Close("gpx");
            break;
        case Role_t::RouteOrTrack:
            // An rte or trk without points or segments still has its head waiting. List and flag
            // are then reset, or the next one would repeat this head or be refused its own.
            Head();
            mOut.Close(open.local);
            mHead.clear();
            mHeadWritten = false;
            break;
        case Role_t::Segment:
            mOut.Close("trkseg");
            break;
        }
        const std::size_t declared = mScopeDepths.back();
        mScopeDepths.pop_back();
        mScope.resize(mScope.size() - declared);
    }

    void characters(const XMLCh* const chars, const XMLSize_t length) override
    {
        // Text outside an element read whole is ignored. The parser may deliver one run of text in
        // several calls, hence the append.
        if (Current())
            mText.append(chars, length);
    }
    void ignorableWhitespace(const XMLCh* const chars, const XMLSize_t length) override
    {
        characters(chars, length);
    }
    // Closes the text ahead of the section, so that the CDATA node holds the section alone. With
    // the kind given at its end, even an empty section becomes a node in an element of another
    // namespace.
    void startCDATA() override { EndText(); }
    void endCDATA() override { EndText(Node_t::Kind_t::CData); }
    void comment(const XMLCh* const chars, const XMLSize_t length) override
    {
        // Text on either side of a comment becomes two nodes, each tested for blankness by itself.
        EndText();
        if (Node_t* node = Current())
            node->children.push_back(Leaf(Node_t::Kind_t::Comment, Text_t(chars, length)));
    }
    void processingInstruction(const XMLCh* const target, const XMLCh* const data) override
    {
        EndText();
        if (Node_t* node = Current())
        {
            Node_t instruction = Leaf(Node_t::Kind_t::Instruction, data ? data : u"");
            instruction.qname = target;
            node->children.push_back(std::move(instruction));
        }
    }
    // As the stylesheet step's reader, only what is not well formed fails.
    void warning(const xercesc::SAXParseException&) override {}
    void error(const xercesc::SAXParseException&) override {}
    // Leaves the parse as a SAXException, which ConvertGpx10 turns into Refused.
    void fatalError(const xercesc::SAXParseException& e) override { throw e; }

private:
    // What an open element is.
    enum class Role_t
    {
        Root,
        RouteOrTrack,
        Segment,
        // Read whole, its top.
        Whole,
        // Inside one read whole.
        Inside,
        // Not written.
        Skipped
    };
    // What an element read whole is for.
    enum class Purpose_t
    {
        RootLeading,
        RootForeign,
        Leading,
        Point
    };
    struct Open_t
    {
        explicit Open_t(Role_t role) : role(role) {}

        Role_t role;
        // The top of an element read whole, and the node text and children go to.
        std::unique_ptr<Node_t> whole;
        // Null for a root, route, track, segment or skipped element, which is how their text comes
        // to be dropped. For an inside element it points into the children of the node above it.
        Node_t* node = nullptr;
        Purpose_t purpose = Purpose_t::Point;
        // An rte's or trk's name.
        Text_t local;
    };

    static Node_t Leaf(Node_t::Kind_t kind, Text_t value)
    {
        Node_t leaf;
        leaf.kind = kind;
        leaf.value = std::move(value);
        return leaf;
    }
    static std::vector<const Node_t*> Pointers(const std::vector<Node_t>& nodes)
    {
        std::vector<const Node_t*> pointers;
        for (const Node_t& node : nodes)
            pointers.push_back(&node);
        return pointers;
    }

    // The node of the element read whole that is open, else null.
    Node_t* Current() { return mOpen.empty() ? nullptr : mOpen.back().node; }

    // The namespaces in scope: the innermost element's declarations first, each element's in
    // their order, a prefix once.
    std::vector<Binding_t> InScope() const
    {
        // With the root declaring a default A and p as B, and an inner element declaring p as C,
        // the depths are 2 and 1. Entry 2, p as C, is taken first, then A; p as B is passed over
        // as already seen.
        std::vector<Binding_t> bindings;
        std::size_t end = mScope.size();
        for (auto declared = mScopeDepths.rbegin(); declared != mScopeDepths.rend(); ++declared)
        {
            const std::size_t begin = end - *declared;
            for (std::size_t index = begin; index < end; ++index)
            {
                bool seen = false;
                for (const Binding_t& nearer : bindings)
                    seen = seen || nearer.prefix == mScope[index].prefix;
                if (!seen)
                    bindings.push_back(mScope[index]);
            }
            end = begin;
        }
        return bindings;
    }

    // Character data up to here as a node of the element read whole; white space alone in an
    // element of GPX 1.0 is dropped (xml:space does not keep it, as it does not in the
    // stylesheet's run).
    void EndText(Node_t::Kind_t kind = Node_t::Kind_t::Text)
    {
        Node_t* node = Current();
        if (!node || (mText.empty() && kind == Node_t::Kind_t::Text))
            return;
        // Blank text in an element of another namespace is kept, so its copy has the layout of the
        // source.
        if (!(node->uri == scGpx10 && IsBlank(mText)))
            node->children.push_back(Leaf(kind, std::move(mText)));
        // Also needed after the move, since a moved-from string has unspecified content.
        mText.clear();
    }

    void Open(Node_t element)
    {
        // Inside an element read whole every child is kept, whatever its name; the templates
        // choose later.
        if (!mOpen.empty() && mOpen.back().node)
        {
            Node_t& parent = *mOpen.back().node;
            parent.children.push_back(std::move(element));
            mOpen.emplace_back(Role_t::Inside).node = &parent.children.back();
            return;
        }
        const Role_t parent = mOpen.empty() ? Role_t::Skipped : mOpen.back().role;
        const bool gpx10 = element.IsGpx10();
        const TextView_t local = element.local;
        if (mOpen.empty())
        {
            // Under a root that is not a GPX 1.0 gpx, the elements below are skipped as well.
            if (element.IsGpx10(u"gpx"))
            {
                mTemplates.GpxStart(element, true);
                mOpen.emplace_back(Role_t::Root);
            }
            else
                mOpen.emplace_back(Role_t::Skipped);
            return;
        }
        switch (parent)
        {
        case Role_t::Root:
            if (!gpx10)
                return Whole(std::move(element), Purpose_t::RootForeign);
            if (IsOneOf(local, {u"name", u"desc", u"author", u"email", u"url", u"urlname", u"time",
                                u"keywords", u"bounds"}))
            {
                // The first wpt, rte or trk has closed the metadata element, so a name after a wpt
                // can no longer be put into it.
                if (mMetadataWritten)
                    throw OutOfOrder_t();
                return Whole(std::move(element), Purpose_t::RootLeading);
            }
            if (local == u"wpt")
            {
                // The elements gathered so far must go out before the first point; later calls do
                // nothing.
                Metadata();
                return Whole(std::move(element), Purpose_t::Point);
            }
            if (IsOneOf(local, {u"rte", u"trk"}))
            {
                Metadata();
                mOut.Raw("<");
                mOut.Name(local);
                mOut.Raw(">");
                // The name is stored for the end tag, which endElement writes from this entry.
                mOpen.emplace_back(Role_t::RouteOrTrack);
                mOpen.back().local = element.local;
                return;
            }
            break;
        case Role_t::RouteOrTrack:
            if (!gpx10 ||
                IsOneOf(local, {u"name", u"cmt", u"desc", u"src", u"url", u"urlname", u"number"}))
            {
                // Elements of other namespaces belong to the head too, as their extensions precede
                // the points. One that follows the first rtept or trkseg comes too late.
                if (mHeadWritten)
                    throw OutOfOrder_t();
                return Whole(std::move(element), Purpose_t::Leading);
            }
            if (local == u"rtept")
            {
                Head();
                return Whole(std::move(element), Purpose_t::Point);
            }
            if (local == u"trkseg")
            {
                Head();
                mOut.Open("trkseg");
                mOpen.emplace_back(Role_t::Segment);
                return;
            }
            break;
        case Role_t::Segment:
            if (gpx10 && local == u"trkpt")
                return Whole(std::move(element), Purpose_t::Point);
            break;
        default:
            break;
        }
        // The role matches no case above and the node stays null, so the whole subtree is skipped
        // with it.
        mOpen.emplace_back(Role_t::Skipped);
    }

    void Whole(Node_t element, Purpose_t purpose)
    {
        // On the heap, so that the node pointer stays valid when mOpen reallocates and moves its
        // entries.
        auto whole = std::make_unique<Node_t>(std::move(element));
        Node_t* node = whole.get();
        Open_t& open = mOpen.emplace_back(Role_t::Whole);
        open.whole = std::move(whole);
        open.node = node;
        open.purpose = purpose;
    }

    void Completed(Node_t element, Purpose_t purpose)
    {
        switch (purpose)
        {
        case Purpose_t::RootLeading:
            mRootLeading.push_back(std::move(element));
            break;
        case Purpose_t::RootForeign:
            mRootForeign.push_back(std::move(element));
            break;
        case Purpose_t::Leading:
            mHead.push_back(std::move(element));
            break;
        case Purpose_t::Point:
            // Written at once and then dropped, so a long track needs memory for one point at a
            // time. A null parent will do, since only a url looks at it.
            mTemplates.Apply(element, nullptr);
            break;
        }
    }

    void Metadata()
    {
        if (mMetadataWritten)
            return;
        // From here on Open refuses further leading elements, so the list cleared below stays
        // empty.
        mMetadataWritten = true;
        mTemplates.Metadata(Pointers(mRootLeading));
        mRootLeading.clear();
    }
    void Head()
    {
        if (mHeadWritten)
            return;
        mHeadWritten = true;
        // The pointers lead into mHead, which gets no further elements once the flag is set and is
        // cleared at the end of the rte or trk.
        mTemplates.RouteOrTrackHead(Pointers(mHead));
    }

    Output_t& mOut;
    Templates_t mTemplates;
    // One entry for each open element, the root first, so its size is the nesting depth.
    std::vector<Open_t> mOpen;
    // Character data since the last tag, comment, instruction or CDATA border, not yet made into a
    // node.
    Text_t mText;
    // The namespaces declared on the open elements, outermost first, and how many each
    // declared.
    std::vector<Binding_t> mScope;
    std::vector<std::size_t> mScopeDepths;
    std::vector<Binding_t> mPending;
    std::vector<Node_t> mRootLeading;
    std::vector<Node_t> mRootForeign;
    bool mMetadataWritten = false;
    // The leading elements of the open rte or trk.
    std::vector<Node_t> mHead;
    bool mHeadWritten = false;
};
// The parser library's reader, which refuses a document type declaration, also one without
// a subset.
class Reader_t : public xercesc::SAX2XMLReaderImpl
{
public:
    // The memory manager exists only while the parser library is initialised, so a reader must not
    // be created before that or outlive it.
    Reader_t() : xercesc::SAX2XMLReaderImpl(xercesc::XMLPlatformUtils::fgMemoryManager) {}

    void doctypeDecl(const xercesc::DTDElementDecl&, const XMLCh* const, const XMLCh* const,
                     const bool, const bool) override
    {
        // A declaration can only stand ahead of the root element, so no more than the XML
        // declaration has been written by then.
        throw Refused_t();
    }
};
} // namespace

Gpx10Conversion_t ConvertGpx10(const xercesc::InputSource& source, const std::wstring& path)
{
    // Declared first and so destroyed last, after the reader and the other objects that use the
    // parser library.
    const xml::Lib_t lib;
    Output_t out(path);
    Converter_t converter(out);
    // The reader gets its address and no copy, so it is declared ahead of the reader and outlives
    // it.
    xercesc::SecurityManager security;
    const std::unique_ptr<Reader_t> reader = std::make_unique<Reader_t>();
    // The converter depends on it: element uris, local names and prefix mappings come from
    // namespace processing.
    reader->setFeature(xercesc::XMLUni::fgSAX2CoreNameSpaces, true);
    reader->setFeature(xercesc::XMLUni::fgSAX2CoreValidation, false);
    reader->setFeature(xercesc::XMLUni::fgXercesSchema, false);
    reader->setFeature(xercesc::XMLUni::fgXercesLoadExternalDTD, false);
    // No entity resolver is set, so with the default resolution off as well, external entities are
    // not fetched.
    reader->setFeature(xercesc::XMLUni::fgXercesDisableDefaultEntityResolution, true);
    reader->setProperty(xercesc::XMLUni::fgXercesSecurityManager, &security);
    // One object takes three parts: content brings elements and text, lexical brings comments and
    // CDATA borders, which copies would otherwise lose, and error decides what ends the parse.
    reader->setContentHandler(&converter);
    reader->setLexicalHandler(&converter);
    reader->setErrorHandler(&converter);
    try
    {
        reader->parse(source);
    }
    catch (const OutOfOrder_t&)
    {
        // By now the file at the path exists and holds what had been flushed, possibly nothing.
        // The same goes for the Refused returns.
        return Gpx10Conversion_t::OutOfOrder;
    }
    catch (const Refused_t&)
    {
        return Gpx10Conversion_t::Refused;
    }
    catch (const xercesc::SAXException&)
    {
        // Neither SAXException nor XMLException derives from the other, so each needs its own
        // handler.
        return Gpx10Conversion_t::Refused;
    }
    catch (const xercesc::XMLException&)
    {
        return Gpx10Conversion_t::Refused;
    }
    // Reached only after a complete parse. It throws when the last bytes cannot be written, so
    // Converted is not returned for a file cut short.
    out.Finish();
    return Gpx10Conversion_t::Converted;
}
} // namespace gpxex
