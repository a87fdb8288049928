// Opens arbitrary bytes as a SID container, a G2S segment-id file or a TRF traffic table:
// the first byte modulo 3 chooses (0 SID, 1 G2S, 2 TRF), the rest is the file. An opened
// file has every text read, every map and part number walked, every country record read and
// 100 lookups run. Nothing may crash, read outside its input, hang or leak.
#include "fuzz_Target.h"

#include "UNT/MDB/sidefiles/mdb_G2s.h"
#include "UNT/MDB/sidefiles/mdb_Sid.h"
#include "UNT/MDB/sidefiles/mdb_Trf.h"

#include "mapwriter/mdbw_TileHost.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>

namespace
{
// The hook functions get no context argument that could carry the input, so it is handed to them
// through these two globals. They point into the caller's bytes and hold good for one run only.
const std::uint8_t* gFuzzSidG2sTrfData = nullptr;
std::uint32_t gFuzzSidG2sTrfSize = 0;

// Each call makes a new handle on the same bytes, and whoever receives it has to close it.
MDB_file_hndl_type FuzzSidG2sTrfOpen()
{
    return mdbw::OpenMemoryFile(gFuzzSidG2sTrfData, gFuzzSidG2sTrfSize, 64);
}

// Ignores which container is asked for and reports success. The handle goes to the work area, and
// FuzzSidClose gives it back.
int FuzzSidOpen(MDB_sid_hndl_type, MDB_file_hndl_type* file)
{
    *file = FuzzSidG2sTrfOpen();
    return 0;
}

int FuzzSidClose(MDB_sid_hndl_type*, MDB_sid_wa_type* work_area)
{
    mdb_fclose(&work_area->sid_file);
    return 0;
}

// Refuses a null destination, or one that already holds a file, so an open handle is not
// overwritten and lost. The name is ignored.
int FuzzStandardOpen(MDB_user_hndl_type_struct*, MDB_file_hndl_type* file, const char*)
{
    if (!file || *file)
        return 1;
    *file = FuzzSidG2sTrfOpen();
    return 0;
}

void FuzzSid()
{
    MDB_sid_wa_type wa;
    MDB_sid_init_wa(&wa);
    if (MDB_sid_open_wa(1, &wa) != 0)
        return;
    // A getter that succeeds hands over a string that must be released with std::free. The pointer
    // is reset for each getter, so no string is freed twice.
    for (auto get :
         {MDB_sid_get_file_description_str, MDB_sid_get_part_number_str, MDB_sid_get_copyright_str})
    {
        char* text = nullptr;
        if (get(&wa, &text) == 0)
            std::free(text);
    }
    MDB_sid_close_wa(&wa);
}

// TRF_close also runs after a failed open, which is why the work area is initialised before the
// open is tried.
void FuzzTrf()
{
    TRF_wa_type wa;
    TRF_init_work_area(&wa);
    // The loop is the body of this test, so records are read only from an opened table. At most
    // 100 are read, and the first failure ends the walk.
    if (TRF_open(&wa, "F.TRF", nullptr) == 0)
        for (std::uint32_t i = 0; i < wa.cntry_count && i < 100; ++i)
        {
            trf_cntry_tbl_rec_type record{};
            record.index = static_cast<std::uint16_t>(i);
            if (trf_get_cntry_rec(&wa, &record) != 0)
                break;
        }
    TRF_close(&wa);
}

void FuzzG2s(const std::uint8_t* data, std::size_t size)
{
    auto wa = std::make_unique<MDB_g2s_wa_type>();
    MDB_g2s_init_wa(wa.get());
    if (MDB_g2s_open_wa(FuzzSidG2sTrfOpen(), wa.get()) == 0)
    {
        std::uint32_t iterator = 0, id = 0;
        // The empty body is intended: the calls do the work. The walk ends on a non-zero status or
        // once the iterator reaches 1000.
        for (int s = MDB_g2s_map_info_get_first(wa.get(), &id, &iterator);
             s == 0 && iterator < 1000; s = MDB_g2s_map_info_get_next(wa.get(), &id, &iterator))
        {
        }
        char text[13];
        for (int s = MDB_g2s_htf_part_number_get_first(wa.get(), text, &iterator); s == 0;
             s = MDB_g2s_htf_part_number_get_next(wa.get(), text, &iterator))
        {
        }
        auto lists = std::make_unique<MDB_g2s_ssid_list_type[]>(2);
        for (std::uint32_t i = 0; i < 100; ++i)
        {
            // Repeats one input byte in all four bytes and adds i: byte 0x12 at i = 2 gives
            // 0x12121214. The choosing byte is part of data here, so size is at least 1 and the
            // modulo is defined.
            const std::uint32_t v = data[i % size] * 0x01010101u + i;
            // Odd rounds look up an adjacency and even ones a line, with the second argument
            // running over 1 to 3.
            if (i % 2)
                (void)MDB_g2s_get_ssids_for_adjacency(wa.get(), nullptr, 1 + i % 3, v, i % 4 < 2,
                                                      i % 3 == 0, v >> 3, v >> 5, i % 7,
                                                      lists.get());
            else
                (void)MDB_g2s_get_ssids_for_line(wa.get(), nullptr, 1 + i % 3, v | 0x2000,
                                                 i % 4 == 0, lists.get());
        }
    }
    MDB_g2s_close_wa(wa.get());
}
} // namespace

// The current hooks are fetched first, so only the three replaced ones change, and they stay set
// after the run. Both globals must be filled before the switch, because the drivers open their
// file through them. A one-byte input gives an empty file.
KELVANE_FUZZ_TARGET(MdbSidG2sTrf, data, size)
{
    if (size < 1)
        return 0;
    MDB_host_hooks_type hooks = MDB_get_host_hooks();
    hooks.sid_open = FuzzSidOpen;
    hooks.sid_close = FuzzSidClose;
    hooks.standard_fopen = FuzzStandardOpen;
    MDB_set_host_hooks(&hooks);
    gFuzzSidG2sTrfData = data + 1;
    gFuzzSidG2sTrfSize = static_cast<std::uint32_t>(size - 1);
    switch (data[0] % 3)
    {
    case 0:
        FuzzSid();
        break;
    case 1:
        FuzzG2s(data, size);
        break;
    default:
        FuzzTrf();
        break;
    }
    return 0;
}
