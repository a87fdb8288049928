/*
 * Checks the exception classes: their stored fields, the text from what(), and the log and call
 * stack hooks. The fixture installs both hooks around each of its tests, and the log hook collects
 * reasons in gLogged, so a test can tell which constructions were logged. Fallback texts are
 * covered for exceptions whose reason is empty or cannot be encoded.
 */
#include "GLO/glo_Exception.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace
{
// Shared by the tests that use the fixture; SetUp empties it so that each one starts from nothing.
std::vector<std::wstring> gLogged;

void RecordLog(const glo::Exception_t& exception)
{
    gLogged.push_back(exception.Reason());
}

std::wstring Stack()
{
    return L"frame 1";
}

// Installs the hooks for the test and takes them away after it.
class ExceptionTest : public testing::Test
{
protected:
    void SetUp() override
    {
        gLogged.clear();
        glo::SetExceptionLogHook(RecordLog);
        glo::SetCallStackHook(Stack);
    }
    // Removed again so that exceptions built outside these tests do not reach gLogged.
    void TearDown() override
    {
        glo::SetExceptionLogHook(nullptr);
        glo::SetCallStackHook(nullptr);
    }
};
} // namespace

TEST_F(ExceptionTest, KeepsItsFieldsAndGivesTheReasonInCodePage1252)
{
    // The last argument asks for a call stack, and with false it stays empty although a hook is
    // set. Code page 1252 has the accented letter as 0xE9 but lacks U+65E5, which becomes "?".
    const glo::Exception_t e("a.cpp", 12, std::wstring(L"caf\u00e9 \u65e5"), "sub", false);
    EXPECT_EQ(e.File(), "a.cpp");
    EXPECT_EQ(e.Line(), 12);
    EXPECT_EQ(e.SubId(), "sub");
    EXPECT_TRUE(e.CallStack().empty());
    EXPECT_STREQ(e.what(), "caf\xe9 ?");

    // The other direction: byte 0x80 is the euro sign in code page 1252.
    const glo::Exception_t narrow("b.cpp", 65535, std::string("\x80 5"), "", true);
    EXPECT_EQ(narrow.Reason(), L"\u20ac 5");
    EXPECT_EQ(narrow.Line(), 65535);
    EXPECT_EQ(narrow.CallStack(), L"frame 1");
}

TEST_F(ExceptionTest, EachExceptionKeepsItsOwnWhatText)
{
    const glo::Exception_t first("a.cpp", 1, std::wstring(L"first"), "", false);
    const glo::Exception_t second("a.cpp", 2, std::wstring(L"second"), "", false);
    // The pointer is taken before the second what() call, so a buffer shared between exceptions
    // would show up as "second".
    const char* firstText = first.what();
    EXPECT_STREQ(second.what(), "second");
    EXPECT_STREQ(firstText, "first");
}

TEST_F(ExceptionTest, ReasonCanBeReplacedAndExtended)
{
    glo::Exception_t e("a.cpp", 1, std::wstring(L"disk"), "", false);
    e.AppendToWhat(L" full");
    EXPECT_STREQ(e.what(), "disk full");
    // what() has already been called, so its text must be renewed after a change of reason.
    e.Reason(L"other");
    EXPECT_STREQ(e.what(), "other");
}

TEST_F(ExceptionTest, EveryBuiltExceptionLeavesOneLogLineButCopiesDoNot)
{
    const glo::Exception_t e("a.cpp", 1, std::wstring(L"one"), "", false);
    const glo::Exception_t copy(e);
    // A default-built exception leaves no log line, and neither does the copy above.
    const glo::Exception_t received;
    EXPECT_EQ(gLogged, std::vector<std::wstring>{L"one"});
    EXPECT_EQ(copy.Reason(), L"one");
    EXPECT_STREQ(received.what(), "Unknown error");
}

TEST_F(ExceptionTest, ACopiedOutOfRangeIsBuiltAnewWithoutItsCallStack)
{
    glo::OutOfRange_t e("a.cpp", 3, L"index");
    e.AppendToWhat(L" 9");
    const glo::OutOfRange_t copy(e);
    // Unlike the base class, the copy logs again, with the reason as it stands at that moment. The
    // append alone logs nothing.
    EXPECT_EQ(gLogged, (std::vector<std::wstring>{L"index", L"index 9"}));
    EXPECT_EQ(copy.File(), "a.cpp");
    EXPECT_EQ(copy.Line(), 3);
}

TEST_F(ExceptionTest, EveryExceptionSaysWhatFailed)
{
    const glo::InvalidInput_t invalid(L"bad name", "a.cpp", 4);
    EXPECT_EQ(invalid.Message(), L"bad name");
    const glo::FileError_t file("a.cpp", 5, L"/tmp/x");
    EXPECT_EQ(file.FileName(), L"/tmp/x");
    const glo::FileError_t removal("a.cpp", 5, L"/tmp/y", L"Permission denied");
    EXPECT_EQ(removal.FileName(), L"/tmp/y");

    const struct
    {
        // A reference avoids slicing the derived objects. Those built inside the braces live as
        // long as the array, because brace initialisation of an aggregate extends their lifetime.
        const glo::Exception_t& exception;
        const char* what;
    } cases[] = {
        {invalid, "bad name"},
        {glo::InvalidInput_t(L"", "a.cpp", 4), "Invalid input"},
        {file, "File operation failed: /tmp/x"},
        {removal, "Permission denied: /tmp/y"},
        {glo::LocaleDoesNotExist_t("a.cpp", 6, "xx_\xe9"), "xx_\xe9"},
        {glo::CommunicationsError_t("a.cpp", 7, L"link"), "link"},
        {glo::BadNumberFormat_t(L"1,2.3", "a.cpp", 8), "1,2.3"},
        {glo::Timeout_t("a.cpp", 9), "The exchange timed out"},
        {glo::Terminate_t("a.cpp", 10), "The operation was cancelled"},
        {glo::WindowDoesNotExist_t("a.cpp", 11), "The window no longer exists"},
        {glo::DefunctSingleton_t("a.cpp", 12), "A process-wide object was used after its end"},
        {glo::Exception_t("a.cpp", 13, std::wstring(), "", false), "Error at a.cpp, line 13"},
        {glo::Exception_t("a.cpp", 14, std::wstring(1, static_cast<wchar_t>(0x110000)), "", false),
         "Error at a.cpp, line 14"},
    };
    for (const auto& c : cases)
    {
        EXPECT_STREQ(c.exception.what(), c.what);
        EXPECT_TRUE(c.exception.SubId().empty()) << c.what;
    }
    // The log line shows the reason too.
    EXPECT_EQ(gLogged.front(), L"bad name");
}

TEST_F(ExceptionTest, TwoThreadsReadTheSameWhatText)
{
    // what() is not called before the threads start, so the first calls on this object may
    // coincide.
    const glo::Terminate_t cancelled("a.cpp", 1);
    const std::string expected = "The operation was cancelled";
    std::atomic<int> wrong{0};
    const auto read = [&]
    {
        for (int i = 0; i < 10000; ++i)
            if (cancelled.what() != expected)
                ++wrong;
    };
    std::thread other(read);
    read();
    // The join must precede the check, or the other thread might still be counting.
    other.join();
    EXPECT_EQ(wrong.load(), 0);
}

TEST(ErrString, WritesTheCodeAsASigned32BitNumber)
{
    // From 0x80000000 on the value turns negative by subtracting 2^32: 4294967295 - 4294967296 =
    // -1.
    EXPECT_EQ(glo::Exception_t::ErrString(0), "0");
    EXPECT_EQ(glo::Exception_t::ErrString(2147483647ul), "2147483647");
    EXPECT_EQ(glo::Exception_t::ErrString(0x80000000ul), "-2147483648");
    EXPECT_EQ(glo::Exception_t::ErrString(0xFFFFFFFFul), "-1");
}
