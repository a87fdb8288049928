// Opens arbitrary bytes as a map tile and closes it again. The first byte chooses the form:
// bit 0 set, one OMP container (the rest of the input); clear, separate subfiles TRE, RGN,
// LBL, NET and NOD, each given by a 16-bit little-endian length and its bytes. Its upper bits
// choose the host's page size. An opened tile also makes its first huffman tables ready and
// decodes its own bytes with them, and reads var-size numbers through the byte reader and the
// bit readers, forwards from the RGN feature data and backwards from the RGN file's end.
// Nothing may crash, read outside its input, hang or leak.
#include "fuzz_Target.h"

#include "UNT/MDB/core/mdb_BitBuffer.h"
#include "UNT/MDB/core/mdb_FileBuffer.h"
#include "UNT/MDB/core/mdb_Huffman.h"
#include "UNT/MDB/core/mdb_WorkArea.h"

#include "fuzz_MdbTileFiles.h"
#include "mapwriter/mdbw_TileHost.h"

#include <cstddef>
#include <cstdint>
#include <new>

namespace
{
void FuzzMdbHuffman(MDB_work_area_tag_type* wa, const std::uint8_t* data, std::size_t size)
{
    for (std::uint32_t record = 0; record < 6; ++record)
    {
        MDB_huffman_tbl_type table{};
        if (mdb_get_huffman_tbl(wa, record, &table) != 0)
            continue;
        std::uint8_t out[64];
        std::uint32_t pending = 0;
        std::uint8_t count = 0;
        const auto n = static_cast<std::uint32_t>(size < 48 ? size : 48);
        mdb_unpack_huffman(out, -static_cast<std::int32_t>(sizeof out), &table, data, n / 2,
                           &pending, &count, nullptr);
        mdb_unpack_huffman(out, sizeof out, &table, data + n / 2, n - n / 2, &pending, &count,
                           nullptr);
        bool repeats = false;
        mdb_check_huffman_duplicates(&table, &repeats);
        mdb_release_huffman_tbl(&table);
    }
}
void FuzzMdbReaders(MDB_work_area_tag_type* wa)
{
    MDB_file_hndl_type rgn = wa->rgn.rgn_file;
    std::uint32_t value = 0;
    std::uint16_t small = 0;
    std::uint16_t flags = 0;
    std::uint8_t width = 0;
    std::uint8_t buffer[16];
    mdb_fbuf_type fbuf;
    if (mdb_fbuf_init(&fbuf, rgn, static_cast<std::int32_t>(wa->rgn.rgn_data_offset & 0x7FFFFFFF),
                      buffer, sizeof buffer) == 0)
        for (int i = 0; i < 16 && mdb_fbuf_get_var_fld_size(&fbuf, &value) == 0 &&
                        mdb_fbuf_get_sm_var_sz_fld(&fbuf, &small, &flags, &width) == 0;
             ++i)
            mdb_fbuf_seek(&fbuf, fbuf.file_pos - 1);
    mdb_fbitbuf_tag_type bits;
    if (mdb_fbitbuf_init(rgn, wa->rgn.rgn_data_offset, 3, &bits) == 0)
        for (int i = 0; i < 16 && mdb_fbitbuf_get_var_sz(&bits, &value) == 0 &&
                        mdb_fbitbuf_get_bits(&bits, &value, 1 + value % 32) == 0;
             ++i)
            if (mdb_fbitbuf_prepend(&bits, value, 1 + value % 32) != 0)
                break;
    const std::uint32_t size = mdb_fseek(rgn, 0, 2);
    if (size != 0xFFFFFFFFu && size > 0 && mdb_fbitbuf_rev_init(rgn, size - 1, 5, &bits) == 0)
        for (int i = 0; i < 16 && mdb_fbitbuf_rev_get_sm_var_sz(&bits, &small, &flags, &width) == 0;
             ++i)
            if (mdb_fbitbuf_rev_skip_var_sz(&bits) != 0 ||
                mdb_fbitbuf_rev_fetch(&bits, &value, 31) != 0)
                break;
}
} // namespace

KELVANE_FUZZ_TARGET(MdbOpen, data, size)
{
    if (size < 1)
        return 0;
    const bool omp = data[0] & 1;
    const std::uint32_t page_size = 1u << (data[0] >> 1 & 0x0F);
    mdbw::TileHost_t host(FuzzMdbTileFiles(data + 1, size - 1, omp), omp, page_size);
    auto* wa = static_cast<MDB_work_area_tag_type*>(::operator new(sizeof(MDB_work_area_tag_type)));
    MDB_create_work_area(wa);
    if (MDB_open(wa, "F", nullptr, host.Handle()) == 0)
    {
        FuzzMdbHuffman(wa, data, size);
        FuzzMdbReaders(wa);
        MDB_close(wa);
    }
    MDB_destroy_work_area(wa);
    ::operator delete(wa);
    return 0;
}
