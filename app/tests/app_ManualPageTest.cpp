// The per-file alert page: a record shown and written back, the controls that depend on each
// other and the limits of the value fields.

#include "app_WizardFixture.h"

namespace app::test
{
namespace
{
// Brings the wizard to the page named "Manual" with one file in the list. Tests act on the
// widgets, press Next and then read the builder's list, where the page has put its values.
class Manual : public Wizard
{
protected:
    // Opens the page on one file with the given record.
    void Open(const poi::FileInfo_t& record)
    {
        // The sources and the level must be in place before Next on the Mode page: that step lists
        // the files, and level 1 preselects the per-file mode. With an empty list the wizard would
        // go straight to Progress.
        mSources = {record};
        poi::Registry().mLevel.Set(1);
        ToModeSaving();
        Click("mForward");
        ASSERT_EQ(Page(), L"Manual");
    }
    bool Black(const char* name)
    {
        // Labels draw with WindowText and line edits with Text, so asking for both roles lets one
        // helper serve a whole row of mixed widgets.
        auto* widget = Find<QWidget>(name);
        return widget->palette().color(QPalette::WindowText) == QColor(Qt::black) &&
               widget->palette().color(QPalette::Text) == QColor(Qt::black);
    }
    // Needs a listed file, so call it after Open: front() on an empty list is undefined. It
    // returns a reference, so a later call sees what Next has written.
    poi::FileInfo_t& Record() { return mBuilder->mFiles.front(); }
};

const char* const gcSpeedRow[] = {"mSpeedField", "mAlertSpdMsg", "mSpeedUnitMsg"};
const char* const gcDistanceRow[] = {"mDistanceField", "mAlertDstMsg", "mDistanceUnitMsg"};
} // namespace

TEST_F(Manual, ShowsTheRecordInTheUsersUnits)
{
    // The record holds metres per second and the page shows km/h: 25.0 * 3.6 = 90. The second
    // value is the proximity switch, the third the ignore switch.
    Open({L"/x/Cameras.csv", true, false, poi::eAlertBySpeed, 25.0, 300.0});
    EXPECT_TRUE(Find<QCheckBox>("mProximitySwitch")->isChecked());
    EXPECT_FALSE(Find<QCheckBox>("mIgnoreSwitch")->isChecked());
    EXPECT_EQ(Find<QButtonGroup>("mAlertRadio")->checkedId(), 0);
    EXPECT_EQ(W(Find<QLineEdit>("mSpeedField")->text()), L"90"); // km/h
    EXPECT_EQ(W(Find<QLineEdit>("mDistanceField")->text()), L"300");
    EXPECT_EQ(TextOf("mSpeedUnitMsg"), mat::Units().SpeedConverter().MajorSuffix());
    EXPECT_EQ(TextOf("mDistanceUnitMsg"), mat::Units().DistanceConverter().MinorSuffix());
    EXPECT_TRUE(Controller().speedEnabled());
    EXPECT_FALSE(Controller().distanceEnabled());
    for (const char* name : gcSpeedRow)
        EXPECT_TRUE(Black(name)) << name;
    for (const char* name : gcDistanceRow)
        EXPECT_FALSE(Black(name)) << name;
    // Untouched fields keep the exact values.
    Click("mForward");
    // Compared exactly, without the tolerance of EXPECT_DOUBLE_EQ: a speed read back from the text
    // "90" and divided by 3.6 could differ in its last bits.
    EXPECT_EQ(Record().mSpeed, 25.0);
    EXPECT_EQ(Record().mDistance, 300.0);
}

TEST_F(Manual, ControlsFollowTheSwitches)
{
    struct Case_t
    {
        // The first three members are what the case sets, the other four what the page must then
        // show. Kind 0 is speed and 1 is distance.
        bool ignore, proximity;
        int kind;
        bool proximityEnabled, radioEnabled, speedBlack, distanceBlack;
    };
    // A row is black when ignore is off, proximity is on and its kind is chosen. The cases run on
    // one page, so each starts from the switches the one before it left.
    const Case_t cases[] = {
        {true, true, 0, false, false, false, false},
        {false, false, 1, true, false, false, false},
        {false, true, 0, true, true, true, false},
        {false, true, 1, true, true, false, true},
    };
    Open({L"/x/a.csv", false, false, poi::eAlertBySpeed, 10.0, 100.0});
    for (const Case_t& c : cases)
    {
        // The proximity box takes clicks only while the ignore box is off.
        const auto set = [this](const char* name, bool on)
        {
            if (Find<QCheckBox>(name)->isChecked() != on)
                Click(name);
        };
        // From the first case, which ends with ignore on, to the second, ignore must go off before
        // proximity can be clicked off. Turning ignore on therefore comes last.
        if (c.ignore)
        {
            set("mProximitySwitch", c.proximity);
            set("mIgnoreSwitch", c.ignore);
        }
        else
        {
            set("mIgnoreSwitch", c.ignore);
            set("mProximitySwitch", c.proximity);
        }
        // Disabled radio buttons take no click, so in the first two cases the kind merely labels
        // the failure text.
        if (c.radioEnabled)
            Click(c.kind == 0 ? "mAlertRadioSpeed" : "mAlertRadioDistance");
        const std::string where = "ignore " + std::to_string(c.ignore) + " proximity " +
                                  std::to_string(c.proximity) + " kind " + std::to_string(c.kind);
        EXPECT_EQ(Find<QCheckBox>("mProximitySwitch")->isEnabled(), c.proximityEnabled) << where;
        EXPECT_EQ(Find<QAbstractButton>("mAlertRadioSpeed")->isEnabled(), c.radioEnabled) << where;
        EXPECT_EQ(Find<QAbstractButton>("mAlertRadioDistance")->isEnabled(), c.radioEnabled)
            << where;
        EXPECT_EQ(Controller().speedEnabled(), c.speedBlack) << where;
        EXPECT_EQ(Controller().distanceEnabled(), c.distanceBlack) << where;
        EXPECT_EQ(Find<QLineEdit>("mSpeedField")->isEnabled(), c.speedBlack) << where;
        for (const char* name : gcSpeedRow)
            EXPECT_EQ(Black(name), c.speedBlack) << where << " " << name;
        for (const char* name : gcDistanceRow)
            EXPECT_EQ(Black(name), c.distanceBlack) << where << " " << name;
    }
}

TEST_F(Manual, WritesThePageBack)
{
    Open({L"/x/a.csv", false, true, poi::eAlertBySpeed, 0.0, 0.0});
    // The record starts ignored, and each click opens the way for the next: ignore off frees the
    // proximity box, proximity on frees the radio buttons, and the distance choice frees its
    // field.
    Click("mIgnoreSwitch");
    Click("mProximitySwitch");
    Click("mAlertRadioDistance");
    Type("mDistanceField", L"250");
    Click("mForward");
    EXPECT_FALSE(Record().mIgnore);
    EXPECT_TRUE(Record().mProximity);
    EXPECT_EQ(Record().mAlertKind, poi::eAlertByDistance);
    EXPECT_DOUBLE_EQ(Record().mDistance, 250.0);
}

TEST_F(Manual, TypedValuesAreLimited)
{
    Open({L"/x/a.csv", true, false, poi::eAlertBySpeed, 10.0, 100.0});
    // The speed is typed first because choosing distance disables its field. 500 km/h is about
    // 138.9 m/s; it is stored as the maximum, not refused, and it is written back although
    // distance is the chosen kind.
    Type("mSpeedField", L"500");
    Click("mAlertRadioDistance");
    Type("mDistanceField", L"99999");
    Click("mForward");
    EXPECT_DOUBLE_EQ(Record().mSpeed, poi::gcMaxAlertSpeed);
    EXPECT_DOUBLE_EQ(Record().mDistance, poi::gcMaxAlertDistance);
}
} // namespace app::test
