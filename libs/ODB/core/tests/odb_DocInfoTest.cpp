#include "ODB/core/odb_DocInfo.h"

#include "BIN/bin_stringstream.h"
#include "DOC/doc_Output.h"
#include "ODB/core/odb_DatabaseInfo.h"
#include "TST/tst_ScratchFolder.h"
#include "WIN/win_AppMetaData.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace odb
{
namespace
{
doc::Info_t Blank()
{
    return doc::Info_t(0, doc::ApplicationDataVersion_t(), doc::AppBuildInfo_t(),
                       glo::Optional_t<doc::AppName_t>(), doc::Version_t());
}

std::wstring AppNameOf(const doc::Info_t& info)
{
    return info.AppName().IsKnown() ? info.AppName().Value().Name() : L"(none)";
}

TEST(DocInfoTest, TheFourHeadersDifferOnlyInTheirVersions)
{
    struct Case_t
    {
        const doc::Info_t& info;
        std::uint16_t header;
        std::uint16_t data;
    };
    const Case_t cases[] = {{DocInfo(), 102, 109},
                            {DatabaseInfo(), 102, 182},
                            {PreviousInfo(), 102, 108},
                            {VtlInfo(), 100, 105}};
    for (const Case_t& c : cases)
    {
        SCOPED_TRACE(c.data);
        EXPECT_EQ(c.info.DocumentType(), doc::DocumentType("VtRc"));
        EXPECT_EQ(c.info.HeaderVersion().Value(), c.header);
        EXPECT_EQ(c.info.DataVersion().Version().Value(), c.data);
        EXPECT_EQ(c.info.Build(), DocInfo().Build());
        EXPECT_EQ(AppNameOf(c.info), AppNameOf(DocInfo()));
    }
    EXPECT_EQ(&DatabaseInfo(), &DatabaseInfo());
}

TEST(DocInfoTest, BuildRecordAndNameComeFromTheApplication)
{
    auto data = std::make_unique<win::AppMetaDataContainer_t>();
    data->mProductName = L"Kelvane Test";
    data->mVersion = win::Version_t(L"2.3.4.5");
    data->mBuildUserId = L"builder";
    data->mBuildDate = L"Dec 17 2026";
    data->mBuildTime = L"16:20:00";
    const win::AppMetaData_t app(std::move(data));

    const doc::Info_t info = DocInfoOf(app, 182, 102);
    EXPECT_EQ(info.Build(),
              doc::AppBuildInfo_t(doc::Version_t(203), L"builder", L"Dec 17 2026", L"16:20:00"));
    ASSERT_TRUE(info.AppName().IsKnown());
    EXPECT_EQ(info.AppName().Value().Name(), L"Kelvane Test");

    const win::AppMetaData_t& running = win::AppMetaData();
    const doc::AppBuildInfo_t& build = DatabaseInfo().Build();
    EXPECT_EQ(build.Version().Value(), running.Version().Major() * 100 + running.Version().Minor());
    EXPECT_EQ(build.UserId(), running.BuildUserId());
    EXPECT_EQ(AppNameOf(DatabaseInfo()), running.ProductName());
}

TEST(DocInfoTest, AWrittenDatabaseFileCarriesTheDatabaseHeader)
{
    bin::stringstream stream;
    {
        const doc::Output_t out(DatabaseInfo(), stream);
    }
    bin::stringstream back(stream.Buffer());
    doc::Info_t read = Blank();
    back >> read;
    ASSERT_FALSE(back.fail());
    EXPECT_EQ(read.DocumentType(), gcDocumentType);
    EXPECT_EQ(read.HeaderVersion().Value(), 102);
    EXPECT_EQ(read.DataVersion().Version().Value(), 182);
    EXPECT_EQ(read.Build(), DatabaseInfo().Build());
    EXPECT_EQ(AppNameOf(read), AppNameOf(DatabaseInfo()));
}

TEST(DocInfoTest, OnlyTheFirstFourBytesTellAVtlOrOdbFile)
{
    const tst::ScratchFolder_t folder;
    struct Case_t
    {
        const char* name;
        std::string bytes;
        bool expected;
    };
    const Case_t cases[] = {
        {"exact", "VtRc", true},  {"followed", std::string("VtRc\0\x01garbage", 12), true},
        {"three", "VtR", false},  {"empty", "", false},
        {"other", "VtRd", false}, {"lower", "vtrc", false}};
    for (const Case_t& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsVtlOrOdbFile(folder.Write(c.name, c.bytes)), c.expected);
    }
    EXPECT_FALSE(IsVtlOrOdbFile(folder.W("missing")));
    EXPECT_FALSE(IsVtlOrOdbFile(folder.W()));
}

TEST(DocInfoTest, DataVersionsMapToTheVersionsUsersSee)
{
    const auto app = [](std::uint16_t data) { return DocInfoOf(win::AppMetaData(), data, 102); };
    EXPECT_EQ(ExternalOdbVersion(app(107)), L"1");
    EXPECT_EQ(ExternalOdbVersion(PreviousInfo()), L"2");
    EXPECT_EQ(ExternalOdbVersion(DocInfo()), L"3");
    EXPECT_DEATH(ExternalOdbVersion(DatabaseInfo()), "");
    const doc::Info_t foreign(doc::DocumentType("ABCD"), DocInfo().DataVersion(), DocInfo().Build(),
                              DocInfo().AppName(), DocInfo().HeaderVersion());
    EXPECT_DEATH(ExternalOdbVersion(foreign), "");
}

TEST(DocInfoTest, VersionMessages)
{
    EXPECT_EQ(FutureVersionMessage(),
              L"The file cannot be read because it uses a subsequent file version.\nThis "
              L"program can read VTL files as well as ODB files version 3 and below.");
    EXPECT_EQ(PreviousVersionMessage(),
              L"You are attempting to save to a previous file format. Some data may be lost.");
    EXPECT_EQ(&PreviousVersionMessage(), &PreviousVersionMessage());
}
} // namespace
} // namespace odb
