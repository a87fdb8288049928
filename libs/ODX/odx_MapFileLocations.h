#pragma once
// Where the map image files of a described mass-storage device lie, as its description lays
// them out.

#include <string>

namespace odx
{
class OrveltMassStorage_t;

// The absolute path of the preinstalled map image ("PreProgrammedMaps"); empty when the
// description declares none.
std::wstring PreinstalledMapsLocation(const OrveltMassStorage_t& device);
// The same for map images of the data type: the location of the format "IMG-Format2", else of
// "IMG", towards the device, the base name "omapprom" filling a missing one.
std::wstring MapsLocationForDataType(const std::wstring& dataType,
                                     const OrveltMassStorage_t& device);
} // namespace odx
