#pragma once
// Field descriptors: the (field id, field size) pairs that tell which fields the records of a
// list hold, in which order and how wide. A table has no count of its own; the list header
// carries it.

#include "FIL/fil_FileIntf.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace adm
{
// The field ids; 0 to 100 waypoint, 200 to 202 route header, 300 to 304 track header,
// 500 to 505 trackpoint.
enum FieldId_t : std::uint16_t
{
    eKind = 0,
    eLatitude = 1,
    eLongitude = 2,
    eName = 20,
    eComment = 21,
    eSymbol = 22,
    eDisplay = 23,
    eDepth = 24,
    eTemperature = 25,
    eCreationTime = 26,
    eMapName = 40,
    eStreetAddress = 41,
    eCity = 42,
    eFeatureClass = 43,
    eFeatureSubClass = 44,
    eMapIds = 45,
    eMapId = 60,
    eFeatureId = 61,
    eExtFeatureId = 62,
    eClass = 63,
    eProximity = 100,
    eRouteName = 200,
    eRoutePointCount = 201,
    eRoutePointOffset = 202,
    eTrackName = 300,
    eTrackPointCount = 301,
    eTrackDisplay = 302,
    eTrackColor = 303,
    eTrackPointOffset = 304,
    ePointLatitude = 500,
    ePointLongitude = 501,
    ePointTime = 502,
    ePointDepth = 503,
    ePointNewSegment = 504,
    ePointTemperature = 505
};

class Descriptor_t
{
public:
    Descriptor_t(std::uint16_t id, std::uint16_t size) : mId(id), mSize(size) {}
    // Reads 4 bytes at the current position.
    explicit Descriptor_t(fil::FileIntf_t& file);

    std::uint16_t Id() const { return mId; }
    std::uint16_t Size() const { return mSize; }
    void Size(std::uint16_t size) { mSize = size; }
    // Widens a text field to the text's width (adm::TextWidth) when that is larger.
    void Widen(const std::wstring& text);

    void Write(fil::FileIntf_t& file) const;

private:
    std::uint16_t mId;
    std::uint16_t mSize;
};

class DescriptorTable_t
{
public:
    using Descriptors_t = std::vector<Descriptor_t>;

    DescriptorTable_t() = default;
    DescriptorTable_t(std::initializer_list<Descriptor_t> descriptors) : mDescriptors(descriptors)
    {
    }
    explicit DescriptorTable_t(Descriptors_t descriptors) : mDescriptors(std::move(descriptors)) {}
    // Reads count descriptors at offset; they must lie within the file.
    DescriptorTable_t(fil::FileIntf_t& file, std::uint32_t offset, std::uint32_t count);

    Descriptors_t::iterator begin() { return mDescriptors.begin(); }
    Descriptors_t::iterator end() { return mDescriptors.end(); }
    Descriptors_t::const_iterator begin() const { return mDescriptors.begin(); }
    Descriptors_t::const_iterator end() const { return mDescriptors.end(); }
    std::uint32_t size() const { return static_cast<std::uint32_t>(mDescriptors.size()); }

    // The sum of the field sizes: the size of every record the table describes.
    std::uint32_t GetDataSize() const;
    // All descriptors in order at the current position.
    void Write(fil::FileIntf_t& file) const;

private:
    Descriptors_t mDescriptors;
};

enum DescriptorTableName_t : std::uint8_t
{
    eUserWaypointTable = 0,
    eProximityWaypointTable = 1,
    eRouteWaypointTable = 2,
    eRouteHeaderTable = 3,
    eTrackHeaderTable = 4,
    eTrackPointTable = 5
};

// A fresh copy of a built-in table, its text sizes 0; an unknown name halts (glo::Assert).
DescriptorTable_t GetDescriptorTable(DescriptorTableName_t name);
} // namespace adm
