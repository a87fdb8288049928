#pragma once
// Number formatters of the text fields that show measured values in the user's units
// (mat::Units()) and read what the user typed back into the stored unit (metres, metres per
// second), clipped to the limits. A value is a double; an absent value counts as 0.
// The typing filter removes every character that may not appear in the value.

#include "MAT/mat_UnitConverterIntf.h"

#include <cstdint>
#include <optional>
#include <string>

namespace afx
{
using Value_t = std::optional<double>;

class AFXGenericFormatter
{
public:
    AFXGenericFormatter() = default;
    virtual ~AFXGenericFormatter() = default;

    void setDecimalPlaces(std::uint32_t decimals) { mDecimalPlaces = decimals; }
    void setPrintUnits(bool printUnits) { mPrintUnits = printUnits; }
    // Limits in the stored unit; absent means none.
    void setMinimum(Value_t minimum) { mMinimum = minimum; }
    void setMaximum(Value_t maximum) { mMaximum = maximum; }
    Value_t minimum() const { return mMinimum; }
    Value_t maximum() const { return mMaximum; }

    // The text shown in the field.
    virtual std::wstring stringForObjectValue(const Value_t& value) = 0;
    // The text put into the field editor: the display text unless a class says otherwise.
    virtual std::wstring editingStringForObjectValue(const Value_t& value);
    // Reads the text into the value and clips it; always succeeds.
    virtual bool getObjectValue(Value_t& value, const std::wstring& text) = 0;
    // True when the typed text holds only allowed characters; otherwise beeps once and puts
    // the text without them into newEditing.
    virtual bool isPartialStringValid(const std::wstring& partial, std::wstring& newEditing);

    // Replaces the value by the minimum when below it, else by the maximum when above it.
    void clipToLimits(Value_t* value) const;

protected:
    virtual std::wstring validCharacters() const { return L"0123456789."; }

    std::uint32_t mDecimalPlaces = 0;
    bool mPrintUnits = true;

private:
    Value_t mMinimum;
    Value_t mMaximum;
};

class AFXDistanceFormatter : public AFXGenericFormatter
{
public:
    AFXDistanceFormatter();
    // 0 the major unit, 1 automatic (the unit of the last display), 2 the minor unit.
    void setUnitSizePreference(std::int32_t preference) { mUnitSizePreference = preference; }

    std::wstring stringForObjectValue(const Value_t& value) override;
    std::wstring editingStringForObjectValue(const Value_t& value) override;
    bool getObjectValue(Value_t& value, const std::wstring& text) override;

private:
    // Whether the preference reads and writes the major unit.
    bool UsesMajor() const;

    std::int32_t mUnitSizePreference = 1;
    bool mIsMajor = false;
};

class AFXSpeedFormatter : public AFXGenericFormatter
{
public:
    AFXSpeedFormatter();
    std::wstring stringForObjectValue(const Value_t& value) override;
    std::wstring editingStringForObjectValue(const Value_t& value) override;
    bool getObjectValue(Value_t& value, const std::wstring& text) override;
};

// Shows the value with the unit text and the converter's own decimals; edits, reads and
// takes while typing the plain stored value, as a plain number field does.
class AFXElevationFormatter : public AFXGenericFormatter
{
public:
    std::wstring stringForObjectValue(const Value_t& value) override;
    std::wstring editingStringForObjectValue(const Value_t& value) override;
    bool getObjectValue(Value_t& value, const std::wstring& text) override;
    bool isPartialStringValid(const std::wstring& partial, std::wstring& newEditing) override;
};

// The value unconverted.
class AFXDistanceFormatterGeo : public AFXGenericFormatter
{
public:
    AFXDistanceFormatterGeo();
    std::wstring stringForObjectValue(const Value_t& value) override;
    bool getObjectValue(Value_t& value, const std::wstring& text) override;

protected:
    std::wstring validCharacters() const override { return L"0123456789.-"; }
};

// "E12.5000", "W12.5000": the East or West text ("GEO") and the absolute value.
class AFXLongitudeFormatter : public AFXGenericFormatter
{
public:
    AFXLongitudeFormatter();
    std::wstring stringForObjectValue(const Value_t& value) override;
    // An empty text gives 0.0, unclipped. A text that begins with neither a number nor the
    // East or West text leaves the value as it was.
    bool getObjectValue(Value_t& value, const std::wstring& text) override;

protected:
    std::wstring validCharacters() const override;
};

// The integer value, zero-padded to the digits.
class AFXIntegerFormatter : public AFXGenericFormatter
{
public:
    AFXIntegerFormatter();
    void setDigits(std::uint32_t digits) { mDigits = digits; }
    std::wstring stringForObjectValue(const Value_t& value) override;
    bool getObjectValue(Value_t& value, const std::wstring& text) override;

protected:
    std::wstring validCharacters() const override { return L"0123456789.-"; }

private:
    std::uint32_t mDigits = 2;
};

// The number at the start of a text, with "." as the decimal point whatever the locale,
// after leading blanks; 0 when the text does not begin with one.
double DoubleValue(const std::wstring& text);
// The integer at the start of a text ("12.7" gives 12), saturated to 32 bits; 0 when none.
std::int32_t IntValue(const std::wstring& text);

// The beep that the typing filter sounds; SystemBeep until replaced. Null restores it;
// returns the hook it replaces.
using BeepHook_t = void (*)();
// QApplication::beep when there is an application.
void SystemBeep();
BeepHook_t SetBeepHook(BeepHook_t hook);
} // namespace afx
