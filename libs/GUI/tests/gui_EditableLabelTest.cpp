// The editable label's label and edit looks.

#include "GUI/gui_EditableLabel.h"

#include <QApplication>
#include <QFocusEvent>
#include <QFontDatabase>
#include <QTest>

#include <gtest/gtest.h>

namespace
{
// Takes one label through a whole edit, from its label look through focus and typing to the Return
// key, and checks font, frame, fill and colours at both stages.
TEST(EditableLabel, EditsInASmallerSystemFontAndReturnsToTheLabelLook)
{
    gui::GUIEditableLabel label;
    // Frame, colours and font are set before awakeFromNib is called. They differ from the edit
    // look, so both changes can be seen.
    label.setFrame(false);
    QPalette palette = label.palette();
    palette.setColor(QPalette::Base, Qt::darkBlue);
    palette.setColor(QPalette::Text, Qt::yellow);
    label.setPalette(palette);
    label.setFont(QFont(QStringLiteral("Serif"), 13));
    label.awakeFromNib();
    const QString systemFamily = QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();

    QFocusEvent focusIn(QEvent::FocusIn, Qt::MouseFocusReason);
    // Sent directly, so the test does not depend on a window system granting focus.
    QApplication::sendEvent(&label, &focusIn);
    EXPECT_DOUBLE_EQ(8, label.font().pointSizeF());
    EXPECT_EQ(systemFamily, label.font().family());
    EXPECT_TRUE(label.hasFrame());
    EXPECT_TRUE(label.autoFillBackground());
    EXPECT_EQ(QColor(Qt::white), label.palette().color(QPalette::Base));
    EXPECT_EQ(QColor(Qt::black), label.palette().color(QPalette::Text));

    QTest::keyClicks(&label, QStringLiteral("Trip"));
    // Return alone must end the edit and bring back the label look; no focus-out event is sent.
    QTest::keyClick(&label, Qt::Key_Return);
    EXPECT_EQ(QStringLiteral("Trip"), label.text());
    // Only the size of 13 points returns. The "Serif" family set at the start does not.
    EXPECT_DOUBLE_EQ(13, label.font().pointSizeF());
    EXPECT_EQ(systemFamily, label.font().family()) << "the system font, not the label's face";
    EXPECT_FALSE(label.hasFrame());
    EXPECT_FALSE(label.autoFillBackground());
    EXPECT_EQ(QColor(Qt::darkBlue), label.palette().color(QPalette::Base));
    EXPECT_EQ(QColor(Qt::yellow), label.palette().color(QPalette::Text));
}
} // namespace
