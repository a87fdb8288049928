#pragma once
// The arithmetic between a stored value (in its quantity's value unit) and the numbers of
// one display unit system. A converter owns its own copy made with Clone.

namespace mat
{
// Linear: value units per minor unit and per major unit.
class ConversionFunctor_t
{
public:
    ConversionFunctor_t(double minorFactor, double majorFactor);
    virtual ~ConversionFunctor_t() = default;

    virtual double MajorToValue(double major) const;
    virtual double MinorToValue(double minor) const;
    virtual double ValueToMajor(double value) const;
    virtual double ValueToMinor(double value) const;
    virtual ConversionFunctor_t* Clone() const;

protected:
    ConversionFunctor_t(const ConversionFunctor_t&) = default;
    ConversionFunctor_t& operator=(const ConversionFunctor_t&) = delete;

    double mMinorFactor;
    double mMajorFactor;
};

// Degrees with an offset in display units (Fahrenheit from Celsius); minor is major.
class TemperatureConversionFunctor_t : public ConversionFunctor_t
{
public:
    TemperatureConversionFunctor_t(double factor, double offset);

    double MajorToValue(double major) const override;
    double MinorToValue(double minor) const override;
    double ValueToMajor(double value) const override;
    double ValueToMinor(double value) const override;
    TemperatureConversionFunctor_t* Clone() const override;

private:
    TemperatureConversionFunctor_t(const TemperatureConversionFunctor_t&) = default;

    double mOffset;
};

// Slope ratios shown as a scaled ratio (percent, per mille) or, with the degrees switch on,
// as a slope angle in degrees; minor is major.
class GradeConversionFunctor_t : public ConversionFunctor_t
{
public:
    GradeConversionFunctor_t(double factor, double degrees);

    double MajorToValue(double major) const override;
    double MinorToValue(double minor) const override;
    double ValueToMajor(double value) const override;
    double ValueToMinor(double value) const override;
    GradeConversionFunctor_t* Clone() const override;

private:
    GradeConversionFunctor_t(const GradeConversionFunctor_t&) = default;

    double mDegrees;
};
} // namespace mat
