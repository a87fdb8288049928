#include "AFX/afx_FormatterValidator.h"

#include "MAT/mat_Units.h"
#include "WIN/tests/win_TestTree.h"

#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace
{
int gBeeps = 0;

void CountBeep()
{
    ++gBeeps;
}

TEST(FormatterValidator, ALineEditDropsWhatTheFormatterRefuses)
{
    win::test::TestTree();
    mat::Units().DistUnitsType(mat::DistUnitsMetric);
    afx::SetBeepHook(&CountBeep);
    afx::AFXDistanceFormatter distance;
    distance.setUnitSizePreference(2);
    distance.setPrintUnits(false);
    distance.setDecimalPlaces(0);
    QLineEdit edit;
    edit.setValidator(new afx::FormatterValidator_t(distance, &edit));
    QTest::keyClicks(&edit, QStringLiteral("12a.5"));
    EXPECT_EQ(QStringLiteral("12.5"), edit.text());
    EXPECT_EQ(1, gBeeps);

    QString typed = QStringLiteral("70000");
    edit.validator()->fixup(typed);
    EXPECT_EQ(QStringLiteral("70000"), typed);
    distance.setMaximum(65000.0);
    edit.validator()->fixup(typed);
    EXPECT_EQ(QStringLiteral("65000"), typed);
    afx::SetBeepHook(nullptr);
}
} // namespace
