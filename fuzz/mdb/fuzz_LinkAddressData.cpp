// Reads arbitrary bytes as the address data of a road link. Byte 0 picks the reader (its value
// modulo 6: 0 format-1 address data, 1 format-2 address data, 2 a house-number range stream,
// 3 a point-address range stream, 4 a point-address side file, 5 point-address coordinates and
// labels) and, divided by 6, the link's flags (bit 0 an address flags byte, bit 1 sides
// reversed, bits 2-5 the address byte's high bits, with bit 3 of the address byte from bit 1).
// The rest is the subfile. Everything found is read to its end: lists, label masks, streams,
// point groups, side-file entries, coordinate records and labels. Nothing may crash, read
// outside its input, hang or leak.
#include "fuzz_Target.h"

#include "UNT/MDB/core/mdb_Huffman.h"
#include "UNT/MDB/core/mdb_WorkArea.h"
#include "UNT/MDB/search/mdb_AdrHeader.h"
#include "UNT/MDB/search/mdb_AdrStream.h"
#include "UNT/MDB/search/mdb_PointAddrGeo.h"
#include "UNT/MDB/sidefiles/mdb_PointAddrTable.h"
#include "UNT/MDB/tile/mdb_NetLinks.h"

#include "mapwriter/mdbw_AdrPointGeo.h"
#include "mapwriter/mdbw_TileHost.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>

namespace
{
// Puts one input behind the address readers, as the work area's net file and, for the side-file
// reader, as that file too. The entry point stores the bytes in these two globals, because the
// host hooks have no parameter to carry them, and must do so before a hook or FuzzAdrGeo uses
// them. It then sets the sizes and counts the chosen reader relies on and calls the matching
// helper. The loops over the data end on a non-zero status or at a fixed count at the latest, so
// input that never reports its end cannot keep a run going.
const std::uint8_t* gFuzzAdrBytes = nullptr;
std::uint32_t gFuzzAdrSize = 0;

// Whatever handle is passed, the result is a new file over the current input, separate from the
// work area's net file and closed on its own by FuzzAdrSidClose.
int FuzzAdrSidOpen(MDB_sid_hndl_type, MDB_file_hndl_type* file)
{
    *file = mdbw::OpenMemoryFile(gFuzzAdrBytes, gFuzzAdrSize, 64);
    return 0;
}

int FuzzAdrSidClose(MDB_sid_hndl_type*, MDB_sid_wa_type* work_area)
{
    mdb_fclose(&work_area->sid_file);
    return 0;
}

int FuzzAdrSidFirst(std::uint8_t, MDB_sid_hndl_type* sid)
{
    *sid = 1;
    return 0;
}

// Fails from the first call on, so an iteration offers the single handle from FuzzAdrSidFirst and
// no second one.
int FuzzAdrSidNext(std::uint8_t, MDB_sid_hndl_type*)
{
    return 3;
}

// Owns the work area for one run, so each return path of the entry point releases it. The memory
// is raw: no constructor runs, and MDB_create_work_area has to set it up before use.
struct FuzzAdrWorkArea_t
{
    MDB_work_area_tag_type* wa;
    FuzzAdrWorkArea_t()
        : wa(static_cast<MDB_work_area_tag_type*>(::operator new(sizeof(MDB_work_area_tag_type))))
    {
        MDB_create_work_area(wa);
    }
    ~FuzzAdrWorkArea_t()
    {
        // The handle is stored inside the work area, so the file is closed while that memory is
        // still valid.
        mdb_fclose(&wa->net.net_file);
        MDB_destroy_work_area(wa);
        ::operator delete(wa);
    }
};

// Takes the list state by value, so the header the caller holds is not advanced.
void FuzzAdrList(MDB_file_hndl_type file, mdb_list_state_type list)
{
    // With only 16 bytes, a longer list has to cross buffer refills.
    std::uint8_t buffer[16];
    mdb_fbuf_type reader{};
    if (mdb_fbuf_init(&reader, file, list.position, buffer, sizeof buffer) != 0)
        return;
    for (int i = 0; i < 1100 && !list.end; ++i)
        if (mdb_get_nxt_list_item(&list, &reader) != 0)
            return;
}

// A non-zero point runs both point-address readers over the same stream, zero the house-number
// range reader.
void FuzzAdrStream(MDB_work_area_tag_type* wa, MDB_file_hndl_type file, mdb_strm_state_type s,
                   std::uint8_t point)
{
    std::uint8_t buffer[16];
    mdb_fbuf_type reader{};
    if (mdb_fbuf_init(&reader, file, s.position, buffer, sizeof buffer) != 0)
        return;
    if (point)
    {
        // State and reader are copied before anything is read, so the trail reader below starts at
        // the same place as the full one.
        mdb_strm_state_type t = s;
        mdb_fbuf_type second = reader;
        std::uint8_t buffer2[16];
        second.buffer = buffer2;
        // The copied reader now has a buffer of its own that nothing has filled. Setting the index
        // to the capacity marks it as used up, so the first read fetches from the file instead of
        // taking uninitialised bytes.
        second.read_index = second.capacity;
        for (int i = 0; i < 200000 && !s.end_of_stream; ++i)
        {
            std::uint8_t a = 0, b = 0, trail = 0;
            if (mdb_get_next_point_addr(wa, &reader, &s, &a, &b, &trail) != 0)
                break;
        }
        // Runs even if the loop above stopped on an error, as it depends only on its own copies.
        for (int i = 0; i < 1000 && !t.end_of_stream; ++i)
            if (mdb_get_next_point_addr_trail(wa, &second, &t) != 0)
                break;
        return;
    }
    for (int i = 0; i < 200000 && !s.end_of_stream; ++i)
        if (mdb_get_nxt_anum_rng(wa, &s, &reader, 0) != 0)
            return;
}

void FuzzAdrHeader(MDB_work_area_tag_type* wa, std::uint32_t flags, bool frmt2)
{
    MDB_ulnk_hdr_type link{};
    link.link_id = 1;
    link.labels[0].label = 5;
    link.labels[1].label = 6;
    // Two labels are present and the other two slots are marked empty, which matches the 2 given
    // to the mask reader below.
    link.labels[2].label = link.labels[3].label = 0xFFFFFFFF;
    link.adr_flag = 1;
    link.adr_flags_byte = flags & 1;
    link.adr_sides_reversed = flags >> 1 & 1;
    // For example, flags 42 (binary 101010) gives 10 << 4 = 0xA0 from bits 2-5 and 8 from bit 1,
    // together 0xA8.
    link.adr_byte = static_cast<std::uint8_t>((flags >> 2 & 15) << 4 | (flags & 2) << 2);
    link.frmt2_ref = 0xFFFFFF;
    const mdb_lnk_loc_type loc{0, 1, 3, 4};
    auto h = std::make_unique<mdb_uadr_hdr_type>();
    // The location is what selects format 2; a null one leaves the reader on format 1.
    if (mdb_get_adr_hdr(wa, &link, h.get(), frmt2 ? &loc : nullptr, nullptr) != 0)
        return;
    const MDB_file_hndl_type file = wa->net.net_file;
    FuzzAdrList(file, h->postcodes);
    FuzzAdrList(file, h->cities);
    // The count comes out of the parsed input, so the second bound keeps the index below 7
    // whatever it says.
    for (std::uint8_t i = 0; i < h->extra_city_count && i < 7; ++i)
        FuzzAdrList(file, h->extra_cities[i].list);
    std::uint8_t buffer[4];
    mdb_fbuf_type reader{};
    if (mdb_fbuf_init(&reader, file, h->label_masks.position, buffer, sizeof buffer) == 0)
        for (int i = 0; i < 300; ++i)
            if (mdb_get_nxt_lbl_mask(&h->label_masks, &reader, 2) != 0)
                break;
    FuzzAdrStream(wa, file, h->numbers, 0);
    FuzzAdrStream(wa, file, h->alternates, 0);
    FuzzAdrStream(wa, file, h->points, 1);
    mdb_addr_pnt_lbl_strm_state_type labels{};
    // A label of -1 ends the list without an error status.
    for (int i = 0; i < 100; ++i)
        if (mdb_get_point_addr_lbl(&h->point_labels, 1, &labels) != 0 || labels.label == -1)
            break;
}

void FuzzAdrGeo(MDB_file_hndl_type file, std::uint8_t control)
{
    // The code table comes from the writer and is well formed, so the arbitrary bytes are spent on
    // the coordinate stream rather than refused as a bad table.
    mdbw::Bytes_t record = mdbw::AdrFixedHuffman(4).Record();
    MDB_huffman_tbl_type table{};
    if (mdb_huffman_tbl_from_buffer(record.data(), static_cast<std::uint32_t>(record.size()),
                                    &table) != 0)
        return;
    mdb_addr_pnt_geo_stream_state_type s{};
    if (mdb_start_point_address_geo_stream(&s, file, 0, table, table, control & 31) == 0)
        for (int i = 0; i < 100000 && !s.end; ++i)
        {
            mdb_addr_pnt_geo_info_type r{};
            if (mdb_get_nxt_point_address_geo(&s, &r) != 0)
                break;
        }
    mdb_addr_pnt_lbl_state_type labels{};
    labels.reader.file = file;
    labels.bit_offset = control & 7;
    // Widths are even numbers from 8 up; control 42 gives 8 + 2 * 5 = 18 bits, starting at bit
    // offset 42 & 7 = 2.
    labels.code_width = static_cast<std::uint8_t>(8 + 2 * (control >> 3 & 7));
    labels.language_width = (control & 0x40) ? 6 : 0;
    labels.end = static_cast<std::int32_t>(gFuzzAdrSize);
    mdb_addr_pnt_lbl_strm_state_type stream{};
    std::int32_t label = 0;
    std::uint8_t language = 0;
    (void)mdb_get_point_addr_lbl_ex(&labels, 3, 2, 100000, &stream, &label, &language);
}
} // namespace

KELVANE_FUZZ_TARGET(LinkAddressData, data, size)
{
    // One control byte and at least one body byte are needed. The upper limit also keeps the size
    // within the 32-bit casts made here and in FuzzAdrGeo.
    if (size < 2 || size > 0x100000)
        return 0;
    // Byte 14, for example, picks reader 2 with flags 2. The flags never exceed 255 / 6 = 42.
    const std::uint32_t reader = data[0] % 6;
    const std::uint32_t flags = data[0] / 6;
    gFuzzAdrBytes = data + 1;
    gFuzzAdrSize = static_cast<std::uint32_t>(size - 1);
    FuzzAdrWorkArea_t w;
    MDB_work_area_tag_type* wa = w.wa;
    wa->net.net_file = mdbw::OpenMemoryFile(gFuzzAdrBytes, gFuzzAdrSize, 64);
    // The input holds no label tables, so their counts are set by hand: 300 is more than one byte
    // can index, 70000 more than two.
    wa->lbl.city_tbl.count = 300;
    wa->lbl.postcode_tbl.count = 70000;
    // Gives 8 to 31 bits; flags 42 leads to 8 + 18 = 26.
    wa->net.road_index_bits = static_cast<std::uint8_t>(8 + flags % 24);
    switch (reader)
    {
    case 0:
    case 1:
        // Each format has its own section size, and only the one being read is set to cover the
        // input.
        if (reader == 0)
            wa->net.road_size = gFuzzAdrSize;
        else
            wa->net.value67_size = gFuzzAdrSize;
        FuzzAdrHeader(wa, flags, reader == 1);
        break;
    case 2:
    case 3:
    {
        mdb_strm_state_type s{};
        // Clamped because the field has 16 bits: a body of 0x10000 bytes would otherwise wrap to 0
        // and look empty.
        s.bytes_left = static_cast<std::uint16_t>(gFuzzAdrSize < 0xFFFF ? gFuzzAdrSize : 0xFFFF);
        s.default_parity_a = 2;
        s.default_parity_b = 1;
        s.label_count = static_cast<std::uint8_t>(flags % 5);
        FuzzAdrStream(wa, wa->net.net_file, s, reader == 3 ? 1 : 0);
        break;
    }
    case 4:
    {
        // Starts from the current hooks and replaces four, so the rest of the host's functions
        // stay in place.
        MDB_host_hooks_type hooks = MDB_get_host_hooks();
        hooks.sid_open = FuzzAdrSidOpen;
        hooks.sid_close = FuzzAdrSidClose;
        hooks.sid_iterate_first = FuzzAdrSidFirst;
        hooks.sid_iterate_next = FuzzAdrSidNext;
        MDB_set_host_hooks(&hooks);
        mdb_apt_adr_srch_wa_type points;
        mdb_apt_init_adr_srch_wa(&points);
        if (mdb_apt_open_adr_srch_wa(flags, &points) == 0)
        {
            for (std::uint32_t link = 0; link < 64; ++link)
            {
                std::uint32_t offset = 0;
                if (mdb_apt_get_link_address_data_offset(&points, link, &offset) != 0)
                    break;
            }
            // A format-2 link referring into the side file, over the same bytes.
            wa->net.value67_size = gFuzzAdrSize;
            MDB_ulnk_hdr_type link{};
            link.adr_flag = 1;
            const mdb_lnk_loc_type loc{0, 1, 3, 4};
            auto h = std::make_unique<mdb_uadr_hdr_type>();
            (void)mdb_get_adr_hdr(wa, &link, h.get(), &loc, &points);
        }
        // Reached whether or not the open succeeded, which is why the init call has to come before
        // it.
        mdb_apt_close_adr_srch_wa(&points);
        break;
    }
    default:
        FuzzAdrGeo(wa->net.net_file, static_cast<std::uint8_t>(flags));
        break;
    }
    return 0;
}
