#include "BIN/bin_record.h"
#include "DOC/doc_Exception.h"
#include "DOC/doc_Input.h"
#include "DOC/doc_Output.h"

#include <gtest/gtest.h>

#include <vector>

using Bytes_t = std::vector<unsigned char>;

namespace
{
doc::Info_t InfoHeader(std::uint16_t headerVersion)
{
    return doc::Info_t(doc::DocumentType("VtRc"),
                       doc::ApplicationDataVersion_t(doc::Version_t(182)),
                       doc::AppBuildInfo_t(doc::Version_t(1213), L"u", L"d", L"t"),
                       doc::AppName_t(L"N"), doc::Version_t(headerVersion));
}

void ExpectSameHeader(const doc::Info_t& a, const doc::Info_t& b)
{
    EXPECT_EQ(a.DocumentType(), b.DocumentType());
    EXPECT_EQ(a.DataVersion(), b.DataVersion());
    EXPECT_EQ(a.Build(), b.Build());
    EXPECT_TRUE(a.AppName().Equal(b.AppName()));
    EXPECT_EQ(a.HeaderVersion(), b.HeaderVersion());
}

const Bytes_t gcHeader102{0x56, 0x74, 0x52, 0x63, 0x66, 0x00, 0x02, 0x00, 0x00, 0x00,
                          0x44, 0xB6, 0x00, 0x08, 0x00, 0x00, 0x00, 0x41, 0xBD, 0x04,
                          0x75, 0x00, 0x64, 0x00, 0x74, 0x00, 0x4E, 0x00};
} // namespace

TEST(DocumentHeader, IsWrittenByteForByteAndReadBack)
{
    bin::stringstream file;
    doc::Output_t output(InfoHeader(102), file);
    EXPECT_EQ(file.Buffer(), gcHeader102);

    doc::Input_t input(file);
    EXPECT_EQ(file.rdstate(), bin::ios::gcEnd);
    ExpectSameHeader(input.Info(), InfoHeader(102));
}

TEST(DocumentHeader, Version100HasNoName)
{
    bin::stringstream file;
    file << InfoHeader(100);
    Bytes_t expected(gcHeader102.begin(), gcHeader102.end() - 2);
    expected[4] = 100;
    EXPECT_EQ(file.Buffer(), expected);

    doc::Input_t input(file);
    EXPECT_FALSE(input.Info().AppName().IsKnown());
    EXPECT_EQ(input.Info().HeaderVersion().Value(), 100);
}

TEST(DocumentHeader, EveryTruncationLeavesTheInitialHeaderAndAFailedStream)
{
    for (std::size_t size = 0; size < gcHeader102.size(); ++size)
    {
        bin::stringstream file(Bytes_t(gcHeader102.begin(), gcHeader102.begin() + size));
        doc::Input_t input(file);
        EXPECT_TRUE(file.fail()) << size;
        EXPECT_EQ(input.Info().DocumentType(), 0u) << size;
        EXPECT_EQ(input.Info().HeaderVersion().Value(), doc::Info_t::gcHeaderVersion) << size;
    }
}

TEST(DocumentHeader, AWrongRecordTypeThrowsWithTheTypeInTheReason)
{
    struct Case_t
    {
        std::size_t offset;
        unsigned char type;
        std::wstring shown;
    };
    const Case_t cases[] = {
        {10, 0x07, L"Encountered Type: Control Character hex value = 7\nExpected Type: D\n"},
        {10, 0x45, L"Encountered Type: E\nExpected Type: D\n"},
        {17, 0x80, L"Encountered Type: Control Character hex value = ffffff80\nExpected Type: A\n"},
    };
    for (const Case_t& c : cases)
    {
        Bytes_t bytes = gcHeader102;
        bytes[c.offset] = c.type;
        bin::stringstream file(bytes);
        try
        {
            doc::Input_t input(file);
            ADD_FAILURE() << "no exception for type " << int(c.type);
        }
        catch (const doc::InvalidRecordTypeException_t& e)
        {
            EXPECT_NE(e.Reason().find(c.shown), std::wstring::npos) << int(c.type);
            EXPECT_EQ(e.Reason().find(L"Encountered an invalid record type. \n"), 0u)
                << int(c.type);
        }
    }
}

TEST(DocumentHeader, ARecordBodyTooShortForItsFieldsMakesTheStreamBad)
{
    bin::stringstream file;
    file << doc::DocumentType("VtRc") << std::uint16_t{102};
    bin::record_t dataVersion('D');
    dataVersion << std::uint8_t{1};
    file << dataVersion;
    doc::Input_t input(file);
    EXPECT_TRUE(file.bad());
    EXPECT_EQ(input.Info().DocumentType(), 0u);
}

TEST(DocumentHeader, VersionsAndTheirReasonsShowTwoDecimals)
{
    EXPECT_EQ(doc::Version_t(5).String(), L"0.05");
    EXPECT_EQ(doc::Version_t(1000).String(), L"10.00");
    const doc::InvalidVersionException_t e(__FILE__, __LINE__, 183, 182, L"Too new.");
    EXPECT_EQ(e.Reason(), L"Encountered an incompatible version.\nReceived Version: 1.83\nExpected "
                          L"Version: 1.82\nToo new.");
}

TEST(DocumentHeaderDeathTest, ANamedHeaderVersionNeedsAName)
{
    const doc::Info_t unnamed(1, {}, {}, glo::Optional_t<doc::AppName_t>(), doc::Version_t(101));
    bin::stringstream file;
    EXPECT_DEATH(file << unnamed, "");
}
