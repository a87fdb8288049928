/*
 * Converts between stored values and display numbers: a linear base class, one variant with an
 * offset and one that can use angles. The variants have a single unit, so their minor methods
 * forward to the major ones.
 */
#include "MAT/mat_ConversionFunctor.h"

#include <cmath>

namespace mat
{
namespace
{
// Grades in degrees use pi to fifteen significant digits.
constexpr double scPi = 3.14159265358979;
} // namespace

// Both factors must be non-zero, since the reverse conversions divide by them.
ConversionFunctor_t::ConversionFunctor_t(double minorFactor, double majorFactor)
    : mMinorFactor(minorFactor), mMajorFactor(majorFactor)
{
}

// With a major factor of 1000, 2.5 major units give the value 2500.
double ConversionFunctor_t::MajorToValue(double major) const
{
    return major * mMajorFactor;
}
double ConversionFunctor_t::MinorToValue(double minor) const
{
    return minor * mMinorFactor;
}
double ConversionFunctor_t::ValueToMajor(double value) const
{
    return value / mMajorFactor;
}
double ConversionFunctor_t::ValueToMinor(double value) const
{
    return value / mMinorFactor;
}
// The caller owns the copy. A derived class has to override this, or its clone would be a plain
// linear functor.
ConversionFunctor_t* ConversionFunctor_t::Clone() const
{
    return new ConversionFunctor_t(*this);
}

TemperatureConversionFunctor_t::TemperatureConversionFunctor_t(double factor, double offset)
    : ConversionFunctor_t(factor, factor), mOffset(offset)
{
}

// The offset is removed before scaling, and ValueToMajor undoes the steps in reverse. With factor
// 5/9 and offset 32, 212 becomes 100 and 100 becomes 212.
double TemperatureConversionFunctor_t::MajorToValue(double major) const
{
    return (major - mOffset) * mMajorFactor;
}
double TemperatureConversionFunctor_t::MinorToValue(double minor) const
{
    return MajorToValue(minor);
}
double TemperatureConversionFunctor_t::ValueToMajor(double value) const
{
    return value / mMajorFactor + mOffset;
}
double TemperatureConversionFunctor_t::ValueToMinor(double value) const
{
    return ValueToMajor(value);
}
TemperatureConversionFunctor_t* TemperatureConversionFunctor_t::Clone() const
{
    return new TemperatureConversionFunctor_t(*this);
}

// The degrees argument is just a switch: any non-zero value turns angles on, and the factor is
// then unused.
GradeConversionFunctor_t::GradeConversionFunctor_t(double factor, double degrees)
    : ConversionFunctor_t(factor, factor), mDegrees(degrees)
{
}

// As an angle, 45 gives the slope 1; as a ratio with factor 0.01, 8 gives 0.08.
double GradeConversionFunctor_t::MajorToValue(double major) const
{
    if (mDegrees != 0)
        return std::tan(major / 180 * scPi);
    return major * mMajorFactor;
}

double GradeConversionFunctor_t::MinorToValue(double minor) const
{
    return MajorToValue(minor);
}

// The arctangent keeps angles between -90 and 90 degrees, so 135 degrees converted to a slope
// comes back as -45.
double GradeConversionFunctor_t::ValueToMajor(double value) const
{
    if (mDegrees != 0)
        return std::atan(value) * 180 / scPi;
    return value / mMajorFactor;
}

double GradeConversionFunctor_t::ValueToMinor(double value) const
{
    return ValueToMajor(value);
}
GradeConversionFunctor_t* GradeConversionFunctor_t::Clone() const
{
    return new GradeConversionFunctor_t(*this);
}
} // namespace mat
