/*
 * Checks the box that tells of a bad map installation, from its parts to its effects: the texts
 * and buttons as built, the answer of the modal call, and the folders opened when no file manager
 * can be reached. The modal test queues its button press before the call that blocks. The folder
 * test points the session bus at a missing socket and catches file URLs in a slot, which is why
 * the file ends by including its own moc output.
 */
#include "app_BadProductAlert.h"

#include "TST/tst_ScratchFolder.h"

#include <QApplication>
#include <QDesktopServices>
#include <QLabel>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace
{
// In order: the box's text, its informative text and the label of the reveal button.
const tdb::BadProductAlert_t gcBadProductTexts{L"Bad map installation", L"Topo Land",
                                               L"Show in File Manager"};

TEST(BadProductAlert, TheBoxShowsTheProductWithOkAndTheRevealButton)
{
    // Null at first, so that the later check proves that MakeBadProductBox fills it in.
    QPushButton* reveal = nullptr;
    const auto box = app::MakeBadProductBox(gcBadProductTexts, reveal);
    box->show();
    EXPECT_EQ(box->text(), QStringLiteral("Bad map installation"));
    EXPECT_EQ(box->informativeText(), QStringLiteral("Topo Land"));
    QAbstractButton* ok = box->button(QMessageBox::Ok);
    ASSERT_NE(ok, nullptr);
    EXPECT_TRUE(ok->isVisible());
    EXPECT_EQ(static_cast<QAbstractButton*>(box->defaultButton()), ok);
    ASSERT_NE(reveal, nullptr);
    EXPECT_TRUE(reveal->isVisible());
    EXPECT_EQ(reveal->text(), QStringLiteral("Show in File Manager"));
    EXPECT_FALSE(box->grab().isNull());
}

// The modal box answers which button the user pressed.
TEST(BadProductAlert, TheAnswerIsTheButtonPressed)
{
    for (const bool pressReveal : {true, false})
    {
        // Alert blocks in its own event loop, so the press is queued first and runs inside that
        // loop, when the box is the active modal widget.
        QTimer::singleShot(
            0,
            [pressReveal]
            {
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                ASSERT_NE(box, nullptr);
                QAbstractButton* button =
                    pressReveal ? box->findChild<QPushButton*>(QStringLiteral("revealButton"))
                                : box->button(QMessageBox::Ok);
                button->click();
            });
        EXPECT_EQ(app::BadProductAlert_t().Alert(gcBadProductTexts), pressReveal);
    }
}

// setUrlHandler calls its receiver by slot name, hence a QObject with a slot instead of a lambda.
class BadProductUrlCatcher : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> mUrls;
public slots:
    void open(const QUrl& url) { mUrls.append(url); }
};

// Without a file manager on the session bus the folder holding the item is opened.
TEST(BadProductAlert, WithoutAFileManagerTheFolderOpens)
{
    const tst::ScratchFolder_t scratch;
    const char* saved = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    // Copied, because a later setenv may invalidate the pointer that getenv gave.
    const std::optional<std::string> bus = saved ? std::optional<std::string>(saved) : std::nullopt;
    ::setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + scratch.Path("no-bus").string()).c_str(),
             1);
    BadProductUrlCatcher catcher;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, "open");
    app::BadProductAlert_t().Reveal(scratch.W("Topo.omap"));
    app::BadProductAlert_t().OpenFolder(scratch.W("Maps"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    if (bus)
        ::setenv("DBUS_SESSION_BUS_ADDRESS", bus->c_str(), 1);
    else
        ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
    // Checked after the handler and the bus address are restored: a failing ASSERT returns at once
    // and would skip whatever came after it.
    ASSERT_EQ(catcher.mUrls.size(), 2);
    EXPECT_EQ(catcher.mUrls[0], QUrl::fromLocalFile(scratch.Path().string().c_str()));
    EXPECT_EQ(catcher.mUrls[1], QUrl::fromLocalFile(scratch.Path("Maps").string().c_str()));
}
} // namespace

#include "app_BadProductAlertTest.moc"
