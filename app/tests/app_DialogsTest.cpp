// The questions and notices as the user meets them, in real boxes: Return answers with the
// default, the first button, which keeps what the others would remove or overwrite. The boxes
// carry no title of their own: the title bar shows the program's name.

#include "app_Dialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace app::test
{
namespace
{
// Presses Return, where the box has its focus, once a box is shown; the titles are the
// buttons' and then the box's own.
void ReturnWhenShown(QStringList& titles)
{
    auto* timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, timer,
                     [timer, &titles]
                     {
                         for (QWidget* widget : QApplication::topLevelWidgets())
                         {
                             auto* box = qobject_cast<QMessageBox*>(widget);
                             if (box == nullptr || !box->isVisible())
                                 continue;
                             timer->stop();
                             timer->deleteLater();
                             for (const QAbstractButton* button : box->buttons())
                                 titles << button->text();
                             titles << box->windowTitle();
                             QWidget* focus = box->focusWidget();
                             QTest::keyClick(focus != nullptr ? focus : box, Qt::Key_Return);
                             return;
                         }
                     });
    timer->start(5);
}
} // namespace

TEST(Questions, ReturnAnswersWithTheFirstButton)
{
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), QStringLiteral("Kelvane"));
    QtDialogs_t dialogs;
    QStringList titles;
    ReturnWhenShown(titles);
    EXPECT_EQ(dialogs.Alert(L"Removing custom POIs from device.", L"Sure?", {L"Cancel", L"Remove"}),
              0);
    EXPECT_EQ(titles, QStringList({"Cancel", "Remove", ""}));

    titles.clear();
    ReturnWhenShown(titles);
    EXPECT_EQ(dialogs.Alert(L"Creating POI file...", L"A file with this name already exists.",
                            {L"Rename", L"Overwrite", L"Cancel"}),
              0);
    EXPECT_EQ(titles, QStringList({"Rename", "Overwrite", "Cancel", ""}));

    titles.clear();
    ReturnWhenShown(titles);
    dialogs.Tell(L"The folder or file you selected does not exist:\n/nowhere");
    EXPECT_EQ(titles, QStringList({"OK", ""}));
}
} // namespace app::test
