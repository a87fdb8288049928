// Text-fit tests of labels and buttons with a recording alert presenter.

#include "GUI/gui_FitAlertControls.h"
#include "GUI/gui_AlertPresenter.h"

#include <QApplication>
#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace
{
using gui::GUIFitAlertButton;
using gui::GUIFitAlertTextField;

// Records alerts instead of showing them, so that the tests can check when labels and buttons
// report text that does not fit. The fixture installs this presenter and a switchable release
// check for the whole process and takes both away again. A control is tested at once through
// testFit, or later from the event loop after a change of its text. The hook run during an alert
// lets a test start a second alert inside the first, with or without a monitor.
class Presenter_t : public gui::AlertPresenterIntf_t
{
public:
    std::vector<gui::AlertContent_t> shown;
    std::function<void()> whileShown;

    int RunAlert(const gui::AlertContent_t& content) override
    {
        shown.push_back(content);
        // The hook is emptied before it runs, so it fires once. A nested alert raised by the hook
        // comes back here and finds nothing to call, which prevents endless recursion.
        if (whileShown)
            std::exchange(whileShown, nullptr)();
        return 1;
    }
    int RunTimed(const gui::AlertContent_t&, double) override { return 0; }
};

// Holds the one flag that controls consult to learn whether another alert is up.
class Monitor_t : public gui::GUIDebugMonitorProtocol
{
public:
    bool alerting = false;
    bool guiDebugIsAlerting() const override { return alerting; }
    void setGuiDebugIsAlerting(bool flag) override { alerting = flag; }
};

class FitAlert : public ::testing::Test
{
protected:
    // The member presenter is declared before old and is therefore constructed before its address
    // is handed out here.
    FitAlert() : old(gui::SetAlertPresenter(&presenter))
    {
        // The lambda reads the member at each call, so a test can switch to a release build after
        // the fixture is made.
        gui::SetReleaseBuildCheck([this] { return release; });
    }
    // The installed presenter and the lambda both refer to this fixture, so they must be replaced
    // before it is gone.
    ~FitAlert() override
    {
        gui::SetAlertPresenter(old);
        gui::SetReleaseBuildCheck({});
        gui::SetApplicationDebugMonitor(nullptr);
    }

    // A wrapping field of 100 × 20 whose two lines need 10 px more.
    void MakeShortField(GUIFitAlertTextField& field)
    {
        // A QLabel gives a useful heightForWidth only while it wraps, so this comes before the
        // measuring.
        field.setWordWrap(true);
        field.setText(QStringLiteral("word"));
        const int line = field.heightForWidth(100);
        field.setText(QStringLiteral("word word word word word word word word word word"));
        // The field is 10 pixels lower than its text needs at this width, which is the height
        // difference the alert must report.
        field.setGeometry(0, 0, 100, field.heightForWidth(100) - 10);
        // Confirms that the longer text really wrapped to more than one line.
        ASSERT_GT(field.heightForWidth(100), line);
    }

    Presenter_t presenter;
    gui::AlertPresenterIntf_t* old;
    bool release = false;
};

TEST_F(FitAlert, AShortWrappingFieldAlertsWithTheDeltaAndIsOutlined)
{
    GUIFitAlertTextField field;
    MakeShortField(field);
    // Tests immediately. The test queued by the text change needs the event loop, which does not
    // run here, so exactly one alert is expected.
    field.testFit();
    EXPECT_FALSE(field.doesFit());
    ASSERT_EQ(1u, presenter.shown.size());
    EXPECT_EQ(L"DEV ALERT: String doesn't fit in control.", presenter.shown[0].text);
    const std::wstring detail = presenter.shown[0].detail;
    EXPECT_NE(std::wstring::npos, detail.find(L"Delta size:\n w:0.00, h:10.00")) << detail;
    EXPECT_EQ(field.geometry().height() + 10, field.sizedFrame().height());
    EXPECT_FALSE(field.alertIsUp());

    QImage image(field.size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    // Drawing only the children leaves out the window background. The red outline covers columns 0
    // and 1 and is gone by column 4.
    field.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    const int middle = field.height() / 2;
    EXPECT_EQ(QColor(255, 0, 0), image.pixelColor(0, middle));
    EXPECT_EQ(QColor(255, 0, 0), image.pixelColor(1, middle));
    EXPECT_NE(QColor(255, 0, 0), image.pixelColor(4, middle));
}

TEST_F(FitAlert, NothingIsTestedOrDrawnInAReleaseBuild)
{
    // Set before the field exists, so that neither the queued test nor the direct one may do
    // anything.
    release = true;
    GUIFitAlertTextField field;
    MakeShortField(field);
    field.setStringValue(QStringLiteral("word word word word word word word word word word"));
    QApplication::processEvents();
    field.testFit();
    EXPECT_TRUE(field.doesFit());
    EXPECT_TRUE(presenter.shown.empty());
}

TEST_F(FitAlert, AFittingButtonKeepsItsFrameAndAShortOneIsTestedAfterItsChange)
{
    GUIFitAlertButton button;
    button.setTitle(QStringLiteral("OK"));
    // The 20 pixels of spare width make the title fit, and the frame must then remain as it was
    // set.
    button.setGeometry(10, 10, button.sizeHint().width() + 20, button.sizeHint().height());
    QApplication::processEvents();
    EXPECT_TRUE(button.doesFit());
    EXPECT_EQ(QRect(10, 10, button.sizeHint().width() + 20, button.sizeHint().height()),
              button.geometry());

    button.setTitle(QStringLiteral("A title far too long for the button"));
    EXPECT_TRUE(presenter.shown.empty()) << "the test is queued";
    QApplication::processEvents();
    EXPECT_FALSE(button.doesFit());
    // The count of one also covers the first title: its queued test ran without an alert.
    EXPECT_EQ(1u, presenter.shown.size());
}

TEST_F(FitAlert, WithAMonitorAlertsComeOneAfterTheOther)
{
    Monitor_t monitor;
    gui::SetApplicationDebugMonitor(&monitor);
    GUIFitAlertTextField first;
    GUIFitAlertTextField second;
    MakeShortField(first);
    MakeShortField(second);
    // Runs the tests queued while the fields were made, so that their alerts cannot mix with those
    // counted below.
    QApplication::processEvents();
    EXPECT_EQ(2u, presenter.shown.size()) << "each tested once after it was made";
    presenter.shown.clear();
    presenter.whileShown = [&]
    {
        EXPECT_TRUE(monitor.alerting);
        EXPECT_TRUE(first.alertIsUp());
        // Runs while the first alert is up and the monitor's flag is set. The second field must
        // hold back its alert and try again later.
        second.testFit();
    };
    first.testFit();
    EXPECT_EQ(1u, presenter.shown.size()) << "the second waits for the first";
    EXPECT_FALSE(monitor.alerting);
    // Waits 100 ms beyond the retry interval so that the postponed test has time to run.
    QTest::qWait(gui::gcFitAlertRetryMs + 100);
    EXPECT_EQ(2u, presenter.shown.size());
}

TEST_F(FitAlert, WithoutAMonitorEachAlertShowsAtOnce)
{
    GUIFitAlertTextField first;
    GUIFitAlertTextField second;
    MakeShortField(first);
    MakeShortField(second);
    // The second alert is raised inside the first. With no flag to consult both are recorded
    // without any waiting.
    presenter.whileShown = [&] { second.testFit(); };
    first.testFit();
    EXPECT_EQ(2u, presenter.shown.size());
}
} // namespace
