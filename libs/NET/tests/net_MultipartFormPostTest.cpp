#include "NET/net_MultipartFormPost.h"

#include "BIN/bin_stringstream.h"
#include "GLO/glo_Exception.h"
#include "GLO/glo_String.h"
#include "NET/net_Exception.h"
#include "THR/thr_Stack.h"
#include "TST/tst_ScratchFolder.h"

#include <gtest/gtest.h>

namespace
{
using Field_t = net::MultipartFormPost_t::Field_t;

std::string Body(const std::vector<Field_t>& fields, const std::wstring& boundary = L"B")
{
    net::MultipartFormPost_t form;
    form.mFields = fields;
    bin::stringstream output;
    form.WriteBodyData(boundary, output);
    return output.str();
}

const std::string gcFileHead = "--B\r\nContent-Disposition: form-data; name=\"file1\"; "
                               "filename=\"=?UTF-8?B?Zi5iaW4=?=\"\r\n"
                               "Content-Type: application/octet-stream\r\n";
const std::string gc76 =
    "YWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFh";

TEST(MultipartFormPost, WritesATextFieldAndTheClosingLine)
{
    EXPECT_EQ(Body({Field_t(L"output", L"html")}),
              "--B\r\nContent-Disposition: form-data; name=\"output\"\r\n\r\nhtml\r\n--B--\r\n");
    EXPECT_EQ(Body({}), "--B--\r\n");
    EXPECT_EQ(net::FormContentType(net::gcFormBoundary),
              L"multipart/form-data, boundary=3141592653589793238462643383279502884197169399375"
              L"105820974944592307816406286");
}

TEST(MultipartFormPost, WritesFilesAsBinaryOrBase64Lines)
{
    const tst::ScratchFolder_t folder;
    folder.Write("empty", "");
    folder.Write("57", std::string(57, 'a'));
    folder.Write("58", std::string(58, 'a'));
    const auto file = [&](const char* name, const wchar_t* encoding)
    { return Field_t(L"file1", folder.W(name), L"f.bin", L"application/octet-stream", encoding); };
    const std::string binary = "Content-Transfer-Encoding: binary\r\n\r\n";
    const std::string base64 = "Content-Transfer-Encoding: base64\r\n\r\n";

    struct Case_t
    {
        const char* file;
        const wchar_t* encoding;
        std::string content;
    };
    const Case_t cases[] = {
        {"empty", L"binary", binary + "\r\n"},
        {"empty", L"base64", base64},
        {"57", L"base64", base64 + gc76 + "\r\n"},
        {"58", L"base64", base64 + gc76 + "\r\nYQ==\r\n"},
        {"57", L"", binary + std::string(57, 'a') + "\r\n"},
        // Only the exact lower-case name selects Base64.
        {"57", L"Base64", binary + std::string(57, 'a') + "\r\n"},
    };
    for (const Case_t& c : cases)
        EXPECT_EQ(Body({file(c.file, c.encoding)}), gcFileHead + c.content + "--B--\r\n")
            << c.file << " " << glo::Utf8(c.encoding);
}

TEST(MultipartFormPost, WritesBytesWithLineFeedsAndOnlyTheFirstContentSource)
{
    Field_t bytes;
    bytes.mName = L"d";
    bytes.mTransferEncoding = L"base64";
    bytes.mData.Value(std::vector<std::uint8_t>(58, 'a'));
    EXPECT_EQ(Body({bytes}), "--B\r\nContent-Disposition: form-data; name=\"d\"\r\n"
                             "Content-Transfer-Encoding: base64\r\n\r\n" +
                                 gc76 + "\nYQ==\r\n--B--\r\n");

    Field_t all(L"t", L"text");
    all.mData.Value(std::vector<std::uint8_t>{1, 2});
    all.mFilePath.Value(L"/nonexistent");
    EXPECT_EQ(Body({all}),
              "--B\r\nContent-Disposition: form-data; name=\"t\"\r\n\r\ntext\r\n--B--\r\n");
}

TEST(MultipartFormPost, SendsFileNamesAsEncodedWords)
{
    Field_t field(L"f", L"", L"résumé.txt", L"text/plain", L"binary");
    field.mFilePath.MakeUnknown();
    EXPECT_EQ(Body({field}), "--B\r\nContent-Disposition: form-data; name=\"f\"; "
                             "filename=\"=?UTF-8?B?csOpc3Vtw6kudHh0?=\"\r\n"
                             "Content-Type: text/plain\r\n--B--\r\n");
}

TEST(MultipartFormPost, RefusesMissingFilesAndHeaderInjection)
{
    const tst::ScratchFolder_t folder;
    net::MultipartFormPost_t form;
    form.mFields = {Field_t(L"ok", L"1"),
                    Field_t(L"f", folder.W("missing"), L"m", L"text/plain", L"binary")};
    bin::stringstream output;
    EXPECT_THROW(form.WriteBodyData(L"B", output), glo::FileError_t);
    EXPECT_TRUE(output.str().empty());

    for (const wchar_t* name : {L"a\"b", L"a\r\nX-Injected: 1", L"a\nb"})
        EXPECT_THROW(Body({Field_t(name, L"v")}), net::Exception_t);
    Field_t typed(L"f", L"", L"", L"text/plain\r\nX: 1", L"");
    typed.mFilePath.MakeUnknown();
    EXPECT_THROW(Body({typed}), net::Exception_t);
}

TEST(MultipartFormPost, Base64EncodeEndsEveryLineWithCrLf)
{
    const auto encode = [](const std::string& text)
    {
        bin::stringstream input(std::vector<unsigned char>(text.begin(), text.end()));
        bin::stringstream output;
        net::Base64Encode(input, output);
        return output.str();
    };
    EXPECT_EQ(encode(""), "");
    EXPECT_EQ(encode("a"), "YQ==\r\n");
    EXPECT_EQ(encode("ab"), "YWI=\r\n");
    EXPECT_EQ(encode(std::string(57, 'a')), gc76 + "\r\n");
    EXPECT_EQ(encode(std::string(114, 'a')), gc76 + "\r\n" + gc76 + "\r\n");
}

TEST(MultipartFormPost, FieldsTravelOnAStack)
{
    Field_t full(L"file1", L"/p/f.bin", L"f.bin", L"application/octet-stream", L"base64");
    full.mText.Value(L"t");
    full.mData.Value(std::vector<std::uint8_t>{1, 2, 3});
    const std::vector<Field_t> fields = {full, Field_t(L"output", L"html")};
    thr::Stack_t stack;
    stack << fields;
    std::vector<Field_t> popped;
    stack >> popped;
    EXPECT_TRUE(stack.Empty());
    ASSERT_EQ(popped.size(), 2U);
    EXPECT_EQ(popped[0].mName, L"file1");
    EXPECT_EQ(popped[0].mContentType.Value(), L"application/octet-stream");
    EXPECT_EQ(popped[0].mTransferEncoding, L"base64");
    EXPECT_EQ(popped[0].mFileName, L"f.bin");
    EXPECT_EQ(popped[0].mText.Value(), L"t");
    EXPECT_EQ(popped[0].mData.Value(), (std::vector<std::uint8_t>{1, 2, 3}));
    EXPECT_EQ(popped[0].mFilePath.Value(), L"/p/f.bin");
    EXPECT_EQ(popped[1].mText.Value(), L"html");
    EXPECT_FALSE(popped[1].mContentType.IsKnown());
    EXPECT_FALSE(popped[1].mFilePath.IsKnown());
}
} // namespace
