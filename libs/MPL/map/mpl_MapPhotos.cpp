// Photos of a map's points: the bytes of a photo and the photo numbers of a point.
#include "MPL/map/mpl_Map.h"

#include "MPL/host/mpl_HostFiles.h"
#include "UNT/MDB/core/mdb_Status.h"

#include "UNT/MDB/tile/mdb_Photo.h"

#include <exception>

namespace mpl
{
namespace
{
// Set in a point index to address the auxiliary point records.
constexpr std::uint32_t gcPhotosAuxPoint = 0x8000;
// The photo count of the extended block's item byte.
constexpr std::uint8_t gcPhotosCountMask = 7;

// Whether the range lies inside the file: a damaged photo index must not make us allocate
// what the file cannot hold.
bool PhotosInsideFile(MDB_file_hndl_type file, std::int64_t offset, std::int64_t size)
{
    const fil::FileIntf_t* host = HostFile(file);
    if (host == nullptr || offset < 0 || size < 0)
        return false;
    const std::uint64_t end = static_cast<std::uint64_t>(offset) + static_cast<std::uint64_t>(size);
    return end <= host->Size();
}
} // namespace

bool Map_t::GetPhotoData(std::uint32_t photo, std::vector<unsigned char>& data) const
{
    AssertOpen(__LINE__);
    MDB_work_area_tag_type& wa = WorkArea();
    MDB_photo_info_type info{};
    if (MDB_get_photo_info(&wa, photo, &info) != 0 || info.data_size == 0)
        return false;
    try
    {
        if (!PhotosInsideFile(wa.lbl.lbl_file, info.data_offset, info.data_size))
            return false;
        data.resize(static_cast<std::uint32_t>(info.data_size));
        return mdb_fread(wa.lbl.lbl_file, info.data_offset, data.data(),
                         static_cast<std::uint32_t>(info.data_size), nullptr) == 0;
    }
    catch (const std::exception&)
    {
        data.clear();
        return false;
    }
}

std::vector<std::uint32_t> Map_t::GetExtendedInfoPhotoIndices(const MDB_upinfo_tag_type& info) const
{
    std::vector<std::uint32_t> photos;
    const unsigned count = info.ext_items_byte & gcPhotosCountMask;
    if (count == 0)
        return photos;
    AssertOpen(__LINE__);
    MDB_work_area_tag_type& wa = WorkArea();
    for (unsigned i = 0; i < count; ++i)
    {
        std::uint32_t reference = 0;
        // Read at a 64-bit position: a 32-bit one past 2 GiB would turn negative, and -1
        // reads at the current position.
        if (mdb_fread_at(wa.lbl.lbl_file, std::uint64_t{info.ext_items_pos} + 4u * i, &reference,
                         sizeof reference) != 0)
            continue;
        MDB_upnt_type point{};
        MDB_aux_info_tag_type aux{};
        MDB_init_pnt(&point, reference | gcPhotosAuxPoint);
        if (MDB_get_pnt(&wa, &point, &aux) != MDB_STATUS_SUCCESS)
            continue;
        // The photo number is the class field's word at 4, the value of the union's view.
        photos.push_back(static_cast<std::uint32_t>(aux.depth.value));
    }
    return photos;
}
} // namespace mpl
