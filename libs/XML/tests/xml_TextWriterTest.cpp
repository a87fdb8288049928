// The text writer against the DOM serializer it stands in for: random documents of nested
// elements, texts and attributes of characters that need escaping, white space and line
// breaks, non-ASCII and characters above U+FFFF, written both ways, must give the same bytes;
// and the characters that XML cannot hold fail both ways.
#include "XML/xml_TextWriter.h"

#include "XML/xml_DomDocument.h"
#include "XML/xml_DomElement.h"
#include "XML/xml_Exception.h"
#include "XML/xml_OutputStream.h"
#include "XML/xml_Writer.h"

#include "TST/tst_Random.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

namespace xml
{
namespace
{
const XercesString_t gcNamespace = u"urn:test:text";

// Both writers fed the same calls.
class BothWriters_t
{
public:
    BothWriters_t() : mText("r", gcNamespace), mDom(gcNamespace, OptXercesString_t(), u"r")
    {
        mOpen.push_back(mDom.RootElement());
    }

    void Start(const std::string& name)
    {
        mText.Start(name);
        Open(name);
    }
    void Start(const std::string& name, const XercesString_t& value)
    {
        mText.Start(name, "at", value);
        Open(name).SetAttribute(u"at", value);
    }
    void Element(const std::string& name, const XercesString_t& text)
    {
        mText.Element(name, text);
        DomElement_t element = mDom.CreateElementNS(gcNamespace, OptXercesString_t(), Name(name));
        element.AppendChild(mDom.CreateTextNode(text));
        mOpen.back().AppendChild(element);
    }
    void End()
    {
        mText.End();
        mOpen.pop_back();
    }
    std::size_t Depth() const { return mOpen.size(); }

    std::string TextBytes() { return mText.Finish(); }
    std::string DomBytes() const
    {
        OStringStream_t stream;
        Writer_t().Write(stream, mDom);
        return stream.Str();
    }

private:
    static XercesString_t Name(const std::string& name)
    {
        return XercesString_t(name.begin(), name.end());
    }
    DomElement_t& Open(const std::string& name)
    {
        DomElement_t element = mDom.CreateElementNS(gcNamespace, OptXercesString_t(), Name(name));
        mOpen.back().AppendChild(element);
        mOpen.push_back(element);
        return mOpen.back();
    }

    TextWriter_t mText;
    DomDocument_t mDom;
    std::vector<DomElement_t> mOpen;
};

// A text of up to seven units from an alphabet that reaches every escape and the white
// space rules, "\n  " and "\r   " among them.
XercesString_t RandomText(tst::Random_t& random)
{
    static const std::u16string alphabet[] = {u"a",  u" ",      u"  ",         u"\t",     u"\n",
                                              u"\r", u"&",      u"<",          u">",      u"\"",
                                              u"'",  u"\u00E9", u"\U0001F600", u"\u2028", u"]]>"};
    XercesString_t text;
    const int length = random(0, 7);
    for (int i = 0; i < length; ++i)
        text += alphabet[random(0, static_cast<int>(std::size(alphabet)) - 1)];
    return text;
}

TEST(TextWriter, WritesTheBytesOfTheDomSerializer)
{
    tst::Random_t random(249);
    for (int document = 0; document < 400; ++document)
    {
        BothWriters_t writers;
        for (int step = 0; step < 40; ++step)
        {
            const int choice = random(0, 5);
            if (choice == 0 && writers.Depth() < 4)
            {
                // Every element started holds an element, as the writer asks.
                if (random(0, 1) == 0)
                    writers.Start("e" + std::to_string(step));
                else
                    writers.Start("e" + std::to_string(step), RandomText(random));
                writers.Element("t", RandomText(random));
            }
            else if (choice == 1 && writers.Depth() > 1)
                writers.End();
            else
                writers.Element("t" + std::to_string(step), RandomText(random));
        }
        while (writers.Depth() > 1)
            writers.End();
        const std::string dom = writers.DomBytes();
        ASSERT_EQ(writers.TextBytes(), dom) << "document " << document;
    }
}

TEST(TextWriter, CharactersXmlCannotHoldFailBothWays)
{
    const std::u16string unwritable[] = {
        u"\x01",   u"\x0B",  u"\x1F", std::u16string(1, u'\xD800'), std::u16string(1, u'\xDC00'),
        u"\xFFFE", u"\xFFFF"};
    for (const std::u16string& c : unwritable)
        for (const bool attribute : {false, true})
        {
            const XercesString_t text = u"a" + c + u"b";
            DomDocument_t dom(gcNamespace, OptXercesString_t(), u"r");
            DomElement_t element = dom.CreateElementNS(gcNamespace, OptXercesString_t(), u"e");
            TextWriter_t writer("r", gcNamespace);
            if (attribute)
            {
                element.SetAttribute(u"at", text);
                EXPECT_THROW(writer.Start("e", "at", text), Exception_t);
            }
            else
            {
                element.AppendChild(dom.CreateTextNode(text));
                EXPECT_THROW(writer.Element("e", text), Exception_t);
            }
            dom.RootElement().AppendChild(element);
            OStringStream_t stream;
            EXPECT_THROW(Writer_t().Write(stream, dom), Exception_t);
        }
}
} // namespace
} // namespace xml
