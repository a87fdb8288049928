#pragma once
// The criteria of an adventure search as the adventure service takes them: a value and an
// operator each (the point and radius has no operator), with the display texts that the
// search's summary text is made of.
#include <cstdint>
#include <string>

namespace ocs
{
// The numbers of the protocol's Operator enumeration.
enum Operator_t : std::uint32_t
{
    eEqual = 1,
    eLessThan = 2,
    eGreaterThan = 3,
    eLessThanEqual = 4,
    eGreaterThanEqual = 5
};

// The numbers of the protocol's OrderByMetadata enumeration.
enum OrderByMetadata_t : std::uint32_t
{
    eOrderByName = 0,
    eOrderByOwner = 1,
    eOrderByGroup = 2,
    eOrderByActivityType = 3,
    eOrderByLength = 4,
    eOrderByDuration = 5,
    eOrderByDifficulty = 6,
    eOrderByDownloadCount = 7,
    eOrderByRating = 8,
    eOrderByCreateDate = 9,
    eOrderByUpdateDate = 10,
    eOrderByState = 11
};

// "<", ">", "<=", ">=", and "=" for EQUAL and any other number.
std::wstring OperatorText(Operator_t op);

// Adventures starting within the radius (metres) of a position in semicircles.
struct PointRadius_t
{
    std::int32_t mLatitude = 0;
    std::int32_t mLongitude = 0;
    std::uint32_t mRadius = 0;
};

// Each display text is the operator's text followed by the value, without a blank.
struct LengthSearch_t
{
    // Metres.
    std::uint32_t mLength = 0;
    Operator_t mOperator = eLessThanEqual;
    std::wstring GetLengthStringWithOperator() const;
};

struct DurationSearch_t
{
    std::uint32_t mSeconds = 0;
    Operator_t mOperator = eLessThanEqual;
    // In whole hours, the fraction dropped.
    std::wstring GetDurationStringWithOperator() const;
};

struct DateSearch_t
{
    // Seconds since 1970 UTC.
    std::uint64_t mTimestamp = 0;
    Operator_t mOperator = eLessThanEqual;
    // The UTC text in single quotes ("='1970-01-01T00:00:00Z'"); the quotes stay empty for a
    // time stamp that no time holds.
    std::wstring GetDateStringWithOperator() const;
};

struct RatingSearch_t
{
    std::uint32_t mRating = 0;
    Operator_t mOperator = eLessThanEqual;
    std::wstring GetRatingStringWithOperator() const;
};

struct DifficultySearch_t
{
    std::uint32_t mDifficulty = 0;
    Operator_t mOperator = eLessThanEqual;
    std::wstring GetDifficultyStringWithOperator() const;
};
} // namespace ocs
