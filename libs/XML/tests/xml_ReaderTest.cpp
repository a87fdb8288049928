/*
 * Runs xml::Reader_t over texts, files and resources and checks what it accepts, which error and
 * place it reports and what tree it leaves. The namespace table sets the mode: a document is
 * validated against the schemas named in it, while an empty table asks only for well-formed text.
 * Input reaches the reader through a stream's InputSource, and FailureOf reduces such a run to its
 * error text. The last tests add a hook, which takes elements out of the tree during the parse and
 * receives each one complete.
 */
#include "XML/xml_Reader.h"

#include "XML/xml_ElementHook.h"
#include "XML/xml_Exception.h"
#include "XML/xml_GrammarPools.h"
#include "XML/xml_IStream.h"
#include "XML/xml_Lib.h"
#include "XML/xml_OrderedNamespaces.h"
#include "XML/xml_ParserLibWrapper.h"
#include "XML/xml_Text.h"
#include "XML/xml_Utilities.h"

#include "TST/tst_ScratchFolder.h"
#include "WIN/tests/win_TestResources.h"
#include "WIN/win_FsPath.h"
#include "XML/tests/xml_TestTrack.h"

#include "WIN/win_CustomResource.h"
#include "WIN/win_FileException.h"

#include "GLO/glo_String.h"

#include <xercesc/dom/DOMDocument.hpp>
#include <xercesc/dom/DOMElement.hpp>
#include <xercesc/dom/DOMImplementation.hpp>
#include <xercesc/dom/DOMLSSerializer.hpp>
#include <xercesc/util/XMLString.hpp>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <thread>
#include <vector>

using xml::test::Track;
using xml::test::TrackNamespaces;

namespace
{
// The reason of the exception a reader of the text throws, or "no exception".
std::wstring FailureOf(const std::string& text,
                       const xml::Namespaces_t& namespaces = TrackNamespaces())
{
    // Only ParseException_t is turned into text. Other exceptions pass through, which the test for
    // a missing schema relies on when it expects win::FileNotFound_t.
    try
    {
        xml::IStringStream_t stream(text, namespaces);
        xml::Reader_t reader(stream.InputSource(), namespaces);
        return L"no exception";
    }
    catch (const xml::ParseException_t& e)
    {
        return e.Reason();
    }
}
} // namespace

TEST(Reader, ReadsAValidDocument)
{
    const std::string text =
        Track("<name>Morning run</name>\n<segment><point lat=\"47.5\" lon=\"8.25\"><ele>410.5</ele>"
              "<time>2012-06-01T12:00:00Z</time></point></segment>\n");
    xml::IStringStream_t stream(text, TrackNamespaces());
    xml::Reader_t reader(stream.InputSource(), stream.Namespaces());
    const xml::DomElement_t root = reader.Node();
    EXPECT_EQ(root.NodeName(), u"track");
    ASSERT_TRUE(root.Namespace().IsKnown());
    EXPECT_EQ(root.Namespace().Value(), xml::test::gcTrackNamespace);
    ASSERT_TRUE(reader.Encoding().IsKnown());
    EXPECT_EQ(reader.Encoding().Value(), win::gcEncodingUtf8);
    const xercesc::DOMNode* name = xml::FindElementByName(root.Get(), L"name");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(xml::test::TextOf(name), L"Morning run");
}

TEST(Reader, RejectsInvalidDocumentsWithTheirPlace)
{
    const struct
    {
        std::string text;
        std::wstring start;
    } cases[] = {
        {Track("<segment><point lat=\"91\" lon=\"0\"/></segment>\n"),
         L"Error: \nFile Path: String Stream, line: 3, char: 35\nMessage: "},
        {Track("<segment><point lat=\"1\"/></segment>\n"),
         L"Error: \nFile Path: String Stream, line: 3, char: "},
        {Track("<segment/><name>late</name>\n"),
         L"Error: \nFile Path: String Stream, line: 4, char: "},
        {Track("<colour>red</colour>\n"), L"Error: \nFile Path: String Stream, line: 3, char: "},
        {Track("", ""), L"Error: \nFile Path: String Stream, line: 2, char: "},
        {Track("<name>open\n"), L"Fatal Error: \nFile Path: String Stream, line: 4, char: "},
        {"", L"Fatal Error: "},
        {"not xml at all", L"Fatal Error: \nFile Path: String Stream, line: 1, char: 1\nMessage: "},
    };
    for (const auto& c : cases)
    {
        const std::wstring reason = FailureOf(c.text);
        EXPECT_EQ(reason.substr(0, c.start.size()), c.start) << c.text;
    }
}

namespace
{
// A listening socket on the loopback: a parser that fetched from it would connect.
class Listener_t
{
public:
    Listener_t()
    {
        // Non-blocking, so that accept in WasContacted returns at once when nobody has connected
        // instead of hanging the test.
        mSocket = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        // The zeroed address leaves the port at 0, which lets the system choose a free one;
        // getsockname reads it back for the URL.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(mSocket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(mSocket, 4) != 0 ||
            ::getsockname(mSocket, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            throw std::runtime_error("no listening socket");
        mUrl = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port));
    }
    ~Listener_t() { ::close(mSocket); }

    const std::string& Url() const { return mUrl; }
    bool WasContacted() const
    {
        // The system completes a connection in the listen queue without waiting for accept, so one
        // made during a parse is still found afterwards. Each call takes one connection off the
        // queue.
        const int connection = ::accept(mSocket, nullptr, nullptr);
        if (connection < 0)
            return false;
        ::close(connection);
        return true;
    }

private:
    int mSocket;
    std::string mUrl;
};
} // namespace

TEST(Reader, NeverFetchesSchemasOrEntitiesNamedByTheDocument)
{
    const Listener_t server;
    const tst::ScratchFolder_t scratch;
    const std::filesystem::path secret = scratch.Path("secret.txt");
    std::ofstream(secret) << "secret";
    // Names the loopback server as the place of the schema for the track's own namespace and for a
    // second one, which the extensions case uses.
    const std::string hints =
        "creator=\"test\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
        "xsi:schemaLocation=\"http://orvelt.example/xml/test/track " +
        server.Url() +
        "/track.xsd "
        "http://orvelt.example/xml/test/other " +
        server.Url() + "/other.xsd\"";
    // In turn: a hint for the track's namespace, a hint for a foreign element, an external DTD and
    // an external entity that names a local file. The last two cut Track's text at "<track" to put
    // a DOCTYPE before the root. The offset found in Track("") also fits the longer text, as what
    // stands before the root does not depend on the content.
    const std::string cases[] = {
        Track("<name>hinted</name>\n", hints),
        Track("<extensions><o:note "
              "xmlns:o=\"http://orvelt.example/xml/test/other\">x</o:note></extensions>\n",
              hints),
        "<?xml version=\"1.0\"?>\n<!DOCTYPE track SYSTEM \"" + server.Url() + "/track.dtd\">\n" +
            Track("").substr(Track("").find("<track")),
        "<?xml version=\"1.0\"?>\n<!DOCTYPE track [<!ENTITY leak SYSTEM \"file://" +
            secret.string() + "\">]>\n" +
            Track("<name>&leak;</name>\n").substr(Track("").find("<track")),
    };
    // Both modes are tried, since a DOCTYPE is treated differently with a schema and without one.
    for (const xml::Namespaces_t& namespaces : {TrackNamespaces(), xml::Namespaces_t()})
        for (const std::string& text : cases)
        {
            // Either outcome passes, a tree or a parse error, as long as neither holds the file's
            // text and the server saw no connection. The file is also called secret.txt, so a
            // message that quotes its path fails too.
            try
            {
                xml::IStringStream_t stream(text, namespaces);
                xml::Reader_t reader(stream.InputSource(), stream.Namespaces());
                const xercesc::DOMNode* name = xml::FindElementByName(reader.Node().Get(), L"name");
                if (name)
                {
                    EXPECT_EQ(xml::test::TextOf(name).find(L"secret"), std::wstring::npos) << text;
                }
            }
            catch (const xml::ParseException_t& e)
            {
                EXPECT_EQ(e.Reason().find(L"secret"), std::wstring::npos) << text;
            }
            EXPECT_FALSE(server.WasContacted()) << text;
        }
}

// Refused at the expansion limit or, with a schema, at the internal subset; the full
// expansion would take hours.
TEST(Reader, RefusesABillionLaughsAtTheExpansionLimit)
{
    // l0 is "ha" and each later entity repeats the one before it ten times, so l9 stands for 10^9
    // copies, or 2 * 10^9 characters.
    std::string entities = "<!ELEMENT laughs (#PCDATA)><!ENTITY l0 \"ha\">";
    for (int i = 1; i <= 9; ++i)
    {
        entities += "<!ENTITY l" + std::to_string(i) + " \"";
        for (int j = 0; j < 10; ++j)
            entities += "&l" + std::to_string(i - 1) + ";";
        entities += "\">";
    }
    const std::string text =
        "<?xml version=\"1.0\"?>\n<!DOCTYPE laughs [" + entities + "]>\n<laughs>&l9;</laughs>\n";
    // With a schema, the internal subset alone is refused and nothing is expanded. Without one the
    // subset is read, and the count of expansions stops the parse.
    const std::wstring withSchema = FailureOf(text, TrackNamespaces());
    EXPECT_EQ(withSchema.substr(0, 13), L"Fatal Error: ");
    EXPECT_NE(withSchema.find(L"internal subset is not allowed"), std::wstring::npos) << withSchema;
    const std::wstring withoutSchema = FailureOf(text, xml::Namespaces_t());
    EXPECT_EQ(withoutSchema.substr(0, 13), L"Fatal Error: ");
    EXPECT_NE(withoutSchema.find(L"entity expansions"), std::wstring::npos) << withoutSchema;
}

TEST(Reader, ReadsFilesAndResourcesAndNamesTheFileInErrors)
{
    const std::string schema = win::LoadCustomResource(win::ResourceId_t(L"TestTrack.xsd"));
    const win::test::TestResources_t resources("C");
    resources.Write("Track.xsd", schema);
    resources.Write("Good.xml", Track("<name>from a resource</name>\n"));
    // A longitude of 180 is just outside the range the schema allows, so the text is well-formed
    // but invalid.
    resources.Write("Bad.xml", Track("<segment><point lat=\"1\" lon=\"180\"/></segment>\n"));
    xml::Namespaces_t namespaces;
    namespaces[xml::test::gcTrackNamespace].schema = win::ResourceId_t(L"Track.xsd");

    xml::IResourceStream_t resource(win::ResourceId_t(L"Good.xml"), xml::gXsdRsrcType);
    xml::Reader_t fromResource(resource.InputSource(), namespaces);
    EXPECT_EQ(xml::test::TextOf(xml::FindElementByName(fromResource.Node().Get(), L"name")),
              L"from a resource");

    const std::wstring bad = win::WidePath(resources.Folder() / "Bad.xml");
    xml::IFileStream_t file(bad, namespaces);
    try
    {
        xml::Reader_t reader(file.InputSource(), namespaces);
        ADD_FAILURE() << "no exception";
    }
    catch (const xml::ParseException_t& e)
    {
        // 29 is the length of the fixed parts around the path: 19 characters up to it, with the
        // line break counted, and 10 for ", line: 3,".
        EXPECT_EQ(e.Reason().substr(0, 29 + bad.size()),
                  L"Error: \nFile Path: " + bad + L", line: 3,");
    }

    // Building the stream for a file that does not exist raises nothing here; the error comes when
    // the reader is built on it.
    xml::IFileStream_t missing(win::WidePath(resources.Folder() / "Missing.xml"), namespaces);
    EXPECT_THROW(xml::Reader_t(missing.InputSource(), namespaces), xml::Exception_t);
}

TEST(Reader, ChecksOnlyWellFormednessWithAnEmptyTable)
{
    EXPECT_EQ(FailureOf("<anything><at all=\"1\"/></anything>", xml::Namespaces_t()),
              L"no exception");
    // The same text is refused under the track schema, so its passing shows that no schema is
    // applied, although its root is in the track namespace.
    EXPECT_EQ(FailureOf(Track("<colour>red</colour>\n"), xml::Namespaces_t()), L"no exception");
    EXPECT_EQ(FailureOf("<open>", xml::Namespaces_t()).substr(0, 13), L"Fatal Error: ");
}

TEST(Reader, ValidatesDocumentsWithoutANamespaceAgainstTheEmptyUrisSchema)
{
    const win::test::TestResources_t resources("C");
    resources.Write("Plain.xsd",
                    "<xsd:schema xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">"
                    "<xsd:element name=\"count\" type=\"xsd:unsignedInt\"/></xsd:schema>");
    xml::Namespaces_t namespaces;
    namespaces[xml::XercesString_t()].schema = win::ResourceId_t(L"Plain.xsd");
    EXPECT_EQ(FailureOf("<count>12</count>", namespaces), L"no exception");
    // -12 is well-formed but no unsignedInt, and the element other is not declared in the schema,
    // so both are validation errors and not fatal ones.
    EXPECT_EQ(FailureOf("<count>-12</count>", namespaces).substr(0, 7), L"Error: ");
    EXPECT_EQ(FailureOf("<other/>", namespaces).substr(0, 7), L"Error: ");

    // The ordered list has to lead to the same validation as the map.
    xml::OrderedNamespaces_t ordered;
    ordered.push_back({xml::XercesString_t(), win::ResourceId_t(L"Plain.xsd")});
    xml::IStringStream_t good("<count>7</count>", xml::Namespaces_t());
    EXPECT_NO_THROW(xml::Reader_t(good.InputSource(), ordered));
    xml::IStringStream_t bad("<count>seven</count>", xml::Namespaces_t());
    EXPECT_THROW(xml::Reader_t(bad.InputSource(), ordered), xml::ParseException_t);
}

TEST(Reader, FailsOnAMissingOrBrokenSchema)
{
    const win::test::TestResources_t resources("C");
    // The schema breaks off inside a tag and is not well-formed. This surfaces as a
    // ParseException_t, just as for a bad document.
    resources.Write(
        "Broken.xsd",
        "<xsd:schema xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\"><xsd:element name=");
    xml::Namespaces_t missing;
    missing[u"urn:missing"].schema = win::ResourceId_t(L"Missing.xsd");
    // The document does not use urn:missing and fails all the same: the schemas of a table are
    // loaded whether or not the document needs them.
    EXPECT_THROW(FailureOf("<a/>", missing), win::FileNotFound_t);
    xml::Namespaces_t broken;
    broken[u"urn:broken"].schema = win::ResourceId_t(L"Broken.xsd");
    xml::IStringStream_t stream("<a xmlns=\"urn:broken\"/>", broken);
    EXPECT_THROW(xml::Reader_t(stream.InputSource(), broken), xml::ParseException_t);
}

TEST(Reader, HandsItsDocumentOverOnRequest)
{
    xml::IStringStream_t stream(Track(""), TrackNamespaces());
    xml::Reader_t reader(stream.InputSource(), stream.Namespaces());
    // From here on the caller owns the document. The reader's Reset must leave it alone, and
    // adopted takes it over and reads its root afterwards.
    xercesc::DOMDocument* document = reader.Document().Release();
    ASSERT_NE(document, nullptr);
    reader.Reset();
    EXPECT_FALSE(reader.Document().IsInitialized());
    xml::DomDocument_t adopted;
    adopted.Reset(document);
    EXPECT_EQ(adopted.RootElement().NodeName(), u"track");

    // A reader that has given its document away can be used again through Read.
    xml::IStringStream_t next(Track("<name>next</name>\n"), TrackNamespaces());
    reader.Read(next.InputSource(), next.Namespaces());
    EXPECT_EQ(xml::test::TextOf(xml::FindElementByName(reader.Node().Get(), L"name")), L"next");
}

TEST(Reader, KeepsCharactersAboveTheBasicPlane)
{
    // The bytes are the UTF-8 forms of U+1F6B2 and U+1D11E, each a surrogate pair in the library's
    // UTF-16. The name has to come back as whole characters and encode to the same bytes, so no
    // half of a pair may be lost or stand alone.
    const std::string text = Track("<name>\xF0\x9F\x9A\xB2 tour \xF0\x9D\x84\x9E</name>\n");
    xml::IStringStream_t stream(text, TrackNamespaces());
    xml::Reader_t reader(stream.InputSource(), stream.Namespaces());
    const std::wstring name =
        xml::test::TextOf(xml::FindElementByName(reader.Node().Get(), L"name"));
    EXPECT_EQ(name, L"\U0001F6B2 tour \U0001D11E");
    EXPECT_EQ(glo::Utf8(name), "\xF0\x9F\x9A\xB2 tour \xF0\x9D\x84\x9E");
}

// Schemas are parsed once per list: later readers, on any thread, validate against the shared
// grammars and still refuse what the schemas refuse.
TEST(Reader, SharesTheGrammarsOfASchemaListBetweenReaders)
{
    // Held for the whole test because the pools belong to the wrapper: it keeps the reference
    // below valid while readers come and go on the threads.
    const xml::Lib_t lib;
    xml::GrammarPools_t& pools = xml::Lib_t::ParserLibWrapper()->GrammarPools();
    const std::string valid = Track("<name>a</name>\n");
    const std::string invalid = Track("<segment><point lat=\"91\" lon=\"0\"/></segment>\n");
    // This first read puts the track's schema list into the pools, so the size taken next already
    // counts it and must not grow with the reads that follow.
    EXPECT_EQ(FailureOf(valid), L"no exception");
    const std::size_t lists = pools.Size();
    std::vector<std::thread> threads;
    std::atomic<int> failures = 0;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back(
            [&]
            {
                // The threads only count failures, and the check follows after they are joined.
                // Valid and invalid texts alternate, so a shared grammar that began to accept
                // everything would show up as well.
                for (int i = 0; i < 20; ++i)
                    if (FailureOf(valid) != L"no exception" || FailureOf(invalid).empty() ||
                        FailureOf(invalid) == L"no exception")
                        ++failures;
            });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(pools.Size(), lists);
}

namespace
{
// Takes the elements of a local name, noting the elements it is asked about; throws when asked
// about the element given.
class Taker_t : public xml::ElementHook_t
{
public:
    // throwAt is the number of a call to Takes, counted from 0. The default of -1 matches no call,
    // so such a hook never throws.
    explicit Taker_t(std::wstring name, int throwAt = -1)
        : mName(std::move(name)), mThrowAt(throwAt)
    {
    }
    bool Takes(const xercesc::DOMElement& parent, const XMLCh*, const XMLCh* localName) override
    {
        const std::wstring name = xml::XercesToWide(localName);
        // Noted before the throw, so the question that throws is in the list as well.
        mAsked += xml::XercesToWide(parent.getLocalName()) + L"/" + name + L" ";
        if (mAskCount++ == mThrowAt)
            throw std::runtime_error("hook");
        return name == mName;
    }
    void Complete(const xercesc::DOMElement& parent, const xercesc::DOMElement& element) override
    {
        // The element arrives complete but detached, which is why its parent is passed separately.
        EXPECT_EQ(element.getParentNode(), nullptr);
        // Kept as text, so the later checks do not depend on how long the element lives after this
        // call.
        mTaken.push_back(xml::XercesToWide(parent.getLocalName()) + L": " + Serialized(element));
    }
    static std::wstring Serialized(const xercesc::DOMNode& node)
    {
        // The serializer and the string it returns are allocated by the library and have to be
        // released by hand, the string after it has been copied into result.
        xercesc::DOMLSSerializer* serializer =
            xercesc::DOMImplementation::getImplementation()->createLSSerializer();
        XMLCh* text = serializer->writeToString(&node);
        const std::wstring result = xml::XercesToWide(text);
        xercesc::XMLString::release(&text);
        serializer->release();
        return result;
    }

    std::wstring mAsked;
    std::vector<std::wstring> mTaken;

private:
    std::wstring mName;
    int mThrowAt;
    int mAskCount = 0;
};

// The hooked reader takes a list instead of the map, with just the URI and the schema of each
// entry.
xml::OrderedNamespaces_t OrderedTrackNamespaces()
{
    xml::OrderedNamespaces_t namespaces;
    for (const auto& [uri, classes] : TrackNamespaces())
        namespaces.push_back({uri, classes.schema});
    return namespaces;
}

// The line break and the space between the points are there on purpose: nothing of them may remain
// in the segment once the points are taken.
const std::string gcHookedTrack =
    Track("<name>a</name>\n<segment><point lat=\"1\" lon=\"2\"><ele>3</ele></point>\n"
          "<point lat=\"2\" lon=\"3\"/> <point lat=\"3\" lon=\"4\"/></segment>\n");
} // namespace

TEST(Reader, AHookReadsElementsApartAsTheParserBuildsThem)
{
    const xml::Lib_t lib;
    {
        xml::IStringStream_t stream(gcHookedTrack, TrackNamespaces());
        Taker_t hook(L"point");
        // ele is absent from the questions expected below: once a point is taken, its content goes
        // with it and the hook is not asked about it.
        xml::Reader_t reader(stream.InputSource(), OrderedTrackNamespaces(), hook);
        // Asked for the children of the document's elements only, never for the root.
        EXPECT_EQ(hook.mAsked, L"track/name track/segment segment/point segment/point "
                               L"segment/point ");
        // In the text the default namespace comes from the root. A point serialized on its own has
        // to declare it itself.
        const std::wstring ns = L" xmlns=\"http://orvelt.example/xml/test/track\"";
        EXPECT_EQ(hook.mTaken,
                  (std::vector<std::wstring>{L"segment: <point" + ns +
                                                 L" lat=\"1\" lon=\"2\"><ele>3</ele></point>",
                                             L"segment: <point" + ns + L" lat=\"2\" lon=\"3\"/>",
                                             L"segment: <point" + ns + L" lat=\"3\" lon=\"4\"/>"}));
        // With its points taken, the segment stays in the tree but is empty, while name, which the
        // hook declined, is still there.
        const xercesc::DOMNode* segment = xml::FindElementByName(reader.Node().Get(), L"segment");
        ASSERT_NE(segment, nullptr);
        EXPECT_EQ(segment->getFirstChild(), nullptr);
        EXPECT_NE(xml::FindElementByName(reader.Node().Get(), L"name"), nullptr);
    }
    // Namespaced and default attributes, prefixes, joined text, character data and entities
    // as in the parsed document; comments and processing instructions dropped.
    const std::string text =
        "<r xmlns:a=\"urn:a\"><p a:x=\"1\" y=\"2\" xmlns=\"urn:d\"><q>t&amp;u<![CDATA[<c>]]>v"
        "<!--c-->w</q><?pi x?><a:s a:z=\"&lt;\"/></p></r>";
    xml::IStringStream_t plain(text, xml::Namespaces_t());
    // The expected text comes from a reader without a hook: the same element, taken from its tree
    // and serialized in the same way.
    xml::Reader_t parsed(plain.InputSource(), xml::Namespaces_t());
    xercesc::DOMElement* p = parsed.Node().Get()->getFirstElementChild();
    ASSERT_NE(p, nullptr);
    // Behind q stands the processing instruction, which the plain reader keeps and the hook's
    // element lacks, so it is removed by hand before the two are compared.
    p->removeChild(p->getFirstElementChild()->getNextSibling());
    xml::IStringStream_t stream(text, xml::Namespaces_t());
    Taker_t hook(L"p");
    xml::Reader_t reader(stream.InputSource(), xml::OrderedNamespaces_t(), hook);
    EXPECT_EQ(hook.mTaken, std::vector<std::wstring>{L"r: " + Taker_t::Serialized(*p)});
}

TEST(Reader, AHooksErrorPassesOutAfterAWholeParseAndAParseErrorComesFirst)
{
    const xml::Lib_t lib;
    {
        xml::IStringStream_t stream(gcHookedTrack, TrackNamespaces());
        // Counted from 0, question 3 is the second point, after name, segment and the first point.
        // So one element has been taken when the hook throws.
        Taker_t hook(L"point", 3);
        EXPECT_THROW(xml::Reader_t(stream.InputSource(), OrderedTrackNamespaces(), hook),
                     std::runtime_error);
        // After its throw the hook is left alone: the third point brings no further question.
        EXPECT_EQ(hook.mAsked, L"track/name track/segment segment/point segment/point ");
        EXPECT_EQ(hook.mTaken.size(), 1u);
    }
    // The hook throws at its very first question, long before the point with latitude 91. The
    // parse goes on regardless, and the error it then meets is the one that comes out.
    const std::string invalid =
        Track("<segment><point lat=\"1\" lon=\"2\"/><point lat=\"91\" lon=\"0\"/></segment>\n");
    xml::IStringStream_t stream(invalid, TrackNamespaces());
    Taker_t hook(L"point", 0);
    EXPECT_THROW(xml::Reader_t(stream.InputSource(), OrderedTrackNamespaces(), hook),
                 xml::ParseException_t);
}
