/*
 * Lets a formatter filter the typing in a Qt line edit and rewrite the finished text, and supplies
 * the beep for rejected characters, which stays silent without a QApplication.
 */
#include "AFX/afx_FormatterValidator.h"

#include <QApplication>

#include <algorithm>

namespace afx
{
void SystemBeep()
{
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        QApplication::beep();
}

FormatterValidator_t::FormatterValidator_t(AFXGenericFormatter& formatter, QObject* parent)
    : QValidator(parent), mFormatter(formatter)
{
}

QValidator::State FormatterValidator_t::validate(QString& input, int& position) const
{
    std::wstring cleaned;
    if (!mFormatter.isPartialStringValid(input.toStdWString(), cleaned))
    {
        // Moves the cursor back by the number of dropped characters: "12a3" with the cursor at 3,
        // cleaned to "123", puts it at 2.
        const int removed = static_cast<int>(input.size()) - static_cast<int>(cleaned.size());
        input = QString::fromStdWString(cleaned);
        position = std::clamp(position - removed, 0, static_cast<int>(input.size()));
    }
    return Acceptable;
}

void FormatterValidator_t::fixup(QString& input) const
{
    Value_t value;
    mFormatter.getObjectValue(value, input.toStdWString());
    input = QString::fromStdWString(mFormatter.editingStringForObjectValue(value));
}
} // namespace afx
