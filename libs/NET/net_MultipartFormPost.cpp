#include "NET/net_MultipartFormPost.h"

#include "BIN/bin_ifstream.h"
#include "BIN/bin_ostream.h"
#include "GLO/glo_Base64.h"
#include "GLO/glo_Exception.h"
#include "GLO/glo_String.h"
#include "NET/net_Exception.h"
#include "THR/thr_Stack.h"
#include "WIN/win_Encoding.h"

#include <array>

namespace net
{
const wchar_t* const gcFormBoundary =
    L"3141592653589793238462643383279502884197169399375105820974944592307816406286";

namespace
{
constexpr const char* gcCrLf = "\r\n";
constexpr std::size_t gcLineGroups = 19;
// A whole number of Base64 lines.
constexpr std::uint32_t gcReadBlock = 3 * gcLineGroups * 256;

void Write(bin::ostream& output, const std::string& text)
{
    output.write(text.data(), static_cast<std::uint32_t>(text.size()));
}

std::string Ascii(const std::wstring& text)
{
    return glo::string(text, win::AsciiEncoding());
}

void CheckHeaderText(const std::wstring& text, const wchar_t* what)
{
    if (text.find_first_of(L"\r\n\"") != std::wstring::npos)
        throw Exception_t(__FILE__, __LINE__,
                          std::wstring(L"A form field's ") + what + L" holds CR, LF or '\"': " +
                              text);
}

bool IsBase64(const std::wstring& encoding)
{
    return encoding == L"base64";
}

// The content comes from the file: no text and no data.
bool ReadsFile(const MultipartFormPost_t::Field_t& field)
{
    return !field.mText.IsKnown() && !field.mData.IsKnown() && field.mFilePath.IsKnown();
}

// Copies the file's bytes until its end or a read error.
void CopyFile(bin::istream& input, bin::ostream& output)
{
    std::array<char, gcReadBlock> block{};
    while (true)
    {
        input.read(block.data(), gcReadBlock);
        const std::uint32_t count = input.gcount();
        if (count == 0)
            return;
        output.write(block.data(), count);
        if (input.fail())
            return;
    }
}
} // namespace

std::wstring FormContentType(const std::wstring& boundary)
{
    return L"multipart/form-data, boundary=" + boundary;
}

MultipartFormPost_t::Field_t::Field_t(const std::wstring& name, const std::wstring& value)
    : mName(name), mText(value)
{
}

MultipartFormPost_t::Field_t::Field_t(const std::wstring& name, const std::wstring& filePath,
                                      const std::wstring& fileName, const std::wstring& contentType,
                                      const std::wstring& transferEncoding)
    : mName(name), mContentType(contentType), mTransferEncoding(transferEncoding),
      mFileName(fileName), mFilePath(filePath)
{
}

void MultipartFormPost_t::WriteBodyData(const std::wstring& boundary, bin::ostream& output) const
{
    for (const Field_t& field : mFields)
    {
        CheckHeaderText(field.mName, L"name");
        if (field.mContentType.IsKnown())
            CheckHeaderText(field.mContentType.Value(), L"content type");
        if (ReadsFile(field))
        {
            const bin::ifstream probe(field.mFilePath.Value(), fil::FileIntf_t::eShareRead);
            if (probe.bad())
                throw glo::FileError_t(__FILE__, __LINE__, field.mFilePath.Value(),
                                       L"Cannot read the file of a form field");
        }
    }

    const std::string delimiter = "--" + Ascii(boundary);
    for (const Field_t& field : mFields)
    {
        std::string head = delimiter + gcCrLf + "Content-Disposition: form-data; name=\"" +
                           Ascii(field.mName) + "\"";
        if (!field.mFileName.empty())
        {
            const std::string name = glo::Utf8(field.mFileName);
            std::string encoded;
            glo::Base64EncodeRaw(std::vector<std::uint8_t>(name.begin(), name.end()), encoded,
                                 false);
            head += "; filename=\"=?UTF-8?B?" + encoded + "?=\"";
        }
        head += gcCrLf;
        if (field.mContentType.IsKnown())
            head += "Content-Type: " + Ascii(field.mContentType.Value()) + gcCrLf;
        Write(output, head);

        const bool base64 = IsBase64(field.mTransferEncoding);
        std::string encodingHeader = "Content-Transfer-Encoding: ";
        encodingHeader.append(base64 ? "base64" : "binary").append(gcCrLf).append(gcCrLf);
        if (field.mText.IsKnown())
        {
            Write(output, gcCrLf + glo::Utf8(field.mText.Value()) + gcCrLf);
        }
        else if (field.mData.IsKnown())
        {
            Write(output, encodingHeader);
            const std::vector<std::uint8_t>& data = field.mData.Value();
            if (base64)
            {
                std::string encoded;
                glo::Base64EncodeRaw(data, encoded, true);
                Write(output, encoded);
            }
            else
            {
                output.write(data.data(), static_cast<std::uint32_t>(data.size()));
            }
            Write(output, gcCrLf);
        }
        else if (field.mFilePath.IsKnown())
        {
            Write(output, encodingHeader);
            bin::ifstream input(field.mFilePath.Value(), fil::FileIntf_t::eShareRead);
            if (base64)
            {
                // Ends its own last line.
                Base64Encode(input, output);
            }
            else
            {
                CopyFile(input, output);
                Write(output, gcCrLf);
            }
        }
    }
    Write(output, delimiter + "--" + gcCrLf);
}

void Base64Encode(bin::istream& input, bin::ostream& output)
{
    static constexpr char scAlphabet[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::array<char, gcReadBlock> block{};
    std::string pending;
    std::string line;
    const auto flushLine = [&]
    {
        line += gcCrLf;
        Write(output, line);
        line.clear();
    };
    const auto encodeGroup = [&](const unsigned char* bytes, std::size_t count)
    {
        const std::uint32_t group = (std::uint32_t{bytes[0]} << 16) |
                                    (count > 1 ? std::uint32_t{bytes[1]} << 8 : 0) |
                                    (count > 2 ? std::uint32_t{bytes[2]} : 0);
        line += scAlphabet[(group >> 18) & 63];
        line += scAlphabet[(group >> 12) & 63];
        line += count > 1 ? scAlphabet[(group >> 6) & 63] : '=';
        line += count > 2 ? scAlphabet[group & 63] : '=';
        if (line.size() == 4 * gcLineGroups)
            flushLine();
    };
    while (true)
    {
        input.read(block.data(), gcReadBlock);
        const std::uint32_t count = input.gcount();
        pending.append(block.data(), count);
        std::size_t at = 0;
        for (; at + 3 <= pending.size(); at += 3)
            encodeGroup(reinterpret_cast<const unsigned char*>(pending.data() + at), 3);
        pending.erase(0, at);
        if (count == 0 || input.fail())
            break;
    }
    if (!pending.empty())
        encodeGroup(reinterpret_cast<const unsigned char*>(pending.data()), pending.size());
    if (!line.empty())
        flushLine();
}
} // namespace net

namespace thr
{
Stack_t& operator<<(Stack_t& stack, const net::MultipartFormPost_t::Field_t& field)
{
    field.Push(stack);
    return stack;
}

Stack_t& operator>>(Stack_t& stack, net::MultipartFormPost_t::Field_t& field)
{
    field.Pop(stack);
    return stack;
}
} // namespace thr

namespace net
{
void MultipartFormPost_t::Field_t::Push(thr::Stack_t& stack) const
{
    stack << mName << mContentType << mTransferEncoding << mFileName << mText << mData << mFilePath;
}

void MultipartFormPost_t::Field_t::Pop(thr::Stack_t& stack)
{
    stack >> mFilePath >> mData >> mText >> mFileName >> mTransferEncoding >> mContentType >> mName;
}
} // namespace net
