#include "GPXEX/gpxex_DocumentFactory.h"

#include "GPXEX/gpxex_Document11.h"
#include "GPXEX/gpxex_Exception.h"
#include "GPXEX/gpxex_GPXv11.h"
#include "GPXEX/gpxex_Namespaces.h"
#include "XML/xml_Exception.h"
#include "XML/xml_IStream.h"
#include "XML/xml_Reader.h"
#include "XML/xml_RootNamespace.h"
#include "XSLT/xslt_XmlTransformer.h"
#include "XSLT/xslt_XsltException.h"

#include "FIL/fil_File.h"
#include "GLO/glo_String.h"
#include "WIN/win_DebugServer.h"
#include "WIN/win_SmartTempFile.h"

#include <optional>
#include <string>

namespace gpxex
{
namespace
{
// Temporary files of a read: "gpx", the process id and a unique part.
constexpr wchar_t gcTempPrefix[] = L"gpx";
constexpr wchar_t gcInvalidCharacter[] = L"invalid character";

// ReadDocument11Helper: the validated DOM bound to the GPX 1.1 tree, which owns it.
glo::AutoPtr<DocumentIntf_t> BuildDocument(xml::Reader_t& reader)
{
    xml_schema::dom::unique_ptr<xercesc::DOMDocument> dom(reader.Document().Release());
    try
    {
        glo::AutoPtr<gpx11::gpxType> tree(
            gpx11::gpx(std::move(dom), xml_schema::flags::keep_dom | xml_schema::flags::own_dom)
                .release());
        return glo::AutoPtr<DocumentIntf_t>(new Document11_t(tree));
    }
    catch (const xml_schema::exception& error)
    {
        const std::wstring text = glo::wstring(error.what(), win::SystemEncoding(), false);
        win::Log(text);
        reader.Reset();
        throw InvalidGpxFile_t(__FILE__, __LINE__, text);
    }
}

// Parses and validates a GPX 1.1 file; throws xml::ParseException_t.
glo::AutoPtr<DocumentIntf_t> ReadGpx11(const std::wstring& path)
{
    xml::IFileStream_t stream(path, xml::Namespaces_t());
    xml::Reader_t reader(stream.InputSource(), SupportedNamespaces());
    return BuildDocument(reader);
}

bool IsXmlChar(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
           (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

// The file's text without the characters XML forbids; empty when the bytes up to the first
// zero byte are not UTF-8. Unknown when the file cannot be read whole.
std::optional<std::string> WithoutForbiddenCharacters(const std::wstring& path)
{
    std::string bytes;
    try
    {
        fil::File_t file(path, fil::File_t::eRead, fil::File_t::eShareRead);
        bytes.resize(file.Size());
        if (file.Read(bytes.data(), bytes.size()) != bytes.size())
            return std::nullopt;
    }
    catch (const glo::Exception_t&)
    {
        return std::nullopt;
    }
    std::wstring text = glo::wstring(bytes.c_str(), win::Utf8Encoding(), false);
    std::erase_if(text, [](wchar_t c) { return !IsXmlChar(static_cast<char32_t>(c)); });
    return glo::Utf8(text);
}

// Reads the working file once more without its forbidden characters, as GPX 1.1.
glo::AutoPtr<DocumentIntf_t> ReadRepaired(const std::wstring& working,
                                          const std::wstring& firstMessage)
{
    win::SmartTempFile_t repaired(gcTempPrefix, 0);
    const std::optional<std::string> text = WithoutForbiddenCharacters(working);
    if (!text)
        throw InvalidGpxFile_t(__FILE__, __LINE__, firstMessage);
    fil::File_t file(repaired.Path(), fil::File_t::eWrite, fil::File_t::eShareNone);
    file.Write(text->data(), text->size());
    file.Close();
    try
    {
        return ReadGpx11(repaired.Path());
    }
    catch (const xml::ParseException_t& error)
    {
        throw InvalidGpxFile_t(__FILE__, __LINE__, error.Reason());
    }
}
} // namespace

glo::AutoPtr<DocumentIntf_t> ReadDocument(const std::wstring& path)
{
    win::SmartTempFile_t converted(gcTempPrefix, 0);
    std::wstring working = converted.Path();
    try
    {
        // Strict: the recovering reader would quietly read a file cut short as the part
        // before the cut, and a document type goes to the parser, which refuses it.
        glo::TransformXmlFileStrictly(path, converted.Path(),
                                      win::ResourceId_t(L"GPX101toGPX10.xsl"));
    }
    catch (const glo::XsltException_t&)
    {
        working = path;
    }
    try
    {
        const xml::OptXercesString_t nameSpace = xml::RootNamespace(working);
        if (VerifyGpx11(nameSpace))
            return ReadGpx11(working);
        if (!VerifyGpx10(nameSpace))
            throw InvalidGpxFile_t(__FILE__, __LINE__, std::wstring());
        win::SmartTempFile_t gpx11File(gcTempPrefix, 0);
        try
        {
            glo::TransformXmlFileStrictly(working, gpx11File.Path(),
                                          win::ResourceId_t(L"GPX10toGPX11.xsl"));
        }
        catch (const glo::XsltException_t&)
        {
            throw InvalidGpxFile_t(__FILE__, __LINE__, std::wstring());
        }
        return ReadGpx11(gpx11File.Path());
    }
    catch (const xml::ParseException_t& error)
    {
        if (error.Reason().find(gcInvalidCharacter) == std::wstring::npos)
            throw InvalidGpxFile_t(__FILE__, __LINE__, error.Reason());
        return ReadRepaired(working, error.Reason());
    }
}
} // namespace gpxex
