#pragma once
// A QValidator on a formatter, for a QLineEdit: typing is filtered by the formatter (the
// offending characters are dropped), and fix-up shows the editing text of the value read.

#include "AFX/afx_Formatters.h"

#include <QValidator>

namespace afx
{
class FormatterValidator_t : public QValidator
{
public:
    // The formatter must outlive the validator.
    FormatterValidator_t(AFXGenericFormatter& formatter, QObject* parent = nullptr);

    State validate(QString& input, int& position) const override;
    void fixup(QString& input) const override;

private:
    AFXGenericFormatter& mFormatter;
};
} // namespace afx
