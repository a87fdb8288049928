#include "GLO/glo_Exception.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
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
    void TearDown() override
    {
        glo::SetExceptionLogHook(nullptr);
        glo::SetCallStackHook(nullptr);
    }
};
} // namespace

TEST_F(ExceptionTest, KeepsItsFieldsAndGivesTheReasonInCodePage1252)
{
    const glo::Exception_t e("a.cpp", 12, std::wstring(L"caf\u00e9 \u65e5"), "sub", false);
    EXPECT_EQ(e.File(), "a.cpp");
    EXPECT_EQ(e.Line(), 12);
    EXPECT_EQ(e.SubId(), "sub");
    EXPECT_TRUE(e.CallStack().empty());
    EXPECT_STREQ(e.what(), "caf\xe9 ?");

    const glo::Exception_t narrow("b.cpp", 65535, std::string("\x80 5"), "", true);
    EXPECT_EQ(narrow.Reason(), L"\u20ac 5");
    EXPECT_EQ(narrow.Line(), 65535);
    EXPECT_EQ(narrow.CallStack(), L"frame 1");
}

TEST_F(ExceptionTest, EachExceptionKeepsItsOwnWhatText)
{
    const glo::Exception_t first("a.cpp", 1, std::wstring(L"first"), "", false);
    const glo::Exception_t second("a.cpp", 2, std::wstring(L"second"), "", false);
    const char* firstText = first.what();
    EXPECT_STREQ(second.what(), "second");
    EXPECT_STREQ(firstText, "first");
}

TEST_F(ExceptionTest, ReasonCanBeReplacedAndExtended)
{
    glo::Exception_t e("a.cpp", 1, std::wstring(L"disk"), "", false);
    e.AppendToWhat(L" full");
    EXPECT_STREQ(e.what(), "disk full");
    e.Reason(L"other");
    EXPECT_STREQ(e.what(), "other");
}

TEST_F(ExceptionTest, EveryBuiltExceptionLeavesOneLogLineButCopiesDoNot)
{
    const glo::Exception_t e("a.cpp", 1, std::wstring(L"one"), "", false);
    const glo::Exception_t copy(e);
    const glo::Exception_t received;
    EXPECT_EQ(gLogged, std::vector<std::wstring>{L"one"});
    EXPECT_EQ(copy.Reason(), L"one");
    EXPECT_STREQ(received.what(), "");
}

TEST_F(ExceptionTest, ACopiedOutOfRangeIsBuiltAnewWithoutItsCallStack)
{
    glo::OutOfRange_t e("a.cpp", 3, L"index");
    e.AppendToWhat(L" 9");
    const glo::OutOfRange_t copy(e);
    EXPECT_EQ(gLogged, (std::vector<std::wstring>{L"index", L"index 9"}));
    EXPECT_EQ(copy.File(), "a.cpp");
    EXPECT_EQ(copy.Line(), 3);
}

TEST_F(ExceptionTest, SubclassesPassTheirReasonOrKeepItEmpty)
{
    const glo::InvalidInput_t invalid(L"bad name", "a.cpp", 4);
    EXPECT_EQ(invalid.Message(), L"bad name");
    EXPECT_STREQ(invalid.what(), "");

    const glo::FileError_t file("a.cpp", 5, L"/tmp/x");
    EXPECT_EQ(file.FileName(), L"/tmp/x");
    EXPECT_TRUE(file.Reason().empty());

    EXPECT_EQ(glo::LocaleDoesNotExist_t("a.cpp", 6, "xx_\xe9").Reason(), L"xx_\u00e9");
    EXPECT_EQ(glo::CommunicationsError_t("a.cpp", 7, L"link").Reason(), L"link");
    EXPECT_EQ(glo::BadNumberFormat_t(L"1,2.3", "a.cpp", 8).Reason(), L"1,2.3");

    const std::unique_ptr<glo::CommunicationsError_t> timeout =
        std::make_unique<glo::Timeout_t>("a.cpp", 9);
    EXPECT_TRUE(timeout->Reason().empty());
    EXPECT_EQ(timeout->Line(), 9);

    const std::unique_ptr<glo::Exception_t> quiet[] = {
        std::make_unique<glo::Terminate_t>("a.cpp", 10),
        std::make_unique<glo::WindowDoesNotExist_t>("a.cpp", 11),
        std::make_unique<glo::DefunctSingleton_t>("a.cpp", 12),
    };
    for (const auto& e : quiet)
    {
        EXPECT_TRUE(e->Reason().empty());
        EXPECT_TRUE(e->SubId().empty());
    }
}

TEST_F(ExceptionTest, ExceptionsAreCaughtThroughTheirBases)
{
    EXPECT_THROW(throw glo::Timeout_t("a.cpp", 1), glo::CommunicationsError_t);
    EXPECT_THROW(throw glo::Terminate_t("a.cpp", 1), std::exception);
    EXPECT_THROW(throw glo::ExitThread_t(), glo::ExitThread_t);
}

TEST(ErrString, WritesTheCodeAsASigned32BitNumber)
{
    EXPECT_EQ(glo::Exception_t::ErrString(0), "0");
    EXPECT_EQ(glo::Exception_t::ErrString(2147483647ul), "2147483647");
    EXPECT_EQ(glo::Exception_t::ErrString(0x80000000ul), "-2147483648");
    EXPECT_EQ(glo::Exception_t::ErrString(0xFFFFFFFFul), "-1");
}
