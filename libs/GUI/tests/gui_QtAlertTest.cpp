// Real boxes on the offscreen platform, answered by timers on the main thread.

#include "GUI/gui_Alert.h"
#include "GUI/gui_MainRunLoopDriver.h"

#include "THR/thr_MessagePort.h"
#include "THR/thr_RunLoop.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

namespace
{
// Returns the first visible message box, or null when there is none. Hidden boxes are passed over,
// so one that has been answered but not yet deleted is not found again.
QMessageBox* VisibleBox()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible())
            return box;
    return nullptr;
}

// Compares the whole title exactly and returns null if no button has it.
QAbstractButton* ButtonTitled(QMessageBox& box, const QString& title)
{
    for (QAbstractButton* button : box.buttons())
        if (button->text() == title)
            return button;
    return nullptr;
}

// Once a box is shown, hands it to the action (on the main thread).
void WhenShown(std::function<void(QMessageBox&)> action)
{
    // A modal box keeps its caller waiting in a nested event loop, so the test cannot act after
    // the call. The timer is started before the box opens and fires inside that loop, polling
    // until a box is visible.
    auto* timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, timer,
                     [timer, action]
                     {
                         if (QMessageBox* box = VisibleBox())
                         {
                             // Stopped before the action runs, because the action may let events
                             // through and a second tick would start it again.
                             timer->stop();
                             // The timer is still in the middle of its own signal, and its
                             // connection holds the action that is about to run, so it must not be
                             // deleted directly.
                             timer->deleteLater();
                             action(*box);
                         }
                     });
    timer->start(5);
}

const QString gcDefault = QStringLiteral("(default)");

// Presses the button of that title (the default button for gcDefault; none for an empty
// title) and notes the box's button titles and default.
struct Answer_t
{
    // Has to be created before the call that opens the box, and must live until the box has been
    // answered, since the callback writes into this object.
    explicit Answer_t(const QString& title)
    {
        WhenShown(
            [this, title](QMessageBox& box)
            {
                for (QAbstractButton* button : box.buttons())
                    titles << button->text();
                if (box.defaultButton())
                    defaultTitle = box.defaultButton()->text();
                detail = box.informativeText();
                // This is the object name Qt gives the label of the informative text; QMessageBox
                // has no accessor for the label itself.
                if (auto* label =
                        box.findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel")))
                {
                    detailIsPlain = label->textFormat() == Qt::PlainText;
                    detailOpensLinks = label->openExternalLinks();
                    // As its characters, wider than the words markup would show.
                    detailWidth = label->sizeHint().width();
                    // The format is switched only to measure the text as markup and is put back
                    // before the button is pressed. The label's own format was noted above, before
                    // the switch.
                    label->setTextFormat(Qt::RichText);
                    markupWidth = label->sizeHint().width();
                    label->setTextFormat(Qt::PlainText);
                }
                onMainThread = box.thread() == qApp->thread();
                QAbstractButton* button =
                    title == gcDefault ? box.defaultButton() : ButtonTitled(box, title);
                if (button)
                    button->click();
            });
    }

    QStringList titles;
    QString defaultTitle;
    QString detail;
    // This flag and the next start with the values the tests reject, so a label that is not found
    // makes the markup test fail instead of passing unnoticed.
    bool detailIsPlain = false;
    bool detailOpensLinks = true;
    int detailWidth = 0;
    int markupWidth = 0;
    bool onMainThread = false;
};

// Serves Qt until the condition holds or ten seconds have passed.
bool ServeUntil(const std::function<bool()>& condition)
{
    // The steady clock is not affected by changes of the system time. The limit turns an answer
    // that does not come into a failed test instead of an endless wait.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!condition() && std::chrono::steady_clock::now() < end)
        QTest::qWait(5);
    // Asks once more, so a condition that came true during the last wait still counts.
    return condition();
}

class QtAlert : public ::testing::Test
{
protected:
    // Lives as long as each test, so the main run loop is connected to Qt before the test's body
    // starts.
    gui::MainRunLoopDriver_t driver;
};

TEST_F(QtAlert, ARealBoxIsAnsweredByAClick)
{
    Answer_t answer(QStringLiteral("No"));
    // The answer is the pressed button's number, not its position: No is 7 here, although it is
    // the third button.
    EXPECT_EQ(7, gui::Ask(L"Replace the file?", 3));
    EXPECT_EQ(QStringList({"Yes", "Cancel", "No"}), answer.titles);
    EXPECT_EQ(QStringLiteral("Yes"), answer.defaultTitle);

    // Created after the first box is gone; two waiting answers would both react to the same box.
    Answer_t standard(gcDefault);
    EXPECT_EQ(1, gui::Tell(L"Done"));
    EXPECT_EQ(1, standard.titles.size());
}

TEST_F(QtAlert, OnlyAButtonAnswers)
{
    bool stillShown = false;
    WhenShown(
        [&](QMessageBox& box)
        {
            // Escape and close() are the two ways to leave a box without choosing. The box must
            // withstand both, and the click on No then ends it with 7.
            QTest::keyClick(&box, Qt::Key_Escape);
            box.close();
            stillShown = box.isVisible();
            ButtonTitled(box, QStringLiteral("No"))->click();
        });
    EXPECT_EQ(7, gui::MessageBox(nullptr, L"Overwrite?", L"", 0x104, 0));
    EXPECT_TRUE(stillShown);
}

TEST_F(QtAlert, DetailTextIsShownLiterally)
{
    Answer_t answer(QStringLiteral("Keep"));
    // Keep returns 1 although Drop is the default, so the result follows the click. The percent
    // sequences would be replaced or lost if the detail were used as a format.
    EXPECT_EQ(1, gui::Ask(L"Keep it?", L"100% %@ %d", L"Drop", L"Keep", L""));
    EXPECT_EQ(QStringLiteral("100% %@ %d"), answer.detail);
    EXPECT_EQ(QStringLiteral("Drop"), answer.defaultTitle);
}

TEST_F(QtAlert, MarkupInTheDetailIsShownAsItsCharacters)
{
    const QString markup = QStringLiteral("<b>bold</b> <a href=\"file:///etc\">link</a>");
    Answer_t answer(QStringLiteral("Keep"));
    EXPECT_EQ(1, gui::Ask(L"Keep it?", markup.toStdWString(), L"Drop", L"Keep", L""));
    EXPECT_EQ(markup, answer.detail);
    EXPECT_TRUE(answer.detailIsPlain);
    EXPECT_FALSE(answer.detailOpensLinks);
    // Read as markup, the text would show just "bold link", which is narrower than all its
    // characters including the tags.
    EXPECT_GT(answer.detailWidth, answer.markupWidth);
}

TEST_F(QtAlert, AMessageBoxTimeOutAnswersTheDefaultSlot)
{
    Answer_t seen(QString{});
    // No button is pressed, so the time limit of 0.05 ends the box. The result 2 belongs to
    // Cancel, the default button.
    EXPECT_EQ(2, gui::MessageBox(nullptr, L"Go on?", L"Kelvane", 0x203, 0.05));
    EXPECT_EQ(QStringList({"Cancel", "Yes", "No"}), seen.titles);
    EXPECT_EQ(QStringLiteral("Cancel"), seen.defaultTitle);

    Answer_t answer(QStringLiteral("Yes"));
    // With a time of 0 the box waits for the click. Yes returns 6 even though No is the default,
    // so the result did not come from a time-out.
    EXPECT_EQ(6, gui::MessageBox(nullptr, L"Go on?", L"Kelvane", 0x134, 0));
    EXPECT_EQ(QStringLiteral("No"), answer.defaultTitle);
}

TEST_F(QtAlert, AWorkerGetsTheAnswerFromTheMainThread)
{
    Answer_t answer(QStringLiteral("Yes"));
    // 0 stands for "no answer yet"; neither button's number is 0.
    std::atomic<int> result{0};
    std::thread worker([&] { result = gui::Ask(L"From a worker", 4); });
    // The worker waits in Ask() until the main thread has shown the box and passed the answer
    // back. Joining it before serving events would leave both threads waiting for each other.
    EXPECT_TRUE(ServeUntil([&] { return result != 0; }));
    worker.join();
    EXPECT_EQ(6, result);
    EXPECT_TRUE(answer.onMainThread);
}

// Ends the open box from within the message's delivery. The box has no other way to close in the
// test, so Tell() returns only if messages get through while it is open.
class Handler_t : public thr::MessageHandlerIntf_t
{
public:
    void ProcessMessage(thr::Stack_t&, std::uint32_t id, const std::wstring&) override
    {
        this->id = id;
        if (QMessageBox* box = VisibleBox())
        {
            servedInBox = true;
            box->buttons().front()->click();
        }
    }

    std::uint32_t id = 0;
    bool servedInBox = false;
};

TEST_F(QtAlert, PortMessagesAreServedInsideAModalBox)
{
    Handler_t handler;
    thr::MessagePort_t port(&handler);
    // Set on the main thread and read by the sender, hence atomic. It holds the message back until
    // the box is up; sent earlier, it could be served before there was a box to find.
    std::atomic<bool> shown{false};
    WhenShown([&](QMessageBox&) { shown = true; });
    std::thread sender(
        [&]
        {
            while (!shown)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            thr::Stack_t stack;
            thr::MessagePort_t(port.Name()).SendStack(42, stack, port.Name());
        });
    EXPECT_EQ(1, gui::Tell(L"Waiting"));
    // Joined before the handler's fields are read and before the port, which the sender uses by
    // reference, goes out of scope.
    sender.join();
    EXPECT_EQ(42u, handler.id);
    EXPECT_TRUE(handler.servedInBox);
}

TEST_F(QtAlert, MainLoopTimersFireUnderQt)
{
    bool fired = false;
    // Nothing runs the run loop itself here: the test serves Qt events alone, so the timer can
    // fire only through the driver.
    thr::RunLoop_t::Main()->AddTimer(thr::RunLoop_t::Clock_t::now() + std::chrono::milliseconds(20),
                                     {}, [&] { fired = true; });
    EXPECT_TRUE(ServeUntil([&] { return fired; }));
}
} // namespace
