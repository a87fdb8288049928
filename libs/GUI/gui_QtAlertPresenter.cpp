#include "GUI/gui_QtAlertPresenter.h"

#include "GLO/glo_Exception.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QString>
#include <QTimer>

#include <algorithm>
#include <array>
#include <limits>

namespace gui
{
namespace
{
// What one QTimer can wait, in milliseconds.
constexpr double scMaxTimeoutMs = std::numeric_limits<int>::max();

QString ToQString(const std::wstring& text)
{
    return QString::fromStdWString(text);
}

// The box with its buttons in slot order; the default slot is the default button.
class Box_t
{
public:
    explicit Box_t(const AlertContent_t& content) : mBox(NoParent())
    {
        mBox.setIcon(QMessageBox::Warning);
        mBox.setWindowTitle(ToQString(content.caption));
        mBox.setText(ToQString(content.text));
        mBox.setTextFormat(Qt::PlainText);
        if (!content.detail.empty())
            ShowDetail(ToQString(content.detail));
        for (std::size_t slot = 0; slot < mButtons.size(); ++slot)
        {
            if (content.titles[slot])
                mButtons[slot] =
                    mBox.addButton(ToQString(*content.titles[slot]), QMessageBox::ActionRole);
            else if (slot == 0)
                mButtons[slot] = mBox.addButton(QMessageBox::Ok);
        }
        // Buttons of one role keep their order, and with more than one of them neither the
        // escape key nor the title bar closes the box: only a button answers.
        mBox.setDefaultButton(mButtons[0]);
    }

    // The slot of the pressed button; none when the box was closed without one.
    int Run()
    {
        mBox.exec();
        for (std::size_t slot = 0; slot < mButtons.size(); ++slot)
            if (mButtons[slot] && mBox.clickedButton() == mButtons[slot])
                return static_cast<int>(slot);
        return -1;
    }

    QMessageBox& Box() { return mBox; }

private:
    // Details come from files and devices: shown as plain text, never as markup or links.
    void ShowDetail(const QString& detail)
    {
        mBox.setInformativeText(detail);
        if (auto* label = mBox.findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel")))
        {
            label->setTextFormat(Qt::PlainText);
            label->setOpenExternalLinks(false);
        }
    }

    // Checks first that widgets can be made at all.
    static QWidget* NoParent()
    {
        if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
            throw glo::OutOfRange_t(__FILE__, __LINE__,
                                    L"No application object shows the message box");
        return nullptr;
    }

    QMessageBox mBox;
    std::array<QPushButton*, 3> mButtons{};
};
} // namespace

int QtAlertPresenter_t::RunAlert(const AlertContent_t& content)
{
    Box_t box(content);
    static const int scResults[] = {1, 0, -1};
    const int slot = box.Run();
    // Only a box of one button can be closed without it: that is its default button.
    return scResults[slot < 0 ? 0 : slot];
}

int QtAlertPresenter_t::RunTimed(const AlertContent_t& content, double timeout)
{
    Box_t box(content);
    bool timedOut = false;
    QTimer timer;
    timer.setSingleShot(true);
    if (timeout > 0)
    {
        QObject::connect(&timer, &QTimer::timeout, &box.Box(),
                         [&]
                         {
                             timedOut = true;
                             box.Box().done(0);
                         });
        timer.start(static_cast<int>(std::min(timeout * 1000.0, scMaxTimeoutMs)));
    }
    const int slot = box.Run();
    return timedOut || slot < 0 ? 3 : slot;
}
} // namespace gui
