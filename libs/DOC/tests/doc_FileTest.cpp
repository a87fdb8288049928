#include "DOC/doc_DocumentFile.h"
#include "DOC/doc_Exception.h"
#include "DOC/doc_Input.h"
#include "DOC/doc_Output.h"
#include "TST/tst_ScratchFolder.h"
#include "WIN/win_FsPath.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

namespace
{
class DocumentFile : public testing::Test
{
protected:
    std::wstring Path(const std::string& name) const { return win::WidePath(mFolder / name); }
    std::wstring Folder() const { return win::WidePath(mFolder) + L"/"; }

    tst::ScratchFolder_t mScratch;
    std::filesystem::path mFolder = mScratch.Path();
};

const doc::Info_t gcHeader(doc::DocumentType("VtRc"),
                           doc::ApplicationDataVersion_t(doc::Version_t(182)),
                           doc::AppBuildInfo_t(doc::Version_t(1213), L"u", L"d", L"t"),
                           doc::AppName_t(L"N"), doc::Version_t(102));
} // namespace

TEST_F(DocumentFile, IsWrittenAndReadThroughItsPath)
{
    {
        doc::Output_t output(gcHeader, Path("a.db"));
        EXPECT_EQ(output.Folder(), Folder());
        output.Stream() << std::uint32_t{77};
    }
    doc::Input_t input(Path("a.db"));
    EXPECT_EQ(input.Folder(), Folder());
    EXPECT_EQ(input.Info().DocumentType(), doc::DocumentType("VtRc"));
    EXPECT_EQ(input.Info().Build().Time(), L"t");
    std::uint32_t value = 0;
    input.Stream() >> value;
    EXPECT_EQ(value, 77u);
    EXPECT_EQ(input.Stream().rdstate(), bin::ios::gcEnd);
}

TEST_F(DocumentFile, AMissingOrEmptyFileLeavesTheInitialHeader)
{
    std::ofstream(mFolder / "empty");
    for (const char* name : {"missing", "empty"})
    {
        doc::Input_t input(Path(name));
        EXPECT_TRUE(input.Stream().fail()) << name;
        EXPECT_EQ(input.Info().DocumentType(), 0u);
        EXPECT_FALSE(input.Info().AppName().IsKnown());
    }
}

TEST_F(DocumentFile, IsReadWholeOnlyFromARegularFileWithinTheBound)
{
    std::ofstream(mFolder / "doc", std::ios::binary) << "abcd";
    std::filesystem::create_symlink(mFolder / "doc", mFolder / "link");
    ASSERT_EQ(::mkfifo((mFolder / "pipe").c_str(), 0600), 0);
    EXPECT_EQ(doc::ReadDocumentFile(Path("doc")), (std::vector<unsigned char>{'a', 'b', 'c', 'd'}));
    EXPECT_EQ(doc::ReadDocumentFile(Path("doc"), 4).size(), 4u);
    struct Case_t
    {
        const char* name;
        std::uint64_t bound;
        const wchar_t* reason;
    };
    const Case_t cases[] = {{"link", doc::gcMaxDocumentFileBytes, L"It is no regular file."},
                            {"pipe", doc::gcMaxDocumentFileBytes, L"It is no regular file."},
                            {"doc", 3, L"It is larger than 3 bytes."},
                            {"missing", doc::gcMaxDocumentFileBytes, L"No such file or directory"}};
    for (const Case_t& c : cases)
    {
        try
        {
            doc::ReadDocumentFile(Path(c.name), c.bound);
            ADD_FAILURE() << c.name;
        }
        catch (const doc::FileNotRead_t& e)
        {
            EXPECT_EQ(e.Reason(), c.reason) << c.name;
            EXPECT_EQ(e.Path(), Path(c.name));
        }
    }
}
