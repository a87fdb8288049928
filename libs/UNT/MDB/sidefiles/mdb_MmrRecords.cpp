#include "UNT/MDB/sidefiles/mdb_MmrRecords.h"

#include "UNT/MDB/core/mdb_Status.h"

#include <algorithm>
#include <cstring>

namespace
{
std::int32_t MmrPosition(std::uint32_t stored)
{
    return static_cast<std::int32_t>(stored << 8);
}

int MmrLatLon(mdb_fbitbuf_tag_type* reader, std::int32_t* lat, std::int32_t* lon)
{
    std::uint32_t a = 0;
    std::uint32_t b = 0;
    int status = mdb_mmr_get_bytes(reader, 3, &a);
    if (status == MDB_STATUS_SUCCESS)
        status = mdb_mmr_get_bytes(reader, 3, &b);
    *lat = MmrPosition(a);
    *lon = MmrPosition(b);
    return status;
}

// The map record with this id: 0, or 3 when none.
int MmrMapById(const _MDB_multi_nod_wa_type* wa, std::uint32_t map_id,
               _MDB_multi_map_table_type* record)
{
    for (std::uint32_t i = 0; i < wa->map_count; ++i)
        if (wa->map_cache[i].map_id == map_id)
        {
            *record = wa->map_cache[i];
            return MDB_STATUS_SUCCESS;
        }
    return MDB_STATUS_NOTHING;
}

bool MmrInRange(std::uint32_t offset, std::uint32_t start, std::uint32_t bytes)
{
    return start <= offset && std::uint64_t{offset} < std::uint64_t{start} + bytes;
}

// A name list (var-size byte length, entries of a code byte and a label reference of
// lbl_codes & 3, + 1 bytes) into up to four slots; the slots not read get label -1. Bytes
// after the last whole entry belong to the list and are passed over.
int MmrNameList(mdb_fbitbuf_tag_type* reader, std::uint16_t lbl_codes, MDB_multi_name_type* names,
                std::uint32_t* count)
{
    const std::uint32_t k = lbl_codes & 3u;
    std::uint32_t length = 0;
    int status = mdb_mmr_get_var_sz(reader, &length);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    if (length / (k + 2) > gcMdbMultiMaxNames)
        return MDB_STATUS_LIMIT;
    *count = length / (k + 2);
    for (std::uint32_t i = 0; i < gcMdbMultiMaxNames; ++i)
        names[i] = {gcMdbMultiNone, 0};
    for (std::uint32_t i = 0; i < *count; ++i)
    {
        std::uint32_t code = 0;
        if ((status = mdb_mmr_get_bytes(reader, 1, &code)) != MDB_STATUS_SUCCESS ||
            (status = mdb_mmr_get_bytes(reader, k + 1, &names[i].lbl)) != MDB_STATUS_SUCCESS)
            return status;
        names[i].code = static_cast<std::uint8_t>(code);
    }
    const std::uint32_t rest = length - *count * (k + 2);
    std::uint32_t skipped = 0;
    return rest == 0 ? MDB_STATUS_SUCCESS : mdb_mmr_get_bytes(reader, rest, &skipped);
}

// A reader at offset of a variable-length record's section: 3 for a reference of -1 or a
// missing section, 1 for one outside the section.
int MmrOpenInSection(const _MDB_multi_nod_wa_type* wa, std::uint32_t section_off,
                     std::uint32_t section_size, std::uint32_t ref,
                     _mdb_mmr_bitbuf_user_hndl_type* handle, mdb_fbitbuf_tag_type* reader)
{
    if (ref == gcMdbMultiNone || section_off == 0)
        return MDB_STATUS_NOTHING;
    return mdb_mmr_open_reader(wa, section_off, section_size, ref, handle, reader);
}
} // namespace

int MDB_get_multimodal_map_info(const _MDB_multi_nod_wa_type* wa, _MDB_multi_map_table_type* record,
                                std::uint32_t index)
{
    if (index >= wa->map_count)
        return MDB_STATUS_NOTHING;
    *record = wa->map_cache[index];
    return MDB_STATUS_SUCCESS;
}

int MDB_is_multi_rte_map(const _MDB_multi_nod_wa_type* wa, std::uint32_t map_id, std::uint8_t* flag)
{
    *flag = 0;
    _MDB_multi_map_table_type record{};
    const int status = MmrMapById(wa, map_id, &record);
    if (status == MDB_STATUS_NOTHING)
        return MDB_STATUS_SUCCESS;
    *flag = status == MDB_STATUS_SUCCESS;
    return status;
}

int MDB_get_multimodal_part_num(MDB_file_hndl_type file, MDB_multi_part_num_type* record)
{
    std::memset(record, 0, sizeof *record);
    if (!MDB_fopen_chk(file))
        return MDB_STATUS_FAILURE;
    std::uint8_t header[gcMdbMmrHeaderSize] = {};
    int status = mdb_fread(file, 0, header, 2, nullptr);
    if (status != MDB_STATUS_SUCCESS ||
        (status = mdb_mmr_read_pckd_hdr(file, header, header[0] | header[1] << 8)) !=
            MDB_STATUS_SUCCESS)
        return status;
    std::memcpy(record->ident, header + 2, sizeof record->ident);
    record->version = static_cast<std::uint16_t>(header[12] | header[13] << 8);
    record->stamp.word = static_cast<std::uint16_t>(header[14] | header[15] << 8);
    std::memcpy(record->stamp.bytes, header + 16, sizeof record->stamp.bytes);
    std::memcpy(record->part_num, header + 21, 12);
    std::memcpy(record->part_ext, header + 33, sizeof record->part_ext);
    return MDB_STATUS_SUCCESS;
}

void mdb_mmr_descramble(std::uint8_t* buffer, std::uint32_t size, std::uint32_t key,
                        std::uint32_t variant)
{
    std::uint32_t x = key * 2654435761u ^ variant << 24;
    for (std::uint32_t i = 0; i < size; ++i)
    {
        x = x * 1664525u + 1013904223u;
        buffer[i] ^= static_cast<std::uint8_t>(x >> 24);
    }
}

int MDB_get_mmr_fprs_info(const _MDB_multi_nod_wa_type* wa, std::uint8_t* buffer)
{
    if (!wa->file || wa->map_count == 0)
        return MDB_STATUS_FAILURE;
    // Read once: a first map id of 0 leaves no key to descramble with.
    _MDB_multi_map_table_type first{};
    int status = mdb_mmr_read_pckd_map_table(wa->file, wa->map_tbl_off, wa->map_rec_size, &first);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    if (first.map_id == 0)
        return MDB_STATUS_FAILURE;
    if (wa->fprs_size > 0 &&
        (status = mdb_fread(wa->file, static_cast<std::int32_t>(wa->fprs_off), buffer,
                            wa->fprs_size, nullptr)) != MDB_STATUS_SUCCESS)
        return status;
    mdb_mmr_descramble(buffer, wa->fprs_size, first.map_id, 6);
    return MDB_STATUS_SUCCESS;
}

int read_mmr_stop_record(mdb_fbitbuf_tag_type* reader, std::uint16_t stop_codes,
                         _MDB_multi_stop_node_type* stop)
{
    int status = MmrLatLon(reader, &stop->lat, &stop->lon);
    if (status != MDB_STATUS_SUCCESS ||
        (status = mdb_mmr_get_coded(reader, stop_codes, 0, &stop->fwd_seg)) != MDB_STATUS_SUCCESS ||
        (status = mdb_mmr_get_coded(reader, stop_codes, 2, &stop->poi_key)) != MDB_STATUS_SUCCESS)
        return status;
    stop->rev_seg = 0;
    return stop_codes & 0x10 ? mdb_mmr_get_coded(reader, stop_codes, 0, &stop->rev_seg)
                             : MDB_STATUS_SUCCESS;
}

int mdb_mmr_read_stop(const _MDB_multi_nod_wa_type* wa, std::uint32_t offset,
                      _MDB_multi_stop_node_type* stop)
{
    *stop = {};
    if (wa->stop_rec_size == 0 || std::uint64_t{offset} + wa->stop_rec_size > wa->stop_size)
        return MDB_STATUS_FAILURE;
    _mdb_mmr_bitbuf_user_hndl_type handle;
    mdb_fbitbuf_tag_type reader;
    int status = mdb_mmr_open_reader(wa, wa->stop_off, wa->stop_size, offset, &handle, &reader);
    if (status != MDB_STATUS_SUCCESS ||
        (status = read_mmr_stop_record(&reader, wa->stop_codes, stop)) != MDB_STATUS_SUCCESS)
        return status;
    stop->fwd_seg = stop->fwd_seg == 0 ? gcMdbMultiNone : (stop->fwd_seg - 1) * wa->fwd_seg_stride;
    stop->rev_seg = stop->rev_seg == 0 ? gcMdbMultiNone : (stop->rev_seg - 1) * wa->rev_seg_stride;
    return MDB_STATUS_SUCCESS;
}

int RTE_get_stop_info_by_offset(const _MDB_multi_nod_wa_type* wa, std::uint32_t offset,
                                _MDB_multi_stop_node_type* stop)
{
    const int status = mdb_mmr_read_stop(wa, offset, stop);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    for (std::uint32_t i = 0; i < wa->map_count; ++i)
    {
        const _MDB_multi_map_table_type& map = wa->map_cache[i];
        if (MmrInRange(offset, map.stop_start, map.stop_bytes))
        {
            stop->map_id = map.map_id;
            stop->stop_id = offset / wa->stop_rec_size + 1;
            break;
        }
    }
    return MDB_STATUS_SUCCESS;
}

int RTE_get_stop_info(const _MDB_multi_nod_wa_type* wa, std::uint32_t stop_id, std::uint32_t,
                      _MDB_multi_stop_node_type* stop)
{
    *stop = {};
    const std::uint64_t offset = (std::uint64_t{stop_id} - 1) * wa->stop_rec_size;
    if (stop_id == 0 || offset > 0xFFFFFFFFu)
        return MDB_STATUS_FAILURE;
    const int status = RTE_get_stop_info_by_offset(wa, static_cast<std::uint32_t>(offset), stop);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    return stop->stop_id == stop_id ? MDB_STATUS_SUCCESS : MDB_STATUS_FAILURE;
}

int read_mmr_access_record(mdb_fbitbuf_tag_type* reader, std::uint16_t access_codes,
                           _RTE_multi_access_node_type* access)
{
    std::uint32_t flags = 0;
    int status = mdb_mmr_get_bytes(reader, 2, &flags);
    if (status != MDB_STATUS_SUCCESS ||
        (status = mdb_mmr_get_coded(reader, access_codes, 0, &access->stop_ofs)) !=
            MDB_STATUS_SUCCESS ||
        (status = mdb_mmr_get_coded(reader, access_codes, 2, &access->access_walk)) !=
            MDB_STATUS_SUCCESS ||
        (status = mdb_mmr_get_coded(reader, access_codes, 4, &access->poi_key)) !=
            MDB_STATUS_SUCCESS)
        return status;
    access->access_flags = static_cast<std::uint16_t>(flags);
    return MmrLatLon(reader, &access->lat, &access->lon);
}

namespace
{
// The access record at a section offset; stop_ofs converted (status 1 without a stop).
int MmrReadAccess(const _MDB_multi_nod_wa_type* wa, std::uint64_t offset,
                  _RTE_multi_access_node_type* access)
{
    if (wa->access_rec_size == 0 || offset + wa->access_rec_size > wa->access_size)
        return MDB_STATUS_FAILURE;
    _mdb_mmr_bitbuf_user_hndl_type handle;
    mdb_fbitbuf_tag_type reader;
    int status = mdb_mmr_open_reader(wa, wa->access_off, wa->access_size,
                                     static_cast<std::uint32_t>(offset), &handle, &reader);
    if (status != MDB_STATUS_SUCCESS ||
        (status = read_mmr_access_record(&reader, wa->access_codes, access)) != MDB_STATUS_SUCCESS)
        return status;
    if (access->stop_ofs == 0)
        return MDB_STATUS_FAILURE;
    access->stop_ofs = (access->stop_ofs - 1) * wa->stop_rec_size;
    return MDB_STATUS_SUCCESS;
}
} // namespace

int RTE_get_access_info(const _MDB_multi_nod_wa_type* wa, std::uint32_t access_id,
                        std::uint32_t map_id, _RTE_multi_access_node_type* access)
{
    *access = {};
    if (access_id == 0)
        return MDB_STATUS_FAILURE;
    _MDB_multi_map_table_type map{};
    int status = MmrMapById(wa, map_id, &map);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    status = MmrReadAccess(
        wa, map.access_start + (std::uint64_t{access_id} - 1) * wa->access_rec_size, access);
    access->access_id = access_id;
    access->map_id = map_id;
    return status;
}

int rte_get_access_info_by_offset(const _MDB_multi_nod_wa_type* wa, std::uint32_t offset,
                                  _RTE_multi_access_node_type* access)
{
    *access = {};
    const int status = MmrReadAccess(wa, offset, access);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    for (std::uint32_t i = 0; i < wa->map_count; ++i)
    {
        const _MDB_multi_map_table_type& map = wa->map_cache[i];
        if (MmrInRange(offset, map.access_start, map.access_bytes))
        {
            access->map_id = map.map_id;
            access->access_id = (offset - map.access_start) / wa->access_rec_size + 1;
            break;
        }
    }
    return MDB_STATUS_SUCCESS;
}

int RTE_get_strand_info(std::uint32_t strand_ofs, const _MDB_multi_nod_wa_type* wa,
                        MDB_multi_strand_type* strand, std::uint32_t* next)
{
    strand->strand_ofs = strand_ofs;
    strand->stop_count = 0;
    if (strand_ofs >= wa->strand_size)
        return MDB_STATUS_NOTHING;
    const std::uint32_t a = (wa->strand_codes & 3u) + 1;
    const std::uint32_t b = (wa->strand_codes >> 2 & 3u) + 1;
    _mdb_mmr_bitbuf_user_hndl_type handle;
    mdb_fbitbuf_tag_type reader;
    std::uint32_t skipped = 0;
    std::uint32_t length = 0;
    int status =
        mdb_mmr_open_reader(wa, wa->strand_off, wa->strand_size, strand_ofs, &handle, &reader);
    if (status != MDB_STATUS_SUCCESS ||
        (status = mdb_mmr_get_bytes(&reader, 1, &skipped)) != MDB_STATUS_SUCCESS ||
        (status = mdb_mmr_get_bytes(&reader, a, &strand->line_ref)) != MDB_STATUS_SUCCESS ||
        (status = mdb_mmr_get_var_sz(&reader, &length)) != MDB_STATUS_SUCCESS)
        return status;
    const std::uint32_t count = length / b;
    if (count > gcMdbMultiMaxStrandStops)
        return MDB_STATUS_LIMIT;
    const std::uint64_t end = std::uint64_t{mdb_mmr_tell(&reader)} - wa->strand_off + length;
    if (end > wa->strand_size)
        return MDB_STATUS_FAILURE;
    for (std::uint32_t i = 0; i < count; ++i)
    {
        std::uint32_t index = 0;
        if ((status = mdb_mmr_get_bytes(&reader, b, &index)) != MDB_STATUS_SUCCESS)
            return status;
        strand->stop_ofs[i] = (index - 1) * wa->stop_rec_size;
    }
    strand->stop_count = static_cast<std::uint16_t>(count);
    if (next)
        *next = static_cast<std::uint32_t>(end);
    return MDB_STATUS_SUCCESS;
}

int MDB_get_multi_line_info(std::uint32_t line_ref, const _MDB_multi_nod_wa_type* wa,
                            MDB_multi_line_info_type* line)
{
    std::memset(line, 0, sizeof *line);
    line->line_ref = line_ref;
    line->company_ref = line->system_ref = gcMdbMultiNone;
    line->extra_name = {gcMdbMultiNone, 0};
    _mdb_mmr_bitbuf_user_hndl_type handle;
    mdb_fbitbuf_tag_type reader;
    int status = line_ref == gcMdbMultiNone ? MDB_STATUS_NOTHING
                                            : mdb_mmr_open_reader(wa, wa->line_off, wa->line_size,
                                                                  line_ref, &handle, &reader);
    std::uint32_t flags = 0;
    std::uint32_t kind = 0;
    std::uint32_t count = 0;
    if (status != MDB_STATUS_SUCCESS ||
        (status = mdb_mmr_get_bytes(&reader, 1, &flags)) != MDB_STATUS_SUCCESS ||
        (status = mdb_mmr_get_bytes(&reader, 1, &kind)) != MDB_STATUS_SUCCESS ||
        (status = MmrNameList(&reader, wa->lbl_codes, line->names, &count)) != MDB_STATUS_SUCCESS)
        return status;
    line->flags = static_cast<std::uint8_t>(flags);
    line->kind = static_cast<std::uint8_t>(kind);
    const std::uint32_t k = (wa->lbl_codes & 3u) + 1;
    std::uint32_t value = 0;
    if (flags & 1)
    {
        if ((status = mdb_mmr_get_bytes(&reader, 1, &value)) != MDB_STATUS_SUCCESS ||
            (status = mdb_mmr_get_bytes(&reader, k, &line->extra_name.lbl)) != MDB_STATUS_SUCCESS)
            return status;
        line->extra_name.code = static_cast<std::uint8_t>(value);
    }
    if (flags & 2)
        for (std::uint8_t& byte : line->extra)
        {
            if ((status = mdb_mmr_get_bytes(&reader, 1, &value)) != MDB_STATUS_SUCCESS)
                return status;
            byte = static_cast<std::uint8_t>(value);
        }
    if (flags & 4 && (status = mdb_mmr_get_coded(&reader, wa->company_codes, 0,
                                                 &line->company_ref)) != MDB_STATUS_SUCCESS)
        return status;
    if (flags & 8 && (status = mdb_mmr_get_coded(&reader, wa->system_codes, 0,
                                                 &line->system_ref)) != MDB_STATUS_SUCCESS)
        return status;
    return MDB_STATUS_SUCCESS;
}

int MDB_get_multi_company_info(std::uint32_t company_ref, const _MDB_multi_nod_wa_type* wa,
                               MDB_multi_company_info_type* company)
{
    std::memset(company, 0, sizeof *company);
    std::fill(std::begin(company->lbls), std::end(company->lbls), gcMdbMultiNone);
    std::fill(std::begin(company->lbls2), std::end(company->lbls2), gcMdbMultiNone);
    _mdb_mmr_bitbuf_user_hndl_type handle;
    mdb_fbitbuf_tag_type reader;
    std::uint32_t flags = 0;
    std::uint32_t count = 0;
    MDB_multi_name_type names[gcMdbMultiMaxNames];
    int status =
        MmrOpenInSection(wa, wa->company_off, wa->company_size, company_ref, &handle, &reader);
    if (status != MDB_STATUS_SUCCESS ||
        (status = mdb_mmr_get_bytes(&reader, 1, &flags)) != MDB_STATUS_SUCCESS ||
        (status = MmrNameList(&reader, wa->lbl_codes, names, &count)) != MDB_STATUS_SUCCESS)
        return status;
    company->flags = static_cast<std::uint8_t>(flags);
    for (std::uint32_t i = 0; i < count; ++i)
    {
        company->codes[i] = names[i].code;
        company->lbls[i] = names[i].lbl;
    }
    if (!(flags & 1))
        return MDB_STATUS_SUCCESS;
    if ((status = MmrNameList(&reader, wa->lbl_codes, names, &count)) != MDB_STATUS_SUCCESS)
        return status;
    for (std::uint32_t i = 0; i < count; ++i)
    {
        company->codes2[i] = names[i].code;
        company->lbls2[i] = names[i].lbl;
    }
    return MDB_STATUS_SUCCESS;
}

int MDB_get_multi_system_info(std::uint32_t system_ref, const _MDB_multi_nod_wa_type* wa,
                              MDB_multi_system_info_type* system)
{
    std::memset(system, 0, sizeof *system);
    std::fill(std::begin(system->lbls), std::end(system->lbls), gcMdbMultiNone);
    system->company_ref = gcMdbMultiNone;
    _mdb_mmr_bitbuf_user_hndl_type handle;
    mdb_fbitbuf_tag_type reader;
    std::uint32_t flags = 0;
    std::uint32_t count = 0;
    MDB_multi_name_type names[gcMdbMultiMaxNames];
    int status =
        MmrOpenInSection(wa, wa->system_off, wa->system_size, system_ref, &handle, &reader);
    if (status != MDB_STATUS_SUCCESS ||
        (status = mdb_mmr_get_bytes(&reader, 1, &flags)) != MDB_STATUS_SUCCESS ||
        (status = MmrNameList(&reader, wa->lbl_codes, names, &count)) != MDB_STATUS_SUCCESS)
        return status;
    system->flags = static_cast<std::uint8_t>(flags);
    for (std::uint32_t i = 0; i < count; ++i)
    {
        system->codes[i] = names[i].code;
        system->lbls[i] = names[i].lbl;
    }
    return flags & 1 ? mdb_mmr_get_coded(&reader, wa->company_codes, 0, &system->company_ref)
                     : MDB_STATUS_SUCCESS;
}

int MDB_get_multi_lbl(std::uint32_t lbl_ref, const _MDB_multi_nod_wa_type* wa, char* buffer,
                      std::uint32_t length)
{
    std::memset(buffer, 0, length);
    const std::uint32_t width = (wa->lbl_codes >> 2 & 3u) + 1;
    _mdb_mmr_bitbuf_user_hndl_type handle;
    mdb_fbitbuf_tag_type reader;
    std::uint32_t n = 0;
    int status = mdb_mmr_open_reader(wa, wa->lbl_off, wa->lbl_size, lbl_ref, &handle, &reader);
    if (status != MDB_STATUS_SUCCESS ||
        (status = mdb_mmr_get_bytes(&reader, width, &n)) != MDB_STATUS_SUCCESS)
        return status;
    if (n > length)
        return MDB_STATUS_LIMIT;
    if (!mdb_mmr_holds(&reader, n))
        return MDB_STATUS_FAILURE;
    for (std::uint32_t i = 0; i < n; ++i)
    {
        std::uint32_t byte = 0;
        if ((status = mdb_mmr_get_bytes(&reader, 1, &byte)) != MDB_STATUS_SUCCESS)
        {
            std::memset(buffer, 0, length);
            return status;
        }
        buffer[i] = static_cast<char>(byte ^ wa->lbl_mask);
    }
    return MDB_STATUS_SUCCESS;
}

int MDB_get_next_strand(const _MDB_multi_nod_wa_type* wa, std::uint32_t* strand_ofs,
                        MDB_multi_link_info_type* link)
{
    MDB_multi_strand_type strand;
    MDB_multi_line_info_type line;
    link->strand_ofs = *strand_ofs;
    link->stop_count = 0;
    int status = RTE_get_strand_info(*strand_ofs, wa, &strand, strand_ofs);
    if (status != MDB_STATUS_SUCCESS ||
        (status = MDB_get_multi_line_info(strand.line_ref, wa, &line)) != MDB_STATUS_SUCCESS)
        return status;
    link->line_ref = strand.line_ref;
    link->kind = line.kind;
    link->flags = line.flags;
    std::copy(std::begin(line.extra), std::end(line.extra), link->extra);
    std::copy(std::begin(line.names), std::end(line.names), link->names);
    link->extra_name = line.extra_name;
    link->company_ref = line.company_ref;
    link->system_ref = line.system_ref;
    for (std::uint16_t i = 0; i < strand.stop_count; ++i)
    {
        _MDB_multi_stop_node_type stop;
        if ((status = RTE_get_stop_info_by_offset(wa, strand.stop_ofs[i], &stop)) !=
            MDB_STATUS_SUCCESS)
            return status;
        link->stops[i] = {stop.stop_id, stop.map_id};
        link->stop_count = static_cast<std::uint16_t>(i + 1);
    }
    return MDB_STATUS_SUCCESS;
}

int MDB_get_first_strand(const _MDB_multi_nod_wa_type* wa, std::uint32_t* strand_ofs,
                         MDB_multi_link_info_type* link)
{
    *strand_ofs = 0;
    if (wa->strand_size == 0)
        return MDB_STATUS_NOTHING;
    return MDB_get_next_strand(wa, strand_ofs, link);
}

int MDB_get_multi_link_info(std::uint32_t strand_ofs, const _MDB_multi_nod_wa_type* wa,
                            MDB_multi_link_info_type* link)
{
    return MDB_get_next_strand(wa, &strand_ofs, link);
}
