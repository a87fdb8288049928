#pragma once
// An HTML form posted as a multipart/form-data body: text fields, fields holding bytes and
// fields whose content is read from a file, written in order for a boundary. File names go
// as RFC 2047 encoded words; bytes and files as binary or Base64.
#include "GLO/glo_Optional.h"

#include <cstdint>
#include <string>
#include <vector>

namespace bin
{
class istream;
class ostream;
} // namespace bin

namespace thr
{
class Stack_t;
}

namespace net
{
// The boundary the download lists post with: the first 76 digits of pi.
extern const wchar_t* const gcFormBoundary;
// "multipart/form-data, boundary=" and the boundary.
std::wstring FormContentType(const std::wstring& boundary);

class MultipartFormPost_t
{
public:
    struct Field_t
    {
        Field_t() = default;
        // A text field.
        Field_t(const std::wstring& name, const std::wstring& value);
        // A file field; the transfer encoding "base64" (exactly) sends it as Base64, anything
        // else as binary.
        Field_t(const std::wstring& name, const std::wstring& filePath,
                const std::wstring& fileName, const std::wstring& contentType,
                const std::wstring& transferEncoding);

        void Push(thr::Stack_t& stack) const;
        void Pop(thr::Stack_t& stack);

        std::wstring mName;
        glo::Optional_t<std::wstring> mContentType;
        std::wstring mTransferEncoding;
        std::wstring mFileName;
        // The content: the first of text, data and file path that is present.
        glo::Optional_t<std::wstring> mText;
        glo::Optional_t<std::vector<std::uint8_t>> mData;
        glo::Optional_t<std::wstring> mFilePath;
    };

    // Writes the whole body. Throws net::Exception_t for a name or content type holding CR,
    // LF or '"', glo::FileError_t for a file that cannot be opened (before anything is
    // written). A read error inside a file ends that field's content there.
    void WriteBodyData(const std::wstring& boundary, bin::ostream& output) const;

    std::vector<Field_t> mFields;
};

// Base64 of everything the input yields, in lines of 76 characters each ended by CRLF;
// nothing for an empty input.
void Base64Encode(bin::istream& input, bin::ostream& output);
} // namespace net

namespace thr
{
Stack_t& operator<<(Stack_t& stack, const net::MultipartFormPost_t::Field_t& field);
Stack_t& operator>>(Stack_t& stack, net::MultipartFormPost_t::Field_t& field);
} // namespace thr
