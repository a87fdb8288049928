#pragma once
// The subfiles of the map-tile fuzz targets: one OMP container (all the bytes) or separate
// subfiles TRE, RGN, LBL, NET and NOD, each given by a 16-bit little-endian length and its bytes.
#include "mapwriter/mdbw_TileHost.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

inline std::map<std::string, mdbw::Bytes_t> FuzzMdbTileFiles(const std::uint8_t* data,
                                                             std::size_t size, bool omp)
{
    std::map<std::string, mdbw::Bytes_t> files;
    if (omp)
    {
        files["F.OMP"] = mdbw::Bytes_t(data, data + size);
        return files;
    }
    for (const char* extension : {".TRE", ".RGN", ".LBL", ".NET", ".NOD"})
    {
        if (size < 2)
            break;
        std::size_t length = data[0] | static_cast<std::size_t>(data[1]) << 8;
        data += 2;
        size -= 2;
        length = length < size ? length : size;
        if (length > 0)
            files[std::string("F") + extension] = mdbw::Bytes_t(data, data + length);
        data += length;
        size -= length;
    }
    return files;
}
