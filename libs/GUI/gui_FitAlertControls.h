#pragma once
// A text field (a label; wrapping when word-wrapped) and a button that test whether their
// text fits (see gui_FitAlertControlHelper.h). Each tests itself once after it is made and
// after each change of its text, queued on the main thread.

#include "GUI/gui_FitAlertControlHelper.h"

#include <QLabel>
#include <QPushButton>

namespace gui
{
class GUIFitAlertTextField : public QLabel, public GUIFitAlertProtocol
{
public:
    explicit GUIFitAlertTextField(QWidget* parent = nullptr);

    void setStringValue(const QString& text);

    void testFit() override;
    void showFitFailedAlert() override;
    bool doesFit() const override { return mState.doesFit; }
    void setDoesFit(bool flag) override { mState.doesFit = flag; }
    bool alertIsUp() const override { return mState.alertIsUp; }
    void setAlertIsUp(bool flag) override { mState.alertIsUp = flag; }
    QRect sizedFrame() const override { return mState.sizedFrame; }
    void setSizedFrame(const QRect& frame) override { mState.sizedFrame = frame; }
    GUIDebugMonitorProtocol* debugMonitor() const override { return mState.debugMonitor; }
    void setDebugMonitor(GUIDebugMonitorProtocol* monitor) override;
    QWidget& fitWidget() override { return *this; }
    QString fitText() const override { return text(); }
    bool wrapsText() const override { return wordWrap(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    FitAlertState_t mState;
};

class GUIFitAlertButton : public QPushButton, public GUIFitAlertProtocol
{
public:
    explicit GUIFitAlertButton(QWidget* parent = nullptr);

    void setTitle(const QString& title);

    void testFit() override;
    void showFitFailedAlert() override;
    bool doesFit() const override { return mState.doesFit; }
    void setDoesFit(bool flag) override { mState.doesFit = flag; }
    bool alertIsUp() const override { return mState.alertIsUp; }
    void setAlertIsUp(bool flag) override { mState.alertIsUp = flag; }
    QRect sizedFrame() const override { return mState.sizedFrame; }
    void setSizedFrame(const QRect& frame) override { mState.sizedFrame = frame; }
    GUIDebugMonitorProtocol* debugMonitor() const override { return mState.debugMonitor; }
    void setDebugMonitor(GUIDebugMonitorProtocol* monitor) override;
    QWidget& fitWidget() override { return *this; }
    QString fitText() const override { return text(); }
    bool wrapsText() const override { return false; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    FitAlertState_t mState;
};
} // namespace gui
