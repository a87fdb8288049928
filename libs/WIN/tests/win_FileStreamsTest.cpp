/*
 * Writes a line to a file with a non-ASCII wide path, reads it back, and checks failed opens.
 */
#include "WIN/win_FileStreams.h"

#include "WIN/tests/win_TestTree.h"

#include <gtest/gtest.h>

namespace
{
TEST(FileStreams, OpenWidePathsAndReportAFailedOpenInTheirState)
{
    win::test::ScratchFolder_t scratch;
    const std::wstring path = scratch.W() + L"Zürich 東京.txt";
    *win::CreateOutputFileStream(path) << "line";
    std::string line;
    std::getline(*win::CreateInputFileStream(path), line);
    EXPECT_EQ("line", line);

    // A failed open still yields a stream to ask for its state.
    EXPECT_TRUE(win::CreateInputFileStream(scratch.W("missing"))->fail());
    EXPECT_TRUE(win::CreateOutputFileStream(scratch.W("missing/file"))->fail());
}
} // namespace
