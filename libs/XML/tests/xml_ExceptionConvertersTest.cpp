/*
 * Checks how exceptions of the XML library become the project's own types, by the code and the
 * text each one carries. A conversion runs through Converted, which calls a converter that is
 * expected to throw and gives back what it threw. The tests hold an xml::Lib_t first, so that the
 * library is initialised before its exceptions are made.
 */
#include "XML/xml_ExceptionConverters.h"

#include "XML/xml_Exception.h"
#include "XML/xml_Lib.h"

#include <xercesc/dom/DOMException.hpp>
#include <xercesc/dom/DOMLSException.hpp>
#include <xercesc/sax/SAXException.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/XMLException.hpp>

#include <gtest/gtest.h>

namespace
{
// An exception of the library with no message of its own.
class SilentXmlException_t : public xercesc::XMLException
{
public:
    // The base class gets only a source file and a number and loads no message, so a converted
    // reason can hold nothing but what the converter adds.
    SilentXmlException_t() : xercesc::XMLException("test", 1) {}
    const XMLCh* getType() const override { return u"Silent"; }
};

// Callers name Thrown_t and leave the callable to be deduced. An exception of another type passes
// through, and a converter that returns ends in a logic_error, so neither can pass for a
// conversion.
template <class Thrown_t, class Convert_t> Thrown_t Converted(Convert_t convert)
{
    try
    {
        convert();
    }
    catch (const Thrown_t& e)
    {
        return e;
    }
    throw std::logic_error("no conversion");
}
} // namespace

TEST(ExceptionConverters, DomExceptionsKeepTheirCodeAndTheLibrarysMessage)
{
    const xml::Lib_t lib;
    const xercesc::DOMException notFound(xercesc::DOMException::NOT_FOUND_ERR);
    const auto plain =
        Converted<xml::DomException_t>([&] { xml::ConvertDomException(notFound, L""); });
    // NOT_FOUND_ERR is 8 in the DOM standard.
    EXPECT_EQ(plain.Code(), 8);
    // rfind from position 0 tests for a prefix only; the library's own message comes after it and
    // is left open.
    EXPECT_EQ(plain.Reason().rfind(L"Dom Exception code is: 8\nDom Exception Message is: ", 0), 0u);
    const auto named =
        Converted<xml::DomException_t>([&] { xml::ConvertDomException(notFound, L"a.gpx"); });
    EXPECT_EQ(named.Reason().rfind(L"Dom Error in document: 'a.gpx'\nDom Exception code is: 8", 0),
              0u);

    const xercesc::DOMException negative(-3);
    EXPECT_EQ(
        Converted<xml::DomException_t>([&] { xml::ConvertDomException(negative, L""); }).Code(),
        -3);
}

TEST(ExceptionConverters, LoadAndSaveExceptionsGlueTheHandlersInfoToTheMessage)
{
    const xml::Lib_t lib;
    const xercesc::DOMLSException parse(xercesc::DOMLSException::PARSE_ERR, 0,
                                        xercesc::XMLPlatformUtils::fgMemoryManager);
    const auto e =
        Converted<xml::DomLSException_t>([&] { xml::ConvertDomLSException(parse, L"Error: bad"); });
    // PARSE_ERR is 81 in the DOM load and save standard.
    EXPECT_EQ(e.Code(), 81);
    EXPECT_EQ(e.Reason().rfind(L"DomLSException code is: 81", 0), 0u);
    const std::wstring tail = L"DomLSException info from error handler: 'Error: bad'\n";
    ASSERT_GT(e.Reason().size(), tail.size());
    EXPECT_EQ(e.Reason().substr(e.Reason().size() - tail.size()), tail);
    // The character before the tail is no line break: the handler's info continues the line of the
    // library's message.
    EXPECT_NE(e.Reason()[e.Reason().size() - tail.size() - 1], L'\n');
}

TEST(ExceptionConverters, XmlAndSaxExceptionsNameTheDocument)
{
    const xml::Lib_t lib;
    // With neither a message nor a document name the reason is empty; with a name alone, as below,
    // it is just the line naming the document.
    EXPECT_EQ(
        Converted<xml::Exception_t>([] { xml::ConvertXmlException(SilentXmlException_t(), L""); })
            .Reason(),
        L"");
    EXPECT_EQ(Converted<xml::Exception_t>(
                  [] { xml::ConvertXmlException(SilentXmlException_t(), L"b.xml"); })
                  .Reason(),
              L"Error in document: 'b.xml'\n");
    const xercesc::SAXException sax("broken");
    EXPECT_EQ(
        Converted<xml::SaxException_t>([&] { xml::ConvertSaxException(sax, L"c.xml"); }).Reason(),
        L"Sax Error in document: 'c.xml'\nSax Exception message is: broken");
}
