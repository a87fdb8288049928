/*
 * Builds, reads and writes the field tables that give a record its layout. A table comes either
 * from a file, through the reading constructor, or from a built-in set, through
 * GetDescriptorTable. Text fields start at width 0 in the built-in tables and are widened to the
 * texts to be stored; after that the summed widths give the record size and the table can be
 * written.
 */
#include "ADM/adm_Descriptor.h"

#include "ADM/adm_Fields.h"
#include "GLO/glo_Assert.h"

#include <algorithm>
#include <map>
#include <utility>

namespace adm
{
namespace
{
// User waypoints: the common fields with temperature and time; route points add the map
// fields, proximity waypoints the map fields and the proximity distance.
DescriptorTable_t WaypointTable(bool mapFields, bool proximity)
{
    // The order here is the order of the fields in a record. These fields and the closing two come
    // to 24 bytes; the map fields add 20 and the proximity distance 4, so a proximity waypoint
    // takes 48 bytes plus its texts.
    DescriptorTable_t::Descriptors_t fields{{eKind, 1},    {eLatitude, 4}, {eLongitude, 4},
                                            {eName, 0},    {eComment, 0},  {eSymbol, 2},
                                            {eDisplay, 1}, {eDepth, 4}};
    if (mapFields)
        fields.insert(fields.end(), {{eMapName, 0},
                                     {eStreetAddress, 0},
                                     {eCity, 0},
                                     {eFeatureClass, 2},
                                     {eFeatureSubClass, 1},
                                     {eMapId, 4},
                                     {eFeatureId, 4},
                                     {eExtFeatureId, 8},
                                     {eClass, 1}});
    if (proximity)
        fields.emplace_back(eProximity, 4);
    fields.insert(fields.end(), {{eTemperature, 4}, {eCreationTime, 4}});
    return DescriptorTable_t(std::move(fields));
}

const std::map<DescriptorTableName_t, DescriptorTable_t>& Tables()
{
    static const std::map<DescriptorTableName_t, DescriptorTable_t> tables{
        {eUserWaypointTable, WaypointTable(false, false)},
        {eProximityWaypointTable, WaypointTable(true, true)},
        {eRouteWaypointTable, WaypointTable(true, false)},
        {eRouteHeaderTable, {{eRouteName, 0}, {eRoutePointCount, 4}, {eRoutePointOffset, 4}}},
        {eTrackHeaderTable,
         {{eTrackName, 0},
          {eTrackPointCount, 2},
          {eTrackDisplay, 1},
          {eTrackColor, 1},
          {eTrackPointOffset, 4}}},
        {eTrackPointTable,
         {{ePointLatitude, 4},
          {ePointLongitude, 4},
          {ePointTime, 4},
          {ePointDepth, 4},
          {ePointNewSegment, 1},
          {ePointTemperature, 4}}}};
    return tables;
}
} // namespace

// Members initialise in the order of their declaration, so the id is read before the size;
// swapping the declarations would swap the two on reading.
Descriptor_t::Descriptor_t(fil::FileIntf_t& file)
    : mId(ReadValue<std::uint16_t>(file)), mSize(ReadValue<std::uint16_t>(file))
{
}

void Descriptor_t::Widen(const std::wstring& text)
{
    mSize = std::max(mSize, TextWidth(text));
}

void Descriptor_t::Write(fil::FileIntf_t& file) const
{
    WriteValue(file, mId);
    WriteValue(file, mSize);
}

DescriptorTable_t::DescriptorTable_t(fil::FileIntf_t& file, std::uint32_t offset,
                                     std::uint32_t count)
{
    // The count is checked against the bytes present, at 4 bytes a descriptor, before reserve
    // allocates memory for it.
    RequireRecords(file, offset, count, 4);
    SeekWithin(file, offset);
    mDescriptors.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i)
        mDescriptors.emplace_back(file);
}

std::uint32_t DescriptorTable_t::GetDataSize() const
{
    std::uint32_t size = 0;
    for (const auto& descriptor : mDescriptors)
        size += descriptor.Size();
    return size;
}

void DescriptorTable_t::Write(fil::FileIntf_t& file) const
{
    for (const auto& descriptor : mDescriptors)
        descriptor.Write(file);
}

DescriptorTable_t GetDescriptorTable(DescriptorTableName_t name)
{
    const auto found = Tables().find(name);
    glo::Assert(found != Tables().end(), __FILE__, __LINE__);
    // Returned by value, so that a caller can widen text fields without changing the shared table.
    return found->second;
}
} // namespace adm
