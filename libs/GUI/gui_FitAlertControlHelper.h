#pragma once
// Outside release builds, a text field or button tests whether its text fits: when it does
// not, it is outlined in red, a developer alert (through gui::AlertPresenter) shows the
// sizes, and the text goes to the log. One alert is shown at a time when a debug monitor
// is installed: the others retry every 0.5 s. In a release build nothing is tested.

#include <QRect>
#include <QString>

#include <functional>

class QPainter;
class QWidget;

namespace gui
{
inline constexpr int gcFitAlertRetryMs = 500;
inline constexpr int gcFitAlertOutlineWidth = 5;

class GUIDebugMonitorProtocol
{
public:
    virtual ~GUIDebugMonitorProtocol() = default;
    virtual bool guiDebugIsAlerting() const = 0;
    virtual void setGuiDebugIsAlerting(bool flag) = 0;
};

// The application's monitor, taken by controls made afterwards; null for none. Not owned.
void SetApplicationDebugMonitor(GUIDebugMonitorProtocol* monitor);
// Whether this is a release build (win::AppMetaData().IsRelease() by default); an empty
// function restores the default.
void SetReleaseBuildCheck(std::function<bool()> check);
bool IsReleaseBuild();

class GUIFitAlertProtocol
{
public:
    virtual ~GUIFitAlertProtocol() = default;
    virtual void testFit() = 0;
    virtual void showFitFailedAlert() = 0;
    virtual bool doesFit() const = 0;
    virtual void setDoesFit(bool flag) = 0;
    virtual bool alertIsUp() const = 0;
    virtual void setAlertIsUp(bool flag) = 0;
    virtual QRect sizedFrame() const = 0;
    virtual void setSizedFrame(const QRect& frame) = 0;
    virtual GUIDebugMonitorProtocol* debugMonitor() const = 0;
    virtual void setDebugMonitor(GUIDebugMonitorProtocol* monitor) = 0;

    virtual QWidget& fitWidget() = 0;
    // The text written to the log.
    virtual QString fitText() const = 0;
    // A control that wraps its text grows downwards; others size to their content.
    virtual bool wrapsText() const = 0;
};

namespace GUIFitAlertControlHelper
{
void startUpControl(GUIFitAlertProtocol& control);
void controlUpdated(GUIFitAlertProtocol& control);
void testFitControl(GUIFitAlertProtocol& control);
void showFitFailedAlertForControl(GUIFitAlertProtocol& control);
void drawFitWarnings(GUIFitAlertProtocol& control, QPainter& painter, const QRect& rect);
// The alert's detail for the frame and the sized frame.
QString fitAlertDetail(const QRect& frame, const QRect& sizedFrame);
} // namespace GUIFitAlertControlHelper

// The four properties both controls keep.
struct FitAlertState_t
{
    bool doesFit = true;
    bool alertIsUp = false;
    QRect sizedFrame;
    GUIDebugMonitorProtocol* debugMonitor = nullptr;
};
} // namespace gui
