#pragma once
// What a read parses: the user's file, opened once and read from its descriptor as often as a
// step asks (never held in memory whole), or a document's bytes in memory; either as they are
// or without the characters XML forbids, as the repair of a file takes them.

#include "XML/xml_Lib.h"
#include "XML/xml_XercesFwd.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

XERCES_CPP_NAMESPACE_BEGIN
class InputSource;
XERCES_CPP_NAMESPACE_END

namespace gpxex
{
// A regular file opened for reading.
class InputFile_t
{
public:
    // Throws InvalidGpxFile_t with an empty message for anything that is no readable regular
    // file: a missing file, a folder, a pipe, a symbolic link (never followed).
    explicit InputFile_t(const std::wstring& path);
    ~InputFile_t();
    InputFile_t(const InputFile_t&) = delete;
    InputFile_t& operator=(const InputFile_t&) = delete;

    const std::wstring& Path() const { return mPath; }
    std::uint64_t Size() const { return mSize; }
    int Descriptor() const { return mFd; }
    // The first count bytes; fewer when the file is shorter or a read fails.
    std::string Bytes(std::uint64_t count) const;

private:
    // The sources below are the parser library's objects: it stays up while the file is open.
    const xml::Lib_t mLib;
    std::wstring mPath;
    // Set by the opening of the descriptor.
    std::uint64_t mSize = 0;
    int mFd;
};

enum class Characters_t
{
    AsTheyAre,
    // The bytes decoded as UTF-8 up to the first zero byte, without the characters outside
    // XML 1.0's set; no bytes at all when they are not UTF-8. Nothing else changes.
    XmlOnly
};

// The parser's input over the file, which must stay open while it is read, or over bytes that
// stay where they are; the parser's messages name it by name. The parser library must be up
// (xml::Lib_t) while they live.
std::unique_ptr<xercesc::InputSource> FileSource(const InputFile_t& file, const std::wstring& name,
                                                 Characters_t characters);
std::unique_ptr<xercesc::InputSource> BytesSource(std::string_view bytes, const std::wstring& name,
                                                  Characters_t characters);
// The bytes as Characters_t::XmlOnly gives them.
std::string XmlOnlyBytes(std::string_view bytes);
// The source as the input of a DOM parser.
std::unique_ptr<xercesc::DOMLSInput> ParserInput(std::unique_ptr<xercesc::InputSource> source);
} // namespace gpxex
