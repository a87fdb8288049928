#pragma once
// A text field (a label; wrapping when word-wrapped) and a button that test whether their
// text fits (see gui_FitAlertControlHelper.h). Each tests itself once after it is made and
// after each change of its text, queued on the main thread.

#include "GUI/gui_FitAlertControlHelper.h"

#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>

namespace gui
{
// The fit-alert properties and drawing on a Qt control.
template <class Base_t> class FitAlertControl_t : public Base_t, public GUIFitAlertProtocol
{
public:
    explicit FitAlertControl_t(QWidget* parent) : Base_t(parent)
    {
        GUIFitAlertControlHelper::startUpControl(*this);
    }

    void testFit() override { GUIFitAlertControlHelper::testFitControl(*this); }
    void showFitFailedAlert() override
    {
        GUIFitAlertControlHelper::showFitFailedAlertForControl(*this);
    }
    bool doesFit() const override { return mState.doesFit; }
    void setDoesFit(bool flag) override { mState.doesFit = flag; }
    bool alertIsUp() const override { return mState.alertIsUp; }
    void setAlertIsUp(bool flag) override { mState.alertIsUp = flag; }
    QRect sizedFrame() const override { return mState.sizedFrame; }
    void setSizedFrame(const QRect& frame) override { mState.sizedFrame = frame; }
    GUIDebugMonitorProtocol* debugMonitor() const override { return mState.debugMonitor; }
    void setDebugMonitor(GUIDebugMonitorProtocol* monitor) override
    {
        mState.debugMonitor = monitor;
    }
    QWidget& fitWidget() override { return *this; }
    QString fitText() const override { return Base_t::text(); }

protected:
    // Sets the text, then queues a test.
    void setTextAndTest(const QString& text)
    {
        Base_t::setText(text);
        GUIFitAlertControlHelper::controlUpdated(*this);
    }

    void paintEvent(QPaintEvent* event) override
    {
        Base_t::paintEvent(event);
        QPainter painter(this);
        GUIFitAlertControlHelper::drawFitWarnings(*this, painter, event->rect());
    }

private:
    FitAlertState_t mState;
};

class GUIFitAlertTextField : public FitAlertControl_t<QLabel>
{
public:
    explicit GUIFitAlertTextField(QWidget* parent = nullptr) : FitAlertControl_t(parent) {}

    void setStringValue(const QString& text) { setTextAndTest(text); }
    bool wrapsText() const override { return wordWrap(); }
};

class GUIFitAlertButton : public FitAlertControl_t<QPushButton>
{
public:
    explicit GUIFitAlertButton(QWidget* parent = nullptr) : FitAlertControl_t(parent) {}

    void setTitle(const QString& title) { setTextAndTest(title); }
    bool wrapsText() const override { return false; }
};
} // namespace gui
