// Don't-show-again messages: shown once, then remembered in the settings.

#include "AFX/afx_DontShowAgainMsgController.h"

#include "WIN/tests/win_TestTree.h"

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>

namespace
{
using namespace afx;

// Runs the window without a modal loop: notes it and hands it to the test's action.
class Runner_t : public DialogRunnerIntf_t
{
public:
    void Run(QDialog& dialog) override
    {
        ++runs;
        if (action)
            action(dialog);
    }

    int runs = 0;
    std::function<void(QDialog&)> action;
};

template <class T> T* Child(QDialog& dialog, const char* name)
{
    return dialog.findChild<T*>(QString::fromLatin1(name));
}

// Ticks the check box (or not) and presses a button.
std::function<void(QDialog&)> Press(const char* button, bool tick)
{
    return [button, tick](QDialog& dialog)
    {
        Child<QCheckBox>(dialog, "mDontShowAgainCheck")->setChecked(tick);
        Child<QPushButton>(dialog, button)->click();
    };
}

class DontShowAgain : public ::testing::Test
{
protected:
    DontShowAgain()
    {
        win::test::TestTree();
        SetDialogRunner(&runner);
    }
    ~DontShowAgain() override { SetDialogRunner(nullptr); }

    Runner_t runner;
};

TEST_F(DontShowAgain, ShownOnceThenTheRememberedButtonAnswers)
{
    for (bool remember : {true, false})
    {
        const QString key =
            remember ? QStringLiteral("RememberedMsg") : QStringLiteral("ForgetMsg");
        AFXDontShowAgainMsgController first(key, QStringLiteral("Title"), QStringLiteral("Text"),
                                            QStringLiteral("Keep"), QStringLiteral("Replace"),
                                            remember);
        EXPECT_FALSE(first.isDisabled());
        runner.runs = 0;
        runner.action = Press("mButton2", true);
        EXPECT_EQ(gcSecondButtonReturn, first.runModal());
        EXPECT_EQ(1, runner.runs);
        EXPECT_TRUE(first.isDisabled());

        AFXDontShowAgainMsgController later(key, QStringLiteral("Title"), QStringLiteral("Text"),
                                            QStringLiteral("Keep"), QStringLiteral("Replace"),
                                            remember);
        EXPECT_TRUE(later.isDisabled());
        EXPECT_EQ(remember ? gcSecondButtonReturn : gcFirstButtonReturn, later.runModal());
        EXPECT_EQ(1, runner.runs) << remember;
    }
}

TEST_F(DontShowAgain, WithoutTheTickTheMessageComesBack)
{
    AFXDontShowAgainMsgController controller(QStringLiteral("UntickedMsg"), QStringLiteral("T"),
                                             QStringLiteral("Text"), std::nullopt,
                                             QStringLiteral("Second"), true);
    runner.action = Press("mButton1", false);
    EXPECT_EQ(gcFirstButtonReturn, controller.runModal());
    runner.action = Press("mButton2", false);
    EXPECT_EQ(gcSecondButtonReturn, controller.runModal());
    EXPECT_EQ(2, runner.runs);
    EXPECT_FALSE(controller.isDisabled());
}

TEST_F(DontShowAgain, WindowShowsTitlesTextAndImageAsGiven)
{
    AFXDontShowAgainMsgController plain(QStringLiteral("PlainMsg"), QStringLiteral("Title"),
                                        QStringLiteral("Message"), std::nullopt, std::nullopt,
                                        false);
    QDialog& window = plain.window();
    EXPECT_EQ(QStringLiteral("Title"), window.windowTitle());
    EXPECT_EQ(QStringLiteral("OK"), Child<QPushButton>(window, "mButton1")->text());
    EXPECT_TRUE(Child<QPushButton>(window, "mButton2")->isHidden());
    EXPECT_FALSE(Child<QPushButton>(window, "mButton1")->isHidden());
    EXPECT_EQ(QStringLiteral("Don't show me again"),
              Child<QCheckBox>(window, "mDontShowAgainCheck")->text());
    EXPECT_FALSE(Child<QLabel>(window, "mMessageDefaultField")->isHidden());
    EXPECT_TRUE(Child<QLabel>(window, "mMessageWithImageField")->isHidden());
    EXPECT_TRUE(Child<QLabel>(window, "mImageView")->isHidden());

    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(Qt::red);
    AFXDontShowAgainMsgController withImage(QStringLiteral("ImageMsg"), image,
                                            QStringLiteral("Title"), QStringLiteral("Message"),
                                            QStringLiteral(""), QStringLiteral("Two"), true);
    QDialog& second = withImage.window();
    EXPECT_TRUE(Child<QPushButton>(second, "mButton1")->isHidden());
    EXPECT_EQ(QStringLiteral("Remember this choice"),
              Child<QCheckBox>(second, "mDontShowAgainCheck")->text());
    EXPECT_TRUE(Child<QLabel>(second, "mMessageDefaultField")->isHidden());
    EXPECT_FALSE(Child<QLabel>(second, "mMessageWithImageField")->isHidden());
    EXPECT_EQ(QStringLiteral("Message"), Child<QLabel>(second, "mMessageWithImageField")->text());
}

TEST_F(DontShowAgain, LongerTextMakesAHigherWindow)
{
    AFXDontShowAgainMsgController shortText(QStringLiteral("ShortMsg"), QStringLiteral("T"),
                                            QStringLiteral("One line."), std::nullopt, std::nullopt,
                                            false);
    AFXDontShowAgainMsgController longText(QStringLiteral("LongMsg"), QStringLiteral("T"),
                                           QStringLiteral("Many words. ").repeated(60),
                                           std::nullopt, std::nullopt, false);
    EXPECT_GT(longText.window().height(), shortText.window().height());
}
} // namespace
