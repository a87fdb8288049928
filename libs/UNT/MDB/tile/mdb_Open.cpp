// Opening and closing a map tile (MDB_open, MDB_close) and its subfiles, separately or from
// an OMP container.
#include "UNT/MDB/core/mdb_WorkArea.h"

#include "UNT/MDB/core/mdb_Huffman.h"
#include "UNT/MDB/core/mdb_Seams.h"
#include "UNT/MDB/core/mdb_Status.h"
#include "UNT/MDB/tile/mdb_Headers.h"
#include "UNT/MDB/tile/mdb_MapId.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

namespace
{
// The level table holds one record per level 0 to 8.
constexpr std::uint32_t gcOpenLevelTblMax = 4 * gcMdbLevelCount;
constexpr std::uint32_t gcOpenOmpFlagsOffset = 21;
constexpr MDB_bbox_type gcOpenWorldBox = {0x40000000, 0x7FFFFFFF,
                                          static_cast<std::int32_t>(0xC0000000),
                                          static_cast<std::int32_t>(0x80000000)};

// Reads count bytes at an absolute file offset. Callers add the subfile's start themselves for
// header reads.
int OpenRead(MDB_file_hndl_type file, std::uint32_t offset, void* destination, std::uint32_t count)
{
    // mdb_fread takes a signed offset, so anything above 0x7FFFFFFF is refused before the cast
    // could make it negative.
    if (offset > 0x7FFFFFFFu)
        return MDB_STATUS_FAILURE;
    return count == 0
               ? MDB_STATUS_SUCCESS
               : mdb_fread(file, static_cast<std::int32_t>(offset), destination, count, nullptr);
}

// A subfile header: its 16-bit length at start, then min(length, capacity) bytes into the
// buffer, whose other bytes are zero.
int OpenReadHeader(MDB_file_hndl_type file, std::uint32_t start, std::uint8_t* buffer,
                   std::uint32_t capacity, std::uint16_t* length)
{
    // Fields beyond the end of a short header then parse as zero.
    std::memset(buffer, 0, capacity);
    std::uint8_t bytes[2];
    const int status = OpenRead(file, start, bytes, 2);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    *length = static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8);
    // The length counts its own two bytes, so the read starts again at start. The caller gets the
    // full length even when fewer bytes were kept.
    return OpenRead(file, start, buffer, std::min<std::uint32_t>(*length, capacity));
}

void OpenClose(MDB_file_hndl_type* file)
{
    // Handles that were never opened are skipped, and the null afterwards lets MDB_close run over
    // a tile that is partly open.
    if (MDB_fopen_chk(*file))
        mdb_fclose(file);
    *file = nullptr;
}

void OpenCopyName(char destination[11], const char* name)
{
    // At most ten characters are copied, which leaves room for the terminator; a null name gives
    // an empty string.
    std::size_t n = 0;
    while (name && n < 10 && name[n] != '\0')
    {
        destination[n] = name[n];
        ++n;
    }
    destination[n] = '\0';
}

// MDB_open asks this before it initialises the work area, while the old handles can still be
// closed.
bool OpenAnyFile(const MDB_work_area_tag_type* wa)
{
    return MDB_fopen_chk(wa->tre.tre_file) || MDB_fopen_chk(wa->rgn.rgn_file) ||
           MDB_fopen_chk(wa->lbl.lbl_file) || MDB_fopen_chk(wa->net.net_file) ||
           MDB_fopen_chk(wa->net.net_file2) || MDB_fopen_chk(wa->nod_wa.nod_file) ||
           MDB_fopen_chk(wa->nod_wa.nod_file2) || MDB_fopen_chk(wa->srt_wa.srt_file) ||
           MDB_fopen_chk(wa->dem_wa.dem_file);
}

// Reads the header, then the level table, and derives the subdivision numbering from it. On
// failure the file stays open, and MDB_open closes it through OpenFail.
int OpenTre(MDB_work_area_tag_type* wa, std::uint32_t* map_id)
{
    MDB_tre_block_type& tre = wa->tre;
    int status =
        mdb_open_db_file(&tre.tre_file, wa->id.map_name, ".TRE", wa->id.user_hndl, &tre.tre_base);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    std::uint8_t header[gcMdbTreHdrSize];
    std::uint16_t length = 0;
    status = OpenReadHeader(tre.tre_file, tre.tre_base, header, sizeof header, &length);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    const MDB_cmn_hdr_type cmn = mdb_cmn_hdr_parse(header);
    if (!mdb_cmn_hdr_is(cmn, "TRE") || !mdb_tre_version_ok(cmn.version_word()))
        return MDB_STATUS_FAILURE;
    std::uint32_t map_id_field = 0;
    mdb_tre_hdr_parse(header, &tre, &map_id_field, &wa->id.bbox);

    // Level table.
    if (tre.level_tbl_size > gcOpenLevelTblMax)
        return MDB_STATUS_FAILURE;
    // The size check above is what keeps this read inside the fixed buffer.
    std::uint8_t levels[gcOpenLevelTblMax];
    status = OpenRead(tre.tre_file, tre.level_tbl_offset, levels, tre.level_tbl_size);
    if (status != MDB_STATUS_SUCCESS)
        return status;

    *map_id = length >= 117
                  ? map_id_field & 0xFFFFFFF
                  : mdb_map_id_from_name(wa->id.map_name, cmn.month, cmn.day, cmn.hour, cmn.minute);
    // We have no descrambler for the level table: a scrambled one cannot be read.
    if (length >= 171 && mdb_hdr_u32(header, 170) != 0)
        return MDB_STATUS_FAILURE;

    // The limits start crossed so that the first record sets both. An empty table leaves min above
    // max, which the per-level step below tests for.
    tre.min_level = gcMdbLevelCount - 1;
    tre.max_level = 0;
    // All levels start as inherited; a record without bit 7 clears the bit of its level.
    tre.inherited_levels = 0xFFFF;
    for (std::uint32_t at = 0; at + 4 <= tre.level_tbl_size; at += 4)
    {
        // Record 0x00051683 is level 3 with the inherited bit set, 22 coordinate bits and 5
        // subdivisions.
        const std::uint32_t record = mdb_hdr_u32(levels, at);
        const unsigned level = record & 0x7F;
        // The level indexes the per-level arrays below, so a value above 8 must stop here.
        if (level >= gcMdbLevelCount)
            return MDB_STATUS_FAILURE;
        const auto count = static_cast<std::uint16_t>(record >> 16);
        tre.subdiv_count = static_cast<std::uint16_t>(tre.subdiv_count + count);
        tre.level_subdiv_count[level] = count;
        tre.level_bits[level] = static_cast<std::uint8_t>(record >> 8);
        // This is the default; a non-zero byte in the per-level record table replaces it later.
        tre.level_display_bits[level] = tre.level_bits[level];
        if ((record & 0x80) == 0)
            tre.inherited_levels =
                static_cast<std::uint16_t>(tre.inherited_levels & ~(1u << level));
        tre.min_level = std::min<std::uint8_t>(tre.min_level, static_cast<std::uint8_t>(level));
        tre.max_level = std::max<std::uint8_t>(tre.max_level, static_cast<std::uint8_t>(level));
    }
    // Subdivisions are numbered from 1, highest level first. With 1, 4 and 9 subdivisions at
    // levels 2, 1 and 0, the first numbers are 1, 2 and 6.
    std::uint16_t running = 1;
    for (int level = gcMdbLevelCount - 1; level >= 0; --level)
        if (tre.level_subdiv_count[level] > 0)
        {
            tre.level_first_subdiv[level] = running;
            running = static_cast<std::uint16_t>(running + tre.level_subdiv_count[level]);
        }
    // This needs the total from the level loop: 20 subdivisions and a last index value of 5 give
    // 16.
    if (cmn.year >= 2001 && length > 134)
        tre.ext_ofs_first_subdiv =
            static_cast<std::uint16_t>(tre.subdiv_count + 1 - tre.ext_ofs_last_index);

    // Per-level record table.
    if (length >= 199 && tre.max_level >= tre.min_level)
    {
        const std::uint32_t offset = mdb_hdr_u32(header, 188);
        const std::uint32_t size = mdb_hdr_u32(header, 192);
        const std::uint16_t rec_size = mdb_hdr_u16(header, 196);
        // The cap at the number of levels between min and max keeps the index below inside
        // level_display_bits. A record size of 0 means no records.
        const std::uint32_t count =
            rec_size == 0
                ? 0
                : std::min<std::uint32_t>(size / rec_size, tre.max_level - tre.min_level + 1u);
        for (std::uint32_t i = 0; i < count; ++i)
        {
            std::uint8_t bits = 0;
            // Only the first byte of each record is used; rec_size is just the stride.
            status = OpenRead(tre.tre_file, offset + i * rec_size, &bits, 1);
            if (status != MDB_STATUS_SUCCESS)
                return status;
            if (bits != 0)
                tre.level_display_bits[tre.min_level + i] = bits;
        }
    }
    if (cmn.year >= 2001 && length < 171)
        return MDB_STATUS_FAILURE;
    if (mdb_is_fhs_map(header))
    {
        tre.map_class = 71;
        tre.map_subclass = 6;
    }
    return MDB_STATUS_SUCCESS;
}

// Reads the main header and, when bit 0 of its flags is set, a second header with a length of its
// own.
int OpenRgn(MDB_work_area_tag_type* wa)
{
    MDB_rgn_block_type& rgn = wa->rgn;
    int status =
        mdb_open_db_file(&rgn.rgn_file, wa->id.map_name, ".RGN", wa->id.user_hndl, &rgn.rgn_base);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    std::uint8_t header[gcMdbRgnHdrSize];
    std::uint16_t length = 0;
    status = OpenReadHeader(rgn.rgn_file, rgn.rgn_base, header, sizeof header, &length);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    const MDB_cmn_hdr_type cmn = mdb_cmn_hdr_parse(header);
    if (!mdb_cmn_hdr_is(cmn, "RGN") || cmn.version_word() != 1)
        return MDB_STATUS_FAILURE;
    mdb_rgn_hdr_parse(header, &rgn);
    if ((rgn.rgn_flags & 1) == 0)
        return MDB_STATUS_SUCCESS;
    // The extension starts where the main header ends, so the main header's length is also its
    // offset.
    if (length > gcMdbRgnHdrSize)
        return MDB_STATUS_FAILURE;
    std::uint8_t extension[gcMdbRgnExtSize];
    std::uint16_t ext_length = 0;
    status = OpenReadHeader(rgn.rgn_file, rgn.rgn_base + length, extension, sizeof extension,
                            &ext_length);
    if (status == MDB_STATUS_SUCCESS)
        mdb_rgn_ext_parse(extension, &rgn);
    return status;
}

int OpenLbl(MDB_work_area_tag_type* wa)
{
    MDB_lbl_block_type& lbl = wa->lbl;
    int status =
        mdb_open_db_file(&lbl.lbl_file, wa->id.map_name, ".LBL", wa->id.user_hndl, &lbl.lbl_base);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    // The first 14 bytes are enough to check the type and version; the header is then read again
    // in full once they are accepted.
    std::uint8_t header[gcMdbLblHdrSize] = {};
    status = OpenRead(lbl.lbl_file, lbl.lbl_base, header, 14);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    const MDB_cmn_hdr_type cmn = mdb_cmn_hdr_parse(header);
    if (!mdb_cmn_hdr_is(cmn, "LBL") || cmn.version_word() != 1)
        return MDB_STATUS_FAILURE;
    std::uint16_t length = 0;
    status = OpenReadHeader(lbl.lbl_file, lbl.lbl_base, header, sizeof header, &length);
    if (status == MDB_STATUS_SUCCESS)
        mdb_lbl_hdr_parse(header, &lbl);
    return status;
}

// The natural-guidance preposition table named by the LBL descriptor at 596; none when the
// descriptor gives no index.
void OpenNgPrep(MDB_work_area_tag_type* wa)
{
    const MDB_lbl_block_type& lbl = wa->lbl;
    // Clearing first means that a tile without the table keeps nothing from an earlier one.
    wa->ng_prep = {};
    if (lbl.tbl596.size == 0)
        return;
    // This is the LBL handle itself, not a second open, so MDB_close clears the struct without
    // closing it.
    wa->ng_prep.file = lbl.lbl_file;
    wa->ng_prep.index_offset = lbl.tbl596.offset;
    wa->ng_prep.index_size = lbl.tbl596.size;
    wa->ng_prep.record_bits = static_cast<std::uint16_t>(lbl.tbl596.rec_size);
    wa->ng_prep.widths = lbl.tbl596_words[0];
    wa->ng_prep.entry_offset = lbl.tbl596_words[1];
}

// The NET subfile is optional: any failure leaves the map without a road network.
void OpenNet(MDB_work_area_tag_type* wa)
{
    MDB_net_block_type& net = wa->net;
    std::uint32_t second_base = 0;
    // The subfile is opened twice to give two handles. The second open is tried only when the
    // first worked, and its start offset is not kept.
    bool good = mdb_open_db_file(&net.net_file, wa->id.map_name, ".NET", wa->id.user_hndl,
                                 &net.net_base) == MDB_STATUS_SUCCESS &&
                mdb_open_db_file(&net.net_file2, wa->id.map_name, ".NET", wa->id.user_hndl,
                                 &second_base) == MDB_STATUS_SUCCESS;
    std::uint8_t header[gcMdbNetHdrSize];
    std::uint16_t length = 0;
    if (good)
    {
        // The length is tested before the header is read, because a NET header longer than the
        // buffer is rejected here rather than cut short.
        std::uint8_t bytes[2];
        good = OpenRead(net.net_file, net.net_base, bytes, 2) == MDB_STATUS_SUCCESS &&
               (bytes[0] | bytes[1] << 8) <= static_cast<int>(gcMdbNetHdrSize) &&
               OpenReadHeader(net.net_file, net.net_base, header, sizeof header, &length) ==
                   MDB_STATUS_SUCCESS;
    }
    if (good)
    {
        const MDB_cmn_hdr_type cmn = mdb_cmn_hdr_parse(header);
        good = mdb_cmn_hdr_is(cmn, "NET") && cmn.version_word() == 1;
    }
    if (!good)
    {
        OpenClose(&net.net_file);
        OpenClose(&net.net_file2);
        // The reset must follow the closes, since it wipes both handles.
        net = {};
        return;
    }
    mdb_net_hdr_parse(header, &net);
    // The level counts come from OpenTre, so the TRE has to be read before the NET.
    mdb_net_level_index(wa->tre.level_subdiv_count, net.level_index);
}

// Returns the first error unchanged; the status of the close itself is dropped.
int OpenFail(MDB_work_area_tag_type* wa, int status)
{
    MDB_close(wa);
    return status;
}
} // namespace

// Opens base_name + extension as a file of its own, or the OMP container when the host says the
// subfile is in one. *start receives the subfile's offset, which is 0 for a separate file. A
// container that fails a check is closed again before returning.
int mdb_open_db_file(MDB_file_hndl_type* file, const char* base_name, const char* extension,
                     MDB_user_hndl_type_struct* host, std::uint32_t* start)
{
    *start = 0;
    if (!base_name || !extension)
        return MDB_STATUS_FAILURE;
    if (!mdb_is_omp_file(base_name, extension, host))
        return mdb_fopen(host, file, (std::string(base_name) + extension).c_str());

    // The slot is the offset in the container header of the subfile's 32-bit start; 0 marks an
    // unknown extension.
    std::uint32_t slot = 0;
    const auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; };
    // The extension carries its dot, so index 1 is its first letter.
    if (std::strlen(extension) >= 3)
        switch (upper(extension[1]))
        {
        case 'D':
            slot = 45;
            break;
        case 'L':
            slot = 33;
            break;
        case 'M':
            slot = 49;
            break;
        case 'N':
            // Two extensions share the first letter N, and the second letter separates them: O
            // selects 41, anything else 37.
            slot = upper(extension[2]) == 'O' ? 41 : 37;
            break;
        case 'R':
            slot = 29;
            break;
        case 'T':
            slot = 25;
            break;
        default:
            break;
        }
    int status = mdb_fopen(host, file, (std::string(base_name) + ".OMP").c_str());
    if (status != MDB_STATUS_SUCCESS)
        return status;
    std::uint8_t header[gcMdbOmpHdrSize] = {};
    std::uint16_t length = 0;
    // From here each step runs only while the status is good, so every failure reaches the single
    // cleanup at the end.
    if (slot == 0)
        status = MDB_STATUS_FAILURE;
    if (status == MDB_STATUS_SUCCESS)
        status = OpenRead(*file, 0, header, 2);
    if (status == MDB_STATUS_SUCCESS)
    {
        length = mdb_hdr_u16(header, 0);
        status = OpenRead(*file, 12, header + 12, 2);
    }
    if (status == MDB_STATUS_SUCCESS && !mdb_omp_version_ok(mdb_hdr_u16(header, 12)))
        status = MDB_STATUS_FAILURE;
    if (status == MDB_STATUS_SUCCESS)
        status = OpenRead(*file, gcOpenOmpFlagsOffset, header + gcOpenOmpFlagsOffset, 4);
    // Either of bits 1 and 2 in the flags word makes the container unreadable here.
    if (status == MDB_STATUS_SUCCESS && (mdb_hdr_u32(header, gcOpenOmpFlagsOffset) & 6) != 0)
        status = MDB_STATUS_FAILURE;
    // A slot at or past the header length is not read and stays zero, which the test below treats
    // as no such subfile. A 45-byte header therefore has no entry at slot 45.
    if (status == MDB_STATUS_SUCCESS && slot < length)
        status = OpenRead(*file, slot, header + slot, 4);
    if (status == MDB_STATUS_SUCCESS)
        *start = mdb_hdr_u32(header, slot);
    if (status == MDB_STATUS_SUCCESS && *start == 0)
        status = MDB_STATUS_FAILURE;
    if (status != MDB_STATUS_SUCCESS)
    {
        OpenClose(file);
        *start = 0;
    }
    return status;
}

// Opens the NOD subfile on two handles and parses its header and extension. words is optional and
// receives n raw header words. After a failure both handles are closed.
int MDB_open_nod_file(MDB_nod_wa_type* nod, const char* base_name, MDB_user_hndl_type_struct* host,
                      std::uint32_t* words, std::uint32_t n)
{
    // Old handles are closed before the state is initialised, so the function can be called again
    // on the same NOD state.
    OpenClose(&nod->nod_file);
    OpenClose(&nod->nod_file2);
    MDB_init_node_work_area(nod);
    nod->ext_value26 = 1023;

    std::uint32_t second_base = 0;
    int status = mdb_open_db_file(&nod->nod_file, base_name, ".NOD", host, &nod->nod_base);
    if (status == MDB_STATUS_SUCCESS)
        status = mdb_open_db_file(&nod->nod_file2, base_name, ".NOD", host, &second_base);
    std::uint8_t header[gcMdbNodHdrSize];
    std::uint16_t length = 0;
    if (status == MDB_STATUS_SUCCESS)
    {
        std::uint8_t bytes[2];
        status = OpenRead(nod->nod_file, nod->nod_base, bytes, 2);
        // As with the NET, a header longer than the known size is refused instead of being cut
        // short.
        if (status == MDB_STATUS_SUCCESS &&
            (bytes[0] | bytes[1] << 8) > static_cast<int>(gcMdbNodHdrSize))
            status = MDB_STATUS_FAILURE;
    }
    if (status == MDB_STATUS_SUCCESS)
        status = OpenReadHeader(nod->nod_file, nod->nod_base, header, sizeof header, &length);
    if (status == MDB_STATUS_SUCCESS)
    {
        const MDB_cmn_hdr_type cmn = mdb_cmn_hdr_parse(header);
        if (!mdb_cmn_hdr_is(cmn, "NOD") || cmn.version_word() != 1)
            status = MDB_STATUS_FAILURE;
    }
    std::uint8_t extension[gcMdbNodExtSize] = {};
    // When an earlier step failed before the header was read, length is still 0 and the
    // uninitialised buffer is not looked at.
    const std::uint16_t ext_length = length >= 49 ? mdb_hdr_u16(header, 47) : 0;
    if (status == MDB_STATUS_SUCCESS && ext_length != 0)
        status = OpenRead(nod->nod_file, nod->nod_base + gcMdbNodExtOffset, extension,
                          std::min<std::uint32_t>(ext_length, gcMdbNodExtSize));
    if (status != MDB_STATUS_SUCCESS)
    {
        OpenClose(&nod->nod_file);
        OpenClose(&nod->nod_file2);
        return status;
    }
    mdb_nod_hdr_parse(header, nod);
    if (words)
    {
        // Zeroing first leaves zeros in the words that a short header, or an n above 8, does not
        // fill.
        std::memset(words, 0, 4ull * n);
        if (length >= 68)
            std::memcpy(words, header + 71, std::min<std::uint64_t>(4ull * n, 32));
    }
    if (length >= 104)
    {
        mdb_nod_ext_parse(extension, ext_length, nod);
        // These search fields get all-ones defaults only when the header is long enough to have an
        // extension.
        std::fill(std::begin(nod->search_unset), std::end(nod->search_unset), 0xFFFFFFFFu);
        std::fill(std::begin(nod->search_bytes), std::end(nod->search_bytes), 255);
    }
    return MDB_STATUS_SUCCESS;
}

// TRE, RGN and LBL are required and opened in that order. NET, NOD and DEM are optional, though a
// NOD or DEM that opens can still fail the tile, and the SRT is required once it is named.
// Failures after the TRE step begins go through OpenFail, which closes whatever was opened.
int MDB_open(MDB_work_area_tag_type* wa, const char* base_name, const char* srt_name,
             MDB_user_hndl_type_struct* host)
{
    if (!wa)
        return MDB_STATUS_FAILURE;
    if (OpenAnyFile(wa))
        MDB_close(wa);
    MDB_init_work_area(wa);
    if (!base_name)
        return MDB_STATUS_FAILURE;
    // The subfiles are opened under this copy, so a base name longer than ten characters is cut
    // for them too.
    OpenCopyName(wa->id.map_name, base_name);
    OpenCopyName(wa->id.srt_name, srt_name);
    wa->id.user_hndl = host;

    std::uint32_t map_id = 0;
    int status = OpenTre(wa, &map_id);
    if (status == MDB_STATUS_SUCCESS)
        status = OpenRgn(wa);
    if (status == MDB_STATUS_SUCCESS)
        status = OpenLbl(wa);
    if (status != MDB_STATUS_SUCCESS)
        return OpenFail(wa, status);
    // This comes after OpenLbl because it copies the LBL handle and descriptor.
    OpenNgPrep(wa);
    OpenNet(wa);

    if (MDB_open_nod_file(&wa->nod_wa, wa->id.map_name, host, nullptr, 0) == MDB_STATUS_SUCCESS)
    {
        // A tile with a routing graph needs a TRE header of at least 171 bytes, while one without
        // may be shorter.
        if (wa->tre.header_length < 171)
            return OpenFail(wa, MDB_STATUS_FAILURE);
        // Bit 8 of the NOD flags replaces bit 5 of the TRE properties: flags 0x100 sets 0x20,
        // flags 0 clears it.
        wa->tre.tre_props = (wa->tre.tre_props & ~0x20u) | (wa->nod_wa.flags >> 8 & 1) << 5;
        // The subdivisions' road references name link blocks of a format-2 routing graph.
        if (wa->nod_wa.value107 != 0)
            wa->road_ref.link_blocks = mdb_nod_lctn_count(&wa->nod_wa);
    }
    else
    {
        // No routing graph; the NOD state keeps only its defaults.
        MDB_init_node_work_area(&wa->nod_wa);
    }

    // An empty name skips the SRT without an error.
    if (wa->id.srt_name[0] != '\0')
    {
        status = mdb_seams().open_srt_file(wa, wa->id.srt_name);
        if (status != MDB_STATUS_SUCCESS)
            return OpenFail(wa, status);
    }

    MDB_init_dem_work_area(&wa->dem_wa);
    if (mdb_open_db_file(&wa->dem_wa.dem_file, wa->id.map_name, ".DEM", host,
                         &wa->dem_wa.dem_base) == MDB_STATUS_SUCCESS)
    {
        status = mdb_seams().dem_read_header(wa);
        // Status 3 from the header reader drops the elevation data and keeps the tile; other
        // errors fail the whole open.
        if (status == MDB_STATUS_NOTHING)
        {
            OpenClose(&wa->dem_wa.dem_file);
            MDB_init_dem_work_area(&wa->dem_wa);
        }
        else if (status != MDB_STATUS_SUCCESS)
            return OpenFail(wa, status);
    }
    else
        MDB_init_dem_work_area(&wa->dem_wa);

    MDB_search_state_type& s = wa->search;
    s.srch_bbox.outer = gcOpenWorldBox;
    s.srch_bbox.inner = *MDB_get_invalid_bbox();
    // Searches begin at the lowest level found in the level table.
    s.rsltn_level = wa->tre.min_level;
    s.active_filter = nullptr;
    s.index_threshold = 0;
    s.point_filter = nullptr;
    s.point_filter_user = nullptr;
    mdb_reset_srch_wa(wa);
    wa->point_filter.clear();
    wa->point_filter.make_exclusive();
    wa->line_filter.clear();
    wa->line_filter.make_exclusive();
    wa->area_filter.clear();
    wa->area_filter.make_exclusive();
    // The id is set last, so a tile that failed through OpenFail keeps the 0 that MDB_close wrote.
    wa->id.map_id = map_id;
    return MDB_STATUS_SUCCESS;
}

// Releases files, caches and tables, and copes with a tile that is only partly open. The work area
// itself must not be null.
int MDB_close(MDB_work_area_tag_type* wa)
{
    wa->id.map_id = 0;
    mdb_cleanup_flist_cache(&wa->search.area_flist_cache);
    mdb_cleanup_flist_cache(&wa->search.line_flist_cache);
    mdb_cleanup_flist_cache(&wa->search.point_flist_cache);
    OpenClose(&wa->rgn.rgn_file);
    OpenClose(&wa->lbl.lbl_file);
    // Its file member is a copy of the LBL handle just closed, so it must not outlive it.
    wa->ng_prep = {};
    OpenClose(&wa->net.net_file);
    OpenClose(&wa->net.net_file2);
    OpenClose(&wa->nod_wa.nod_file);
    OpenClose(&wa->nod_wa.nod_file2);
    OpenClose(&wa->srt_wa.srt_file);
    OpenClose(&wa->dem_wa.dem_file);
    for (unsigned i = 0; i < 4; ++i)
    {
        // Freeing a null pointer does nothing, and the pointers are set to null so that a second
        // close cannot free them twice.
        std::free(wa->rgn.huff_cache[i]);
        wa->rgn.huff_cache[i] = nullptr;
        wa->rgn.huff_cache_size[i] = 0;
        wa->rgn.huff_stale[i] = 0;
    }
    std::free(wa->lbl.token_cache);
    wa->lbl.token_cache = nullptr;
    std::free(wa->lbl.phonetic_cache);
    wa->lbl.phonetic_cache = nullptr;
    std::free(wa->net.road_buffer);
    wa->net.road_buffer = nullptr;
    mdb_release_huffman_tbl(&wa->rgn.huff_tbl[0]);
    mdb_release_huffman_tbl(&wa->rgn.huff_tbl[1]);
    wa->subdiv_cache.reset();
    wa->city_names.reset();
    wa->nod_wa.pre_open = 0;
    // The result speaks for the TRE file alone: without an open one the answer is 1, although
    // everything else has been released by then.
    if (!MDB_fopen_chk(wa->tre.tre_file))
        return MDB_STATUS_FAILURE;
    return mdb_fclose(&wa->tre.tre_file);
}
