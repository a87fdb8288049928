// Reads arbitrary bytes as the point-information, extended-point, exit-service, postcode-finder
// and photo tables of a writer-made tile. Byte 0: bits 0-1 the point-information offset shift,
// bits 2-3 the photo flags, bit 4 4-byte exit services, bits 5-7 the postcode finder's
// characters per entry. Bytes 1-4: the point-information flags word. Bytes 5-6: the postcode
// finder's flags bits 8-13 (byte 5) and 6-7 (byte 6 bits 0-1). Then five parts, each a 2-byte
// length and its bytes: the point-information table, the RGN data holding extended records,
// the exit services, the postcode-finder section and the photo index table. The tile also
// holds labels, cities, postcodes, phone tables and phone formats. Every record of every table
// is read (entry points walked from each point's information). Nothing may crash, read outside
// its input, hang or leak.
#include "fuzz_Target.h"

#include "UNT/MDB/tile/mdb_EntryPoint.h"
#include "UNT/MDB/tile/mdb_ExitService.h"
#include "UNT/MDB/tile/mdb_Photo.h"
#include "UNT/MDB/tile/mdb_PointInfo.h"
#include "UNT/MDB/tile/mdb_PointInfoExt.h"
#include "UNT/MDB/tile/mdb_Points.h"
#include "UNT/MDB/tile/mdb_PostcodeFinder.h"

#include "mapwriter/mdbw_Huffman.h"
#include "mapwriter/mdbw_Label.h"
#include "mapwriter/mdbw_PointInfo.h"
#include "mapwriter/mdbw_Postcode.h"
#include "mapwriter/mdbw_Tile.h"
#include "mapwriter/mdbw_TileHost.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

namespace
{
// Bounds both the point walk and the extended-record walk, so a large input part adds no more than
// 300 starting places to either.
constexpr std::uint32_t gcFuzzPinfoMaxRecords = 300;

// The input cut into its fields. A part that the input does not reach stays an empty vector, and
// the tile is then built with an empty table in its place.
struct FuzzPinfoInput_t
{
    std::uint8_t control = 0;
    std::uint32_t flags = 0;
    std::uint32_t pcf_flags = 0;
    mdbw::Bytes_t parts[5];
};

// Reads data[0] to data[6] without a length check, so the caller must pass at least 7 bytes.
FuzzPinfoInput_t FuzzPinfoSplit(const std::uint8_t* data, std::size_t size)
{
    FuzzPinfoInput_t in;
    in.control = data[0];
    // The fourth byte is widened before its shift because a value of 0x80 or more moved up 24 bits
    // does not fit in an int.
    in.flags = data[1] | data[2] << 8 | data[3] << 16 | std::uint32_t{data[4]} << 24;
    // Control bits 5-7 land in bits 3-5 of the result. For example, control 0xA0, data[5] 0x3F and
    // data[6] 0x03 give 0x28 | 0x3F00 | 0xC0 = 0x3FE8.
    in.pcf_flags = (in.control >> 5 & 7u) << 3 | std::uint32_t{data[5] & 0x3Fu} << 8 |
                   std::uint32_t{data[6] & 3u} << 6;
    std::size_t at = 7;
    for (mdbw::Bytes_t& part : in.parts)
    {
        // With fewer than two bytes left there is no length to read, so this part and the later
        // ones stay empty.
        if (at + 2 > size)
            break;
        // A length beyond the input is cut to what remains. With size 12 and at 7, a stored length
        // of 255 becomes 3, at moves to 12 and the loop ends. This clamp keeps at from passing
        // size, so the subtraction cannot wrap.
        const std::size_t length =
            std::min<std::size_t>(data[at] | data[at + 1] << 8, size - at - 2);
        part.assign(data + at + 2, data + at + 2 + length);
        at += 2 + length;
    }
    return in;
}

// Builds valid surroundings with the writer and puts the raw input parts only where the tables
// under test belong. MakeTile runs first, because the later steps add to its LBL subfile. The
// fixed offsets below are places in that subfile's header.
mdbw::Tile_t FuzzPinfoTile(const FuzzPinfoInput_t& in)
{
    mdbw::TileValues_t values;
    mdbw::HuffmanSpec_t spec;
    for (std::uint32_t symbol = 0; symbol < 16; ++symbol)
        spec.codes.emplace_back(symbol, 4);
    values.huffman_records = mdbw::HuffmanCode_t(spec).Record();
    values.rgn_data = in.parts[1];
    mdbw::LabelArea_t area;
    std::vector<std::uint32_t> labels;
    // The order matters, since later tables pick labels by index: 4 and 3 become the postcodes, 2
    // and 0 the phone formats.
    for (const char* text : {"MAIN ST", "12-3B", "(1) 2", "555", "AB1"})
        labels.push_back(area.Add(mdbw::EightBitLabel(text)));
    mdbw::Tile_t tile = mdbw::MakeTile(values);
    mdbw::Subfile_t& lbl = tile.Get("LBL");
    mdbw::PutLabelArea(lbl, area, 9);
    mdbw::PutPinfoTable(lbl, {in.parts[0]}, in.control & 3, in.flags);
    mdbw::PutLblTable(lbl, 59, {1, 0, 0, 2, 0, 0}, 3);
    mdbw::PutLblTable(lbl, 114, mdbw::Concat({mdbw::LeN(labels[4], 3), mdbw::LeN(labels[3], 3)}),
                      3);
    mdbw::PutPhoneTables(lbl, {{"01", 0}, {"02", 2}}, 2, 1, {"555", "556", "557"}, 3);
    mdbw::PutPhoneFormats(lbl, {labels[2], labels[0]}, 0x7);
    const bool four = (in.control & 0x10) != 0;
    // Control bit 4 changes two arguments together: records of 4 bytes with the value 2, or
    // records of 5 bytes with 0.
    mdbw::PutLblTable(lbl, 142, in.parts[2], four ? 4 : 5, four ? 2 : 0);
    mdbw::PutPostcodeFinder(lbl, in.parts[3], in.pcf_flags);
    const std::uint32_t photo_flags = in.control >> 2 & 3;
    // Gives the photo table a real data area of 64 filler bytes. Its start and end are stored at
    // 402 and 406, so the two positions must follow this length if it changes.
    const std::uint32_t data_place = lbl.Append(mdbw::Bytes_t(64, 0x33));
    lbl.PutPosition(388, lbl.Append(in.parts[4]));
    lbl.Put32(392, static_cast<std::uint32_t>(in.parts[4].size()));
    // Each photo flag adds 4 to a base of 4: flags 0 give 4, flags 1 or 2 give 8, and flags 3 give
    // 12.
    lbl.Put16(396, 4 + (photo_flags & 1 ? 4 : 0) + (photo_flags & 2 ? 4 : 0));
    lbl.Put32(398, photo_flags);
    lbl.PutPosition(402, data_place);
    lbl.PutPosition(406, data_place + 64);
    return tile;
}

// Needs the opened tile, because the step between information offsets is taken from the work area
// and not from the control byte.
void FuzzPinfoPoints(MDB_work_area_tag_type* wa, std::uint32_t table_size)
{
    // The extra one makes the last index reach the table's end. A table of 100 bytes with shift 2
    // gives 25 + 1 = 26 indexes, and index 25 stands for byte 100, just past the data.
    const std::uint32_t count =
        std::min(gcFuzzPinfoMaxRecords, (table_size >> wa->lbl.point_info_shift) + 1);
    for (std::uint32_t index = 0; index < count; ++index)
    {
        MDB_upnt_type point;
        MDB_init_pnt(&point, 0x10001);
        // Cycles through three point types by index: 0x2A, then 23, then 24.
        point.type = static_cast<std::uint16_t>(index % 3 == 0 ? 0x2A : 22 + index % 3);
        point.info_offset = static_cast<std::int32_t>(index);
        MDB_upinfo_tag_type info;
        for (std::uint32_t options : {0u, 0x800004u, 0x200000u})
            if (MDB_get_pinfo_with_opts(wa, &info, &point, options) == 0)
            {
                // The walker keeps a pointer to info, so info must outlive the walk and must come
                // from a successful read. The guard ends a chain of entry points that never
                // reports its end.
                MDB_entry_pnt_sws_type walker = {};
                walker.pinfo = &info;
                int status = MDB_get_1st_entry_point(wa, &walker);
                for (int guard = 0; status == 0 && guard < 1000; ++guard)
                    status = MDB_get_nxt_entry_point(wa, &walker);
            }
        // Runs for each point, even when none of the three information reads succeeded.
        std::uint32_t brand = 0;
        (void)MDB_get_brand_id(wa, &point, &brand);
    }
}

// Starts a record at each byte offset, not just at record boundaries, so a read may begin in the
// middle of another record.
void FuzzPinfoExtended(MDB_work_area_tag_type* wa, std::uint32_t size)
{
    for (std::uint32_t offset = 0; offset < std::min<std::uint32_t>(size, gcFuzzPinfoMaxRecords);
         ++offset)
    {
        MDB_upnt_type point;
        MDB_init_pnt(&point, 0x18001);
        point.type = 267;
        point.label = 1;
        // The word is the start of the RGN data plus the offset. As offset stays below the part's
        // size, each record begins inside the supplied bytes. Even offsets are read with option
        // 0x800000, odd ones with none.
        point.ext_word = wa->rgn.rgn_data_offset + offset;
        MDB_upinfo_tag_type info;
        (void)mdb_get_embedded_epnt_info(wa, &point, &info, offset % 2 ? 0 : 0x800000);
    }
}

// Uses fixed or capped ranges that do not depend on how many records the input holds, so the
// readers also meet numbers that have no record.
void FuzzPinfoTables(MDB_work_area_tag_type* wa)
{
    for (std::uint32_t number = 0; number < 260; ++number)
    {
        MDB_ex_srvc_type service = {};
        service.number = number;
        (void)MDB_get_exit_srvc(wa, &service);
        std::uint16_t count = 0;
        (void)MDB_get_n_exit_srvcs(wa, number, &count);
    }
    // Limits the section walk to offset 64. The loop below includes the end value, so a section of
    // 10 bytes is also read at offset 10, just past its last byte.
    const std::uint32_t section = std::min<std::uint32_t>(wa->lbl.pcf_block[1], 64);
    for (std::uint32_t offset = 0; offset <= section; ++offset)
        for (std::uint32_t wanted = 0; wanted < 3; ++wanted)
        {
            // The first call asks for each output. The second passes null for all but ext and a
            // text size of 0, to take the paths where the caller wants no such result.
            scposn_type at;
            std::uint32_t postcode = 0;
            std::uint8_t flag = 0;
            char text[40];
            MDB_pcode_fndr_ext_info_type ext;
            (void)MDB_get_pcode_fndr_info(wa, offset, wanted, &at, &postcode, &flag, text,
                                          sizeof text, wanted == 1 ? 0x800000 : 0, &ext);
            (void)MDB_get_pcode_fndr_info(wa, offset, wanted, nullptr, nullptr, nullptr, nullptr, 0,
                                          0, &ext);
        }
    for (std::uint32_t index = 0; index < 300; ++index)
    {
        MDB_photo_info_type info;
        (void)MDB_get_photo_info(wa, index, &info);
    }
}
} // namespace

// Splits the input, builds and opens the tile, then runs the three readers on one work area. They
// ignore read failures, since a bad record is an expected result here.
KELVANE_FUZZ_TARGET(MdbPointInfo, data, size)
{
    // One control byte, four flag bytes and two postcode-finder bytes are needed before any part
    // can start.
    if (size < 7)
        return 0;
    const FuzzPinfoInput_t in = FuzzPinfoSplit(data, size);
    const mdbw::Tile_t tile = FuzzPinfoTile(in);
    mdbw::TileHost_t host(tile.SeparateFiles("F"), false, 64);
    // This is raw storage with no constructor run, so MDB_create_work_area must come before any
    // use. Destroying and freeing happen whether or not the tile opened, while MDB_close belongs
    // only to a successful open.
    auto* wa = static_cast<MDB_work_area_tag_type*>(::operator new(sizeof(MDB_work_area_tag_type)));
    MDB_create_work_area(wa);
    if (MDB_open(wa, "F", nullptr, host.Handle()) == 0)
    {
        FuzzPinfoPoints(wa, static_cast<std::uint32_t>(in.parts[0].size()));
        FuzzPinfoExtended(wa, static_cast<std::uint32_t>(in.parts[1].size()));
        FuzzPinfoTables(wa);
        MDB_close(wa);
    }
    MDB_destroy_work_area(wa);
    ::operator delete(wa);
    return 0;
}
