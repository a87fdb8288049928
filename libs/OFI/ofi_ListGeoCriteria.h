#pragma once
// The geocache criteria: a rating (terrain, difficulty, awesomeness) compared with a value,
// the container size, the geocache type, and the status from the latest logged visit. They
// want geocache waypoints (type 17) with geocache data only.
//
// Stored records: i32 criteria type, then the value (f32 rating, or i32 size, type or
// status) and i32 comparison.

#include "ODB/geocaches/odb_GeocacheNames.h"
#include "OFI/ofi_ListCriteria.h"

#include <string>

namespace ofi
{
class Database_t;

// The values a rating criterion takes, in stars: what the smart-list dialog offers (in half
// stars) and what the list data file is read with.
inline constexpr float gcLowestRating = 1.0f;
inline constexpr float gcHighestRating = 5.0f;

// An unknown rating (0.0) is never wanted. "is" and "is not" allow 0.1 either way, in single
// precision.
class ListGeoRatingCriteria_t : public ListGeoCriteriaBase_t
{
public:
    bool Wants(const odb::WaypointId_t& id, const odb::Waypoint_t& waypoint) const override;
    using ListGeoCriteriaBase_t::Wants;
    // "<what> <comparison> <value>", title-cased; throws glo::OutOfRange_t for a comparison
    // above 5.
    std::wstring ListName() const override;
    void Write(doc::Output_t& out) const override;
    float Value() const { return mValue; }
    Comparison_t Comparison() const { return mComparison; }

protected:
    ListGeoRatingCriteria_t(float value, Comparison_t comparison)
        : mValue(value), mComparison(comparison)
    {
    }
    virtual float Rating(const odb::GeocacheData_t& data) const = 0;
    // Its word in the display text.
    virtual const wchar_t* What() const = 0;
    // What a comparison above 5 does: false, or glo::OutOfRange_t.
    virtual bool UnknownComparison() const = 0;

private:
    float mValue;
    Comparison_t mComparison;
};

// A comparison above 5 wants nothing.
class ListGeoTerrainCriteria_t : public ListGeoRatingCriteria_t
{
public:
    ListGeoTerrainCriteria_t(const float& value, const Comparison_t& comparison)
        : ListGeoRatingCriteria_t(value, comparison)
    {
    }
    ListCriteriaType_t CriteriaType() const override { return eGeocacheTerrain; }

private:
    float Rating(const odb::GeocacheData_t& data) const override;
    const wchar_t* What() const override { return L"terrain"; }
    bool UnknownComparison() const override { return false; }
};

// A comparison above 5 throws glo::OutOfRange_t.
class ListGeoDifficultyCriteria_t : public ListGeoRatingCriteria_t
{
public:
    ListGeoDifficultyCriteria_t(const float& value, const Comparison_t& comparison)
        : ListGeoRatingCriteria_t(value, comparison)
    {
    }
    ListCriteriaType_t CriteriaType() const override { return eGeocacheDifficulty; }

private:
    float Rating(const odb::GeocacheData_t& data) const override;
    const wchar_t* What() const override { return L"difficulty"; }
    bool UnknownComparison() const override;
};

// A comparison above 5 throws glo::OutOfRange_t.
class ListGeoAwesomenessCriteria_t : public ListGeoRatingCriteria_t
{
public:
    ListGeoAwesomenessCriteria_t(const float& value, const Comparison_t& comparison)
        : ListGeoRatingCriteria_t(value, comparison)
    {
    }
    ListCriteriaType_t CriteriaType() const override { return eGeocacheAwesomeness; }

private:
    float Rating(const odb::GeocacheData_t& data) const override;
    const wchar_t* What() const override { return L"awesomeness"; }
    bool UnknownComparison() const override;
};

// The container size: an empty container text is never wanted; comparisons other than 0
// and 1 throw glo::OutOfRange_t.
class ListGeoSizeCriteria_t : public ListGeoCriteriaBase_t
{
public:
    ListGeoSizeCriteria_t(const odb::GeocacheSize_t& size, const Comparison_t& comparison)
        : mSize(size), mComparison(comparison)
    {
    }
    bool Wants(const odb::WaypointId_t& id, const odb::Waypoint_t& waypoint) const override;
    using ListGeoCriteriaBase_t::Wants;
    std::wstring ListName() const override;
    void Write(doc::Output_t& out) const override;
    ListCriteriaType_t CriteriaType() const override { return eGeocacheSize; }
    odb::GeocacheSize_t Size() const { return mSize; }
    Comparison_t Comparison() const { return mComparison; }

private:
    odb::GeocacheSize_t mSize;
    Comparison_t mComparison;
};

// The geocache type, as the size.
class ListGeoTypeCriteria_t : public ListGeoCriteriaBase_t
{
public:
    ListGeoTypeCriteria_t(const odb::GeocacheType_t& type, const Comparison_t& comparison)
        : mType(type), mComparison(comparison)
    {
    }
    bool Wants(const odb::WaypointId_t& id, const odb::Waypoint_t& waypoint) const override;
    using ListGeoCriteriaBase_t::Wants;
    std::wstring ListName() const override;
    void Write(doc::Output_t& out) const override;
    ListCriteriaType_t CriteriaType() const override { return eGeocacheType; }
    odb::GeocacheType_t GeocacheType() const { return mType; }
    Comparison_t Comparison() const { return mComparison; }

private:
    odb::GeocacheType_t mType;
    Comparison_t mComparison;
};

// Found (the latest visit found it), couldn't find (did not), unattempted (no visit); with
// "is not" the opposite; other comparisons want nothing. A status above 2 is a fatal
// assertion.
class ListGeoStatusCriteria_t : public ListGeoCriteriaBase_t
{
public:
    ListGeoStatusCriteria_t(const StatusType_t& status, const Comparison_t& comparison,
                            const Database_t& library)
        : mStatus(status), mComparison(comparison), mLibrary(library)
    {
    }
    bool Wants(const odb::WaypointId_t& id, const odb::Waypoint_t& waypoint) const override;
    using ListGeoCriteriaBase_t::Wants;
    std::wstring ListName() const override;
    void Write(doc::Output_t& out) const override;
    ListCriteriaType_t CriteriaType() const override { return eGeocacheStatus; }
    StatusType_t Status() const { return mStatus; }
    Comparison_t Comparison() const { return mComparison; }

private:
    StatusType_t mStatus;
    Comparison_t mComparison;
    const Database_t& mLibrary;
};
} // namespace ofi
