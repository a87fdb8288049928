/*
 * Values of the property list types are written out, read back and compared, and hand-written
 * documents are read to fix what the reader accepts. WritePropertyList is checked twice over:
 * libxml2 must find its output well formed, and ReadPropertyList must return an equal value. The
 * remaining tests feed the reader literal text, covering marked base64, line breaks, prologs and
 * references. Damaged input has to end in PropertyListError_t.
 */
#include "WIN/win_PropertyList.h"

#include <gtest/gtest.h>

#include <libxml/parser.h>

#include <string>

namespace
{
using namespace win;

// Whether an independent XML parser reads the document without an error.
bool IsWellFormedXml(const std::string& document)
{
    // The options keep the parser off the network and stop it printing errors, so a bad document
    // shows up as a null result alone.
    xmlDocPtr parsed =
        xmlReadMemory(document.data(), static_cast<int>(document.size()), "plist.xml", nullptr,
                      XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    // xmlFreeDoc accepts null, so a failed parse needs no branch. The pointer is not followed
    // after this, just compared with null.
    xmlFreeDoc(parsed);
    return parsed != nullptr;
}

TEST(PropertyList, EveryKindOfValueSurvivesARoundTrip)
{
    PlistDict_t inner;
    inner[L"text"] = std::wstring(L"a<b>&c\t\n\r caf\u00e9 \U0001F600 \U00010348");
    // The NUL is built by count because a wide literal converted to std::wstring would end at it.
    // XML 1.0 has no way to hold NUL, U+0001 or U+FFFE, not even as a reference, so the key and
    // the text both need another encoding.
    inner[L"control \x01"] = std::wstring(1, L'\0') + L"\x01\x0b\x1f\r\uFFFE\uFFFF <&>";
    inner[L"empty text"] = std::wstring();
    inner[L"data"] = PlistData_t{0x00, 0xFF, 0x10, 0x7F, 0x80};
    inner[L"empty data"] = PlistData_t();
    // This is -(2^53 + 1), which a double cannot hold; an integer that passed through floating
    // point on the way would come back as a different number.
    inner[L"integer"] = std::int64_t(-9007199254740993LL);
    inner[L"real"] = 0.1;
    inner[L"yes"] = true;
    inner[L"no"] = false;
    inner[L"date"] = PlistDate_t{L"2026-12-16T21:00:00Z"};
    inner[L"control date"] = PlistDate_t{L"\x7f\x08"};
    inner[L"array"] =
        PlistArray_t{std::wstring(L"x"), std::int64_t(7), PlistArray_t(), PlistDict_t()};
    inner[L""] = PlistDict_t();
    PlistDict_t root;
    root[L"RegistryRoot"] = inner;
    root[L"\U0001F600 key & <more>"] = std::wstring(L"v");

    const PlistValue_t value(root);
    const std::string written = WritePropertyList(value);
    EXPECT_TRUE(IsWellFormedXml(written)) << written;
    EXPECT_EQ(value, ReadPropertyList(written));
}

TEST(PropertyList, TextsXmlCannotHoldAreWrittenAsMarkedBase64)
{
    const std::string written = WritePropertyList(PlistDict_t{{L"k\x01", std::wstring(L"\x02")}});
    // The base64 is of the UTF-8 bytes: "k\x01" is 6B 01, which gives "awE=", and the single byte
    // 02 gives "Ag==".
    EXPECT_NE(written.find("<key encoding=\"base64\">awE=</key>"), std::string::npos) << written;
    EXPECT_NE(written.find("<string encoding=\"base64\">Ag==</string>"), std::string::npos);
    const PlistValue_t read = ReadPropertyList(
        "<plist><array><string encoding=\"base64\">YQ==</string><string>YQ==</string>"
        "<string encoding='other'>YQ==</string></array></plist>");
    // "YQ==" decodes to "a". Without the mark, or with another encoding name, the same characters
    // are plain text and stay as they are.
    EXPECT_EQ(read, PlistValue_t(PlistArray_t{std::wstring(L"a"), std::wstring(L"YQ=="),
                                              std::wstring(L"YQ==")}));
    // The mark in each form XML gives the same attribute; with another attribute it is none.
    const PlistValue_t forms = ReadPropertyList(
        "<plist><array><string encoding='base64'>YQ==</string>"
        "<string\tencoding = \"base64\" >Yg==</string><string encoding=\"base&#54;4\">ZA==</string>"
        "<string encoding=\"base64\" lang=\"en\">Yw==</string></array></plist>");
    // The reference &#54; is the digit 6, so the third mark also says base64 and "ZA==" becomes
    // "d". The fourth string has a second attribute, so its "Yw==" is kept as text.
    EXPECT_EQ(forms, PlistValue_t(PlistArray_t{std::wstring(L"a"), std::wstring(L"b"),
                                               std::wstring(L"d"), std::wstring(L"Yw==")}));
}

TEST(PropertyList, ReadsDocumentsWithTheirUsualProlog)
{
    const std::string document =
        "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//x//DTD PLIST 1.0//EN\" \"http://x/y.dtd\">\n"
        "<!-- a comment -->\n<plist version=\"1.0\"><dict>"
        "<key>n</key><integer>+42</integer><key>s</key><string/>"
        "<key>e</key><string>&#x1F600;&#65;&quot;&apos;</string>"
        "<key>d</key><data>\n  AAEC\n  Aw==\n</data></dict></plist>\n";
    const PlistValue_t value = ReadPropertyList(document);
    const PlistDict_t* dict = value.As<PlistDict_t>();
    ASSERT_NE(nullptr, dict);
    // A leading plus sign is allowed in an integer.
    EXPECT_EQ(42, *dict->at(L"n").As<std::int64_t>());
    EXPECT_EQ(L"", *dict->at(L"s").As<std::wstring>());
    EXPECT_EQ(L"\U0001F600A\"'", *dict->at(L"e").As<std::wstring>());
    // White space inside the data is skipped: "AAEC" gives 0, 1, 2 and "Aw==" gives 3.
    EXPECT_EQ((PlistData_t{0, 1, 2, 3}), *dict->at(L"d").As<PlistData_t>());
}

TEST(PropertyList, ReadsLineBreaksAsXmlDoes)
{
    // A file edited with other line ends: "\r\n" and a lone "\r" are a line feed in every
    // text, a carriage return only where a reference gives it.
    const PlistValue_t value = ReadPropertyList(
        "<plist><dict>\r\n<key>k\r\n</key><string>a\r\nb\rc\r\r\nd&#xD;&#13;\n</string>"
        "<key>d</key><date>2026\r</date></dict></plist>");
    // Traced through the string: "\r\n" and the lone "\r" after b become one line feed each, and
    // "\r\r\n" after c becomes two. The references &#xD; and &#13; stay carriage returns. Keys and
    // dates follow the same rule as strings.
    EXPECT_EQ(value, PlistValue_t(PlistDict_t{{L"k\n", std::wstring(L"a\nb\nc\n\nd\r\r\n")},
                                              {L"d", PlistDate_t{L"2026\n"}}}));
    EXPECT_TRUE(IsWellFormedXml(WritePropertyList(value)));
}

TEST(PropertyList, DamagedDocumentsThrowAndNeverCrash)
{
    const std::string deep = "<plist>" + std::string(300 * 7, ' ');
    std::string nested = "<plist>";
    // The 300 arrays are opened and not closed, so the reader meets deep nesting and a missing end
    // in one document.
    for (int i = 0; i < 300; ++i)
        nested += "<array>";
    // Some cases differ in ways that are easy to miss. C3 is a cut-off UTF-8 sequence, ED A0 80 an
    // encoded surrogate and C0 AF an overlong slash; "wK8=" is valid base64 for those same bytes
    // C0 AF, so decoded text must be checked as UTF-8 too. 0x110000 lies one past the last code
    // point, and the twenty nines exceed 64 bits.
    const std::string cases[] = {
        "",
        "<plist>",
        "<plist><dict><key>a</key></dict></plist>",
        "<plist><dict><key>a</key><string>x</dict></plist>",
        "<plist><string>\xC3</string></plist>",
        "<plist><string>\xED\xA0\x80</string></plist>",
        "<plist><string>\xC0\xAF</string></plist>",
        "<plist><string>&bogus;</string></plist>",
        "<plist><string>&#xD800;</string></plist>",
        "<plist><string>&#x110000;</string></plist>",
        "<plist><string>&#;</string></plist>",
        "<!DOCTYPE plist [<!ENTITY x \"y\">]><plist><string>&x;</string></plist>",
        "<plist><integer>12a</integer></plist>",
        "<plist><integer>99999999999999999999</integer></plist>",
        "<plist><integer></integer></plist>",
        "<plist><real>x</real></plist>",
        "<plist><data>AA!A</data></plist>",
        "<plist><string encoding=\"base64\">YQ!=</string></plist>",
        "<plist><string encoding=\"base64\">wK8=</string></plist>",
        "<plist><unknown/></plist>",
        "<dict></dict>",
        "<plist><true/></plist><plist/>",
        "<plist><string>a<b/></string></plist>",
        "<plist><dict><string>a</string></dict></plist>",
        "<!-- unterminated",
        nested,
        deep,
    };
    for (const std::string& document : cases)
        EXPECT_THROW(ReadPropertyList(document), PropertyListError_t) << document.substr(0, 80);
}
} // namespace
