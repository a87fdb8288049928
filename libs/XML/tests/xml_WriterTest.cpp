/*
 * Checks what Writer_t puts out for small documents: the exact UTF-8 text, separate results from
 * one reused writer, a file on disk, and failures of the target. NoteDocument_t builds the DOM
 * tree to write, and a stream supplies the target that takes the bytes. FailingStream_t supplies
 * one that breaks midway.
 */
#include "XML/xml_Writer.h"

#include "WIN/win_FsPath.h"
#include "XML/xml_Exception.h"

#include <gtest/gtest.h>
#include <xercesc/dom/DOMDocument.hpp>
#include <xercesc/dom/DOMElement.hpp>
#include <xercesc/framework/XMLFormatter.hpp>
#include <xercesc/util/TranscodingException.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace xml
{
namespace
{
// A document <note xmlns="urn:test:note" lang="..."><text>...</text></note>.
struct NoteDocument_t
{
    explicit NoteDocument_t(const std::wstring& text)
        : document(u"urn:test:note", OptXercesString_t(), u"note")
    {
        DomElement_t root = document.RootElement();
        root.SetAttribute(u"lang", u"de");
        DomElement_t child =
            document.CreateElementNS(u"urn:test:note", OptXercesString_t(), u"text");
        // A created node belongs to the document but is not in its tree until it is appended.
        child.AppendChild(document.CreateTextNode(WideToXerces(text)));
        root.AppendChild(child);
    }
    DomDocument_t document;
};

// Takes a few bytes, then fails as a transcoder does on a character it cannot write.
class FailingTarget_t : public xercesc::XMLFormatTarget
{
public:
    void writeChars(const XMLByte* const, const XMLSize_t count,
                    xercesc::XMLFormatter* const) override
    {
        // The count runs across calls and is raised before the test: after a call of 15 bytes, one
        // of 10 makes 25 and throws.
        mWritten += count;
        if (mWritten > 20)
            ThrowXML(xercesc::TranscodingException, xercesc::XMLExcepts::Trans_Unrepresentable);
    }

private:
    XMLSize_t mWritten = 0;
};

class FailingStream_t : public OStream_t
{
public:
    xercesc::XMLFormatTarget& OutputTarget() override { return mTarget; }

private:
    FailingTarget_t mTarget;
};
} // namespace

TEST(WriterTest, WritesPrettyPrintedUtf8WithoutByteOrderMark)
{
    const NoteDocument_t note(L"Grüße \U0001F600");
    OStringStream_t stream;
    Writer_t().Write(stream, note.document);
    // The comparison starts at the first byte, so a byte order mark would fail it. The literal is
    // split after \x9F because e is a hex digit and would be taken into the escape.
    EXPECT_EQ(stream.Str(), "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\" ?>\n"
                            "<note xmlns=\"urn:test:note\" lang=\"de\">\n\n"
                            "  <text>Gr\xC3\xBC\xC3\x9F"
                            "e \xF0\x9F\x98\x80</text>\n\n"
                            "</note>\n");
}

TEST(WriterTest, OneWriterWritesTwoCompleteDocuments)
{
    const NoteDocument_t first(L"one");
    const NoteDocument_t second(L"two");
    const Writer_t writer;
    OStringStream_t firstStream;
    OStringStream_t secondStream;
    writer.Write(firstStream, first.document);
    writer.Write(secondStream, second.document);
    EXPECT_NE(firstStream.Str().find("<text>one</text>"), std::string::npos);
    EXPECT_NE(secondStream.Str().find("<text>two</text>"), std::string::npos);
    // Text left over from the first document would show up here.
    EXPECT_EQ(secondStream.Str().find("<text>one"), std::string::npos);
}

TEST(WriterTest, WritesAFile)
{
    const std::filesystem::path path =
        std::filesystem::path(testing::TempDir()) / "xml_WriterTest.xml";
    {
        // The inner block ends the stream's life before the file is read back. The temporary
        // document lives until Write returns.
        OFileStream_t stream(win::WidePath(path));
        Writer_t().Write(stream, NoteDocument_t(L"file").document);
    }
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    EXPECT_NE(text.str().find("<text>file</text>"), std::string::npos);
    EXPECT_EQ(text.str().back(), '\n');
    std::filesystem::remove(path);
}

TEST(WriterTest, FileInAMissingFolderFailsBeforeWriting)
{
    const std::filesystem::path path =
        std::filesystem::path(testing::TempDir()) / "xml_no_such_folder" / "a.xml";
    // Opening must fail in the constructor, and without creating the folder.
    EXPECT_THROW(OFileStream_t{win::WidePath(path)}, Exception_t);
    EXPECT_FALSE(std::filesystem::exists(path.parent_path()));
}

TEST(WriterTest, WriteCutShortThrows)
{
    FailingStream_t stream;
    // The XML declaration alone is longer than 20 bytes, so the target fails early; its
    // TranscodingException has to arrive as Exception_t.
    EXPECT_THROW(Writer_t().Write(stream, NoteDocument_t(L"cut").document), Exception_t);
}
} // namespace xml
