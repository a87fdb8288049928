/*
 * Connects a label and a push button to the shared fit test: construction and text changes queue a
 * test, and painting adds the warnings. The controls hold the state, while the decisions are made
 * in the helper functions, which call back through the protocol's virtual methods.
 */
#include "GUI/gui_FitAlertControls.h"

#include <QPaintEvent>
#include <QPainter>

namespace gui
{
namespace Helper = GUIFitAlertControlHelper;

GUIFitAlertTextField::GUIFitAlertTextField(QWidget* parent) : QLabel(parent)
{
    Helper::startUpControl(*this);
}

void GUIFitAlertTextField::setStringValue(const QString& text)
{
    // The text is set before the test is queued, so the test measures the new text.
    setText(text);
    Helper::controlUpdated(*this);
}

void GUIFitAlertTextField::testFit()
{
    Helper::testFitControl(*this);
}

void GUIFitAlertTextField::showFitFailedAlert()
{
    Helper::showFitFailedAlertForControl(*this);
}

void GUIFitAlertTextField::setDebugMonitor(GUIDebugMonitorProtocol* monitor)
{
    mState.debugMonitor = monitor;
}

void GUIFitAlertTextField::paintEvent(QPaintEvent* event)
{
    // The label paints itself first; the outline and tint would otherwise be covered by its
    // content.
    QLabel::paintEvent(event);
    QPainter painter(this);
    Helper::drawFitWarnings(*this, painter, event->rect());
}

GUIFitAlertButton::GUIFitAlertButton(QWidget* parent) : QPushButton(parent)
{
    Helper::startUpControl(*this);
}

void GUIFitAlertButton::setTitle(const QString& title)
{
    setText(title);
    Helper::controlUpdated(*this);
}

void GUIFitAlertButton::testFit()
{
    Helper::testFitControl(*this);
}

void GUIFitAlertButton::showFitFailedAlert()
{
    Helper::showFitFailedAlertForControl(*this);
}

void GUIFitAlertButton::setDebugMonitor(GUIDebugMonitorProtocol* monitor)
{
    mState.debugMonitor = monitor;
}

void GUIFitAlertButton::paintEvent(QPaintEvent* event)
{
    // As for the label, the warnings go on top of the finished button.
    QPushButton::paintEvent(event);
    QPainter painter(this);
    Helper::drawFitWarnings(*this, painter, event->rect());
}
} // namespace gui
