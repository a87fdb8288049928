#include "BIN/bin_record.h"
#include "DOC/doc_Optional.h"

#include <gtest/gtest.h>

#include <vector>

using Bytes_t = std::vector<unsigned char>;

namespace
{
doc::Info_t Header(std::uint16_t headerVersion)
{
    return doc::Info_t(0x01020304, doc::ApplicationDataVersion_t(doc::Version_t(3)),
                       doc::AppBuildInfo_t(doc::Version_t(100), L"", L"", L""),
                       doc::AppName_t(L"K"), doc::Version_t(headerVersion));
}

// A value type with its own document form: a byte and a text.
struct Mark_t
{
    std::uint8_t symbol = 0;
    std::string name;

    void Write(doc::Output_t& out) const { out.Stream() << symbol << name; }
    void Read(doc::Input_t& in) { in.Stream() >> symbol >> name; }
};

// Writes one waypoint record of optional fields after the header.
Bytes_t Document(std::uint16_t headerVersion, const glo::Optional_t<std::int32_t>& depth,
                 const glo::Optional_t<Mark_t>& mark)
{
    bin::stringstream file;
    doc::Output_t output(Header(headerVersion), file);
    bin::record_t record('W');
    doc::Output_t fields(record, output.Info(), output.Folder());
    fields << depth << mark;
    output.Stream() << record;
    return file.Buffer();
}
} // namespace

TEST(Document, HeaderRecordsAndOptionalValuesRoundTripByteForByte)
{
    Mark_t mark;
    mark.symbol = 7;
    mark.name = "pin";
    const Bytes_t bytes = Document(102, glo::Optional_t<std::int32_t>(-2), mark);
    const Bytes_t body{0x01, 0xFE, 0xFF, 0xFF, 0xFF, 0x01, 0x07, 'p', 'i', 'n', 0x00};
    Bytes_t record{static_cast<unsigned char>(body.size()), 0, 0, 0, 'W'};
    record.insert(record.end(), body.begin(), body.end());
    ASSERT_GE(bytes.size(), record.size());
    EXPECT_EQ(Bytes_t(bytes.end() - record.size(), bytes.end()), record);

    bin::stringstream file(bytes);
    doc::Input_t input(file);
    bin::record_t read(0);
    input.Stream() >> read;
    ASSERT_FALSE(file.fail());
    doc::Input_t fields(read, input.Info(), input.Folder());
    glo::Optional_t<std::int32_t> depth;
    glo::Optional_t<Mark_t> readMark;
    fields >> depth >> readMark;
    EXPECT_FALSE(read.fail());
    EXPECT_TRUE(depth.Equal(-2));
    ASSERT_TRUE(readMark.IsKnown());
    EXPECT_EQ(readMark.Value().symbol, 7);
    EXPECT_EQ(readMark.Value().name, "pin");
}

TEST(Document, UnknownValuesCarryAPlaceholderBeforeHeaderVersion102)
{
    struct Case_t
    {
        std::uint16_t headerVersion;
        Bytes_t body;
    };
    const Case_t cases[] = {
        {100, {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},
        {101, {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},
        {102, {0x00, 0x00}},
    };
    for (const Case_t& c : cases)
    {
        SCOPED_TRACE(c.headerVersion);
        const Bytes_t bytes = Document(c.headerVersion, {}, {});
        EXPECT_EQ(Bytes_t(bytes.end() - c.body.size(), bytes.end()), c.body) << c.headerVersion;

        bin::stringstream file(bytes);
        doc::Input_t input(file);
        bin::record_t read(0);
        input.Stream() >> read;
        doc::Input_t fields(read, input.Info(), input.Folder());
        glo::Optional_t<std::int32_t> depth(5);
        glo::Optional_t<Mark_t> mark{Mark_t()};
        fields >> depth >> mark;
        EXPECT_EQ(read.rdstate(), bin::ios::gcEnd) << c.headerVersion;
        EXPECT_FALSE(depth.IsKnown());
        EXPECT_FALSE(mark.IsKnown());
    }
}

TEST(Document, AMissingPresenceByteLeavesTheValueAndACutValueIsReported)
{
    bin::stringstream empty;
    doc::Input_t context(empty, Header(102), L"");
    glo::Optional_t<std::int32_t> value(9);
    context >> value;
    EXPECT_TRUE(empty.fail());
    EXPECT_TRUE(value.Equal(9));

    bin::stringstream cut(Bytes_t{0x01, 0x05});
    doc::Input_t cutContext(cut, Header(102), L"");
    cutContext >> value;
    EXPECT_TRUE(cut.fail());
    EXPECT_TRUE(value.Equal(0));
}
