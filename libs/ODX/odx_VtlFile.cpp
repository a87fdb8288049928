#include "ODX/odx_VtlFile.h"

#include "BIN/bin_ifstream.h"
#include "BIN/bin_stringstream.h"
#include "DSK/dsk_Directory.h"
#include "DSK/dsk_Disk.h"
#include "DSK/dsk_Exception.h"
#include "DSK/dsk_File.h"
#include "DSK/dsk_Partition.h"
#include "JNL/jnl_Database.h"
#include "ODB/maps/odb_Map.h"
#include "ODB/maps/odb_Volume.h"
#include "ODX/odx_Exception.h"
#include "WIN/win_Error.h"
#include "WIN/win_FileException.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace odx
{
namespace
{
constexpr char gcVolumeRecord = 'V';
constexpr char gcMapRecord = 'L';
const wchar_t* const gcVtlFileName = L"VANTRELL.VTL";
// The cache blocks of an image opened to read its map-set file.
constexpr std::size_t gcVtlImageCache = 8;

win::StringEncoding_t SystemProductEncoding(std::uint32_t)
{
    return win::SystemEncoding();
}

ProductEncodingHook_t gProductEncodingHook = &SystemProductEncoding;

// The last product looked up during one read (0 for none), so that the maps of one product
// look its code page up once. Each read keeps its own: readers on two threads do not meet.
struct ProductEncodings_t
{
    std::uint32_t lastProductId = 0;
    win::StringEncoding_t lastEncoding = 0;

    win::StringEncoding_t Of(std::uint32_t productId)
    {
        if (productId == 0 || productId != lastProductId)
        {
            lastEncoding = gProductEncodingHook(productId);
            lastProductId = productId;
        }
        return lastEncoding;
    }
};

struct Record_t
{
    char type = 0;
    std::vector<unsigned char> payload;
};

// The next record, or nothing when its header cannot be read, a payload finds no byte left
// or the stream fails. A payload cut short is filled with zeros and leaves the stream bad.
std::optional<Record_t> ReadRecord(bin::istream& in)
{
    Record_t record;
    std::uint16_t length = 0;
    in >> record.type >> length;
    if (in.fail())
        return std::nullopt;
    if (length == 0)
        return record;
    const std::uint32_t present = std::min<std::uint32_t>(length, in.RemainingSize());
    if (present == 0)
    {
        in.setstate(bin::ios::gcBad | bin::ios::gcFail);
        return std::nullopt;
    }
    record.payload.assign(length, 0);
    in.read(reinterpret_cast<char*>(record.payload.data()), present);
    if (in.fail())
    {
        in.setstate(bin::ios::gcBad);
        return std::nullopt;
    }
    if (present < length)
        in.setstate(bin::ios::gcBad | bin::ios::gcFail);
    return record;
}

// False for a damaged payload.
bool ReadVolume(const Record_t& record, odb::Database_t& database)
{
    bin::stringstream payload(record.payload);
    payload.encodingg(win::SystemEncoding());
    std::wstring label;
    bool automatic = false;
    payload >> label >> automatic;
    if (payload.fail())
        return false;
    odb::Volume_t volume(label);
    volume.AutomaticLabel(automatic);
    database.vol_update(volume);
    return true;
}

// False for a damaged payload; odb::KeyExists_t for a map already there.
bool ReadMap(const Record_t& record, odb::Database_t& database, ProductEncodings_t& encodings)
{
    bin::stringstream payload(record.payload);
    std::uint32_t productId = 0;
    std::uint32_t mapId = 0;
    payload >> productId >> mapId;
    if (payload.fail())
        return false;
    payload.encodingg(encodings.Of(productId));
    std::wstring productName;
    std::wstring mapName;
    std::wstring regionName;
    payload >> productName >> mapName >> regionName;
    std::vector<std::uint32_t> fileIds;
    if (!payload.fail() && payload.RemainingSize() > 0)
    {
        for (std::uint32_t id = 0; payload >> id, !payload.fail() && id != 0;)
            fileIds.push_back(id);
    }
    if (payload.fail())
        return false;
    odb::Map_t map(mapId, mapName, productId, productName, regionName);
    map.ExtraNumbers(fileIds);
    database.map_insert(map);
    return true;
}

void Damaged(bin::istream& in, odb::Database_t& database)
{
    in.setstate(bin::ios::gcBad | bin::ios::gcFail);
    database.map_clear();
}
} // namespace

void ReadVtlFile(bin::istream& in, odb::Database_t& database)
{
    const jnl::Database_t::Saver_t saver(database, database.recording_journal());
    database.record_to(nullptr);
    bool anyRead = false;
    ProductEncodings_t encodings;
    for (;;)
    {
        const std::optional<Record_t> record = ReadRecord(in);
        if (!record)
        {
            if (!anyRead)
                Damaged(in, database);
            return;
        }
        if (record->type != gcVolumeRecord && record->type != gcMapRecord)
            continue;
        const bool good = record->type == gcVolumeRecord ? ReadVolume(*record, database)
                                                         : ReadMap(*record, database, encodings);
        if (!good)
        {
            Damaged(in, database);
            return;
        }
        anyRead = true;
    }
}

bool ReadVtlFile(const std::wstring& path, odb::Database_t& database)
{
    bin::ifstream in(path, fil::FileIntf_t::eShareRead);
    if (!in.is_open())
        return false;
    ReadVtlFile(in, database);
    return !in.bad();
}

ProductEncodingHook_t SetProductEncodingHook(ProductEncodingHook_t hook)
{
    const ProductEncodingHook_t previous = gProductEncodingHook;
    gProductEncodingHook = hook != nullptr ? hook : &SystemProductEncoding;
    return previous;
}

void ReceiveVtlFile(glo::SmartPtr_t<dsk::Media_t>& medium, const std::wstring& path)
{
    try
    {
        glo::SmartPtr_t<dsk::Disk_t> disk(new dsk::Disk_t(medium, gcVtlImageCache));
        const dsk::Directory_t root = disk->GetPartition(0).RootDirectory();
        for (dsk::Directory_t::const_iterator at = root.begin(); at != root.end(); ++at)
        {
            if ((*at).Name() != gcVtlFileName)
                continue;
            dsk::File_t file(gcVtlFileName, root, dsk::File_t::eRead, disk);
            dsk::CopyDskFile(file, path);
            return;
        }
    }
    catch (const dsk::BadStream_t&)
    {
        throw BadStream_t(__FILE__, __LINE__, L"");
    }
    catch (const win::FileNotFound_t&)
    {
        throw FileNotFound_t(__FILE__, __LINE__, L"");
    }
    catch (const win::Error_t& error)
    {
        throw CommunicationsError_t(__FILE__, __LINE__, error);
    }
}
} // namespace odx
