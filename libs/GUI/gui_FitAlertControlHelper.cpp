/*
 * Tests whether a control's content fits its frame, and reports a misfit by an outline, an alert
 * and a log entry. Controls call in when made and when their text changes; the test is queued and
 * comes back through the control's testFit(). The results are kept in the control, where the alert
 * and the drawing read them, and the shared monitor flag keeps alerts from overlapping.
 */
#include "GUI/gui_FitAlertControlHelper.h"

#include "GUI/gui_AlertPresenter.h"
#include "WIN/win_AppMetaData.h"
#include "WIN/win_DebugServer.h"

#include <QMetaObject>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace gui
{
namespace
{
GUIDebugMonitorProtocol*& ApplicationMonitor()
{
    static GUIDebugMonitorProtocol* monitor = nullptr;
    return monitor;
}

std::function<bool()>& ReleaseCheck()
{
    static std::function<bool()> check;
    return check;
}

// Runs the control's test later on the main thread, unless the control is gone by then.
void QueueTestFit(GUIFitAlertProtocol& control)
{
    if (IsReleaseBuild())
        return;
    // Queuing lets a control under construction finish first: the test calls wrapsText(), which
    // the concrete class supplies. The guard also covers the control reference, as long as the
    // control and its widget are one object.
    QPointer<QWidget> widget(&control.fitWidget());
    QMetaObject::invokeMethod(
        widget.data(),
        [widget, &control]
        {
            if (widget)
                control.testFit();
        },
        Qt::QueuedConnection);
}
} // namespace

void SetApplicationDebugMonitor(GUIDebugMonitorProtocol* monitor)
{
    ApplicationMonitor() = monitor;
}

void SetReleaseBuildCheck(std::function<bool()> check)
{
    ReleaseCheck() = std::move(check);
}

bool IsReleaseBuild()
{
    // An empty function counts as false here, so the application's metadata decides.
    return ReleaseCheck() ? ReleaseCheck()() : win::AppMetaData().IsRelease();
}

namespace GUIFitAlertControlHelper
{
void startUpControl(GUIFitAlertProtocol& control)
{
    control.setDoesFit(true);
    control.setAlertIsUp(false);
    control.setDebugMonitor(ApplicationMonitor());
    QueueTestFit(control);
}

void controlUpdated(GUIFitAlertProtocol& control)
{
    QueueTestFit(control);
}

// A 100 x 20 control that does not wrap, with a size hint of 130 x 16, gets a sized frame of 130 x
// 16 and fails on width alone. A wrapping one keeps its width: if it needs a height of 48 at width
// 100 but has 30, it fails on height.
void testFitControl(GUIFitAlertProtocol& control)
{
    control.setDoesFit(true);
    control.setAlertIsUp(false);
    if (IsReleaseBuild())
        return;
    QWidget& widget = control.fitWidget();
    const QRect frame = widget.geometry();
    QRect sized = frame;
    if (!control.wrapsText())
        sized.setSize(widget.sizeHint());
    else
    {
        // Grows downwards: the top edge stays.
        const int needed = widget.heightForWidth(frame.width());
        // heightForWidth() is -1 for a widget without such a layout, which leaves the frame as it
        // is and passes.
        if (needed > frame.height())
            sized.setHeight(needed);
    }
    // Stored before the alert is raised, because the alert's detail text reads it back.
    control.setSizedFrame(sized);
    if (sized.width() > frame.width() || sized.height() > frame.height())
    {
        control.setDoesFit(false);
        widget.update();
        control.showFitFailedAlert();
        win::Log(control.fitText().toStdWString());
    }
}

// For 100 x 20 against 130 x 16 the delta reads w:30.00, h:-4.00; a negative value means room to
// spare.
QString fitAlertDetail(const QRect& frame, const QRect& sized)
{
    return QString::asprintf("Default size:\nw:%.2f, h:%.2f\n\nFitted size:\nw:%.2f, "
                             "h:%.2f\n\nDelta size:\n w:%.2f, h:%.2f",
                             double(frame.width()), double(frame.height()), double(sized.width()),
                             double(sized.height()), double(sized.width() - frame.width()),
                             double(sized.height() - frame.height()));
}

void showFitFailedAlertForControl(GUIFitAlertProtocol& control)
{
    QWidget& widget = control.fitWidget();
    GUIDebugMonitorProtocol* monitor = control.debugMonitor();
    if (monitor != nullptr && monitor->guiDebugIsAlerting())
    {
        // The retry only raises the alert again, without a new test. With the widget as context,
        // the timer's call is dropped if the widget is destroyed first.
        QTimer::singleShot(gcFitAlertRetryMs, &widget,
                           [&control] { control.showFitFailedAlert(); });
        return;
    }
    if (monitor != nullptr)
        monitor->setGuiDebugIsAlerting(true);
    control.setAlertIsUp(true);
    widget.update();
    AlertContent_t content;
    content.text = L"DEV ALERT: String doesn't fit in control.";
    content.detail = fitAlertDetail(widget.geometry(), control.sizedFrame()).toStdWString();
    AlertPresenter().RunAlert(content);
    control.setAlertIsUp(false);
    widget.update();
    if (monitor != nullptr)
        monitor->setGuiDebugIsAlerting(false);
}

void drawFitWarnings(GUIFitAlertProtocol& control, QPainter& painter, const QRect& rect)
{
    if (IsReleaseBuild())
        return;
    // The outline lasts until a later test resets doesFit, while the tint below shows only as long
    // as the alert is up.
    if (!control.doesFit())
    {
        painter.setPen(QPen(QColor(255, 0, 0), gcFitAlertOutlineWidth));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRectF(rect));
    }
    if (control.alertIsUp())
        painter.fillRect(rect, QColor::fromRgbF(1, 0, 0, 0.3f));
}
} // namespace GUIFitAlertControlHelper
} // namespace gui
