#pragma once
// The nearest of the eight principal compass points to a bearing, with its localized name and
// abbreviation (string table "GEO") and its English abbreviation. Each point's sector is 45
// degrees wide and begins 23 degrees (not 22.5) before the point: north covers 337 up to but
// not including 22 degrees, north-east 22 to 67, and so on.

#include "GLO/glo_Exception.h"

#include <cstdint>
#include <string>

namespace geo
{
// A compass point outside 0 to 7; the reason is empty.
class CardinalDirectionsAbbreviationNotFound_t : public glo::OutOfRange_t
{
public:
    CardinalDirectionsAbbreviationNotFound_t(const char* file, std::uint16_t line)
        : glo::OutOfRange_t(file, line, L"")
    {
    }
};

// A compass point without a name; the reason is empty.
class CardinalDirectionsNameNotFound_t : public glo::OutOfRange_t
{
public:
    CardinalDirectionsNameNotFound_t(const char* file, std::uint16_t line)
        : glo::OutOfRange_t(file, line, L"")
    {
    }
};

class CardinalDirection_t
{
public:
    // Clockwise from north; each point stands for its value times 45 degrees.
    enum CardinalDirections_t : std::int32_t
    {
        eNorth = 0,
        eNortheast = 1,
        eEast = 2,
        eSoutheast = 3,
        eSouth = 4,
        eSouthwest = 5,
        eWest = 6,
        eNorthwest = 7,
    };

    // Any bearing in degrees; a bearing less than 0.0001 degree short of 337 already counts
    // as north, and one that is not finite gives north.
    explicit CardinalDirection_t(double bearing);
    // Throws CardinalDirectionsAbbreviationNotFound_t for a point outside 0 to 7.
    explicit CardinalDirection_t(CardinalDirections_t point);

    CardinalDirections_t Point() const { return mPoint; }

    // The texts, in the language active when each table was first used.
    const std::wstring& Abbreviation() const;
    const std::string& EnuAbbreviation() const;
    std::wstring Name() const;

private:
    CardinalDirections_t mPoint;
};
} // namespace geo
