#include "UNT/MDB/index/mdb_MdrPcodeSplfnd.h"

#include "UNT/MDB/core/mdb_Chars.h"
#include "UNT/MDB/core/mdb_Srt.h"
#include "UNT/MDB/core/mdb_Status.h"
#include "UNT/MDB/index/mdb_MdrLabels.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace
{
struct PcodeSplfnd_t
{
    MDB_mdr_work_area_type* wa;
    MDB_mdr_upcode_type pcode;
    std::uint32_t rnum;
};

int PcodeSplLoad(PcodeSplfnd_t* f, std::int32_t position, char* name, std::uint16_t size)
{
    f->rnum = static_cast<std::uint32_t>(position) + 1;
    const int status = MDB_mdr_get_pcode(f->wa, &f->pcode, f->rnum);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    return MDB_mdr_get_lbl(f->wa, &f->pcode, MDB_MDR_LBL_PCODE, name, size,
                           MDB_MDR_LBL_INDEX_CODE_PAGE);
}

int PcodeSplProbe(void* context, std::int32_t position, char* name, std::uint16_t size)
{
    return PcodeSplLoad(static_cast<PcodeSplfnd_t*>(context), position, name, size);
}

bool PcodeSplKept(const MDB_mdr_pcode_sws_type* s, std::uint32_t map)
{
    if (s->map_count <= 0 || !s->maps)
        return true;
    for (std::int32_t k = 0; k < s->map_count; ++k)
        if (s->maps[k] == map)
            return true;
    return false;
}

bool PcodeSplWrap(std::uint32_t options)
{
    return (options >> 3 & 7) == 1;
}

// Makes the record at a position current.
void PcodeSplSettle(MDB_mdr_pcode_sws_type* s, const PcodeSplfnd_t& f)
{
    s->pcode = f.pcode;
    s->rnum = static_cast<std::int32_t>(f.rnum);
    s->hdr.position = s->rnum - 1;
}

// The run of records whose whole name equals the name: its first position and length.
int PcodeSplRun(MDB_mdr_work_area_type* wa, const char* name, std::int32_t* first,
                std::uint32_t* count)
{
    PcodeSplfnd_t f{wa, {}, 0};
    char probed[gcMdrLabelBuffer];
    const std::uint32_t whole = MDB_chr_coll_elem_cnt(&wa->srt_wa, name) + 1;
    const mdb_mdr_splfnd_probe_type probe{PcodeSplProbe, &f};
    return mdb_mdr_splfnd_srch(wa, probe, name, whole, 0,
                               static_cast<std::int32_t>(wa->pcode_tbl.count) - 1, probed,
                               sizeof probed, first, count);
}

// Moves to the next (direction 1) or previous kept postcode inside first .. last, wrapping
// when asked, and makes the first record of its run current.
int PcodeSplWalk(MDB_mdr_work_area_type* wa, MDB_mdr_pcode_sws_type* s, int direction, bool wrap,
                 std::int32_t first, std::int32_t last)
{
    if (!s->hdr.name || s->hdr.name_size == 0 || s->rnum < 1)
        return MDB_STATUS_FAILURE;
    const bool exact = (s->hdr.options & MDB_MDR_SPL_MODE_MASK) == MDB_MDR_SPL_MODE_EXACT;
    char key[gcMdrLabelBuffer] = {};
    if (exact)
    {
        const int status = MDB_mdr_get_lbl(wa, &s->pcode, MDB_MDR_LBL_PCODE, key, sizeof key,
                                           MDB_MDR_LBL_INDEX_CODE_PAGE);
        if (status != MDB_STATUS_SUCCESS)
            return status;
    }
    std::int64_t start = s->hdr.position;
    if (direction > 0)
        start += std::max(s->run_length, 1) - 1;
    PcodeSplfnd_t f{wa, {}, 0};
    char name[gcMdrLabelBuffer];
    std::int64_t p = start;
    for (std::int64_t steps = 0; steps <= std::int64_t{last} - first + 1; ++steps)
    {
        p += direction;
        if (p < first || p > last)
        {
            if (!wrap)
                return MDB_STATUS_NOTHING;
            p = p < first ? last : first;
        }
        if (p == start)
            return MDB_STATUS_NOTHING;
        if ((p & 15) == 0)
        {
            const int status = mdb_mdr_splfnd_poll(wa);
            if (status != MDB_STATUS_SUCCESS)
                return status;
        }
        int status = PcodeSplLoad(&f, static_cast<std::int32_t>(p), name, sizeof name);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        if (!PcodeSplKept(s, f.pcode.map_rnum))
            continue;
        if (exact && mdb_mdr_splfnd_cmp(wa, key, s->hdr.typed_len, name) != 0)
            return MDB_STATUS_NOTHING;
        std::int32_t run_first = 0;
        std::uint32_t run = 0;
        status = PcodeSplRun(wa, name, &run_first, &run);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        if (run == 0)
        {
            run_first = static_cast<std::int32_t>(p);
            run = 1;
        }
        if (run_first != p)
        {
            status = PcodeSplLoad(&f, run_first, name, sizeof name);
            if (status != MDB_STATUS_SUCCESS)
                return status;
        }
        s->run_length = static_cast<std::int32_t>(run);
        PcodeSplSettle(s, f);
        std::strncpy(s->hdr.name, name, s->hdr.name_size - 1u);
        s->hdr.name[s->hdr.name_size - 1u] = '\0';
        return MDB_STATUS_SUCCESS;
    }
    return MDB_STATUS_NOTHING;
}

int PcodeSplStep(MDB_mdr_work_area_type* wa, MDB_mdr_pcode_sws_type* s, int direction)
{
    if (!wa || !s)
        return MDB_STATUS_FAILURE;
    return PcodeSplWalk(wa, s, direction, false, 0,
                        static_cast<std::int32_t>(wa->pcode_tbl.count) - 1);
}

// The shapes of postcodes by the characters after their space.
const char* const gcPcodeShapes[3][7] = {
    {"ANN", "ANNN", "AANN", "AANNN", "ANAN", "AANAN", "NNNN"},
    {"ANNA", "ANNNA", "AANNA", "AANNNA", "ANANA", "AANANA", "NNNNN"},
    {"ANNAA", "ANNNAA", "AANNAA", "AANNNAA", "ANANAA", "AANANAA", nullptr},
};

// A letter 'A', a digit 'N', else 0.
char PcodeShapeChar(std::uint32_t cp)
{
    if ((cp >= 'A' && cp <= 'Z') || (cp >= 'a' && cp <= 'z'))
        return 'A';
    return cp >= '0' && cp <= '9' ? 'N' : 0;
}
} // namespace

int MDB_mdr_splfnd_nrst_pcode(MDB_mdr_work_area_type* wa, const char* typed,
                              MDB_mdr_pcode_sws_type* s)
{
    if (!wa || !s || !s->hdr.name || s->hdr.name_size == 0)
        return MDB_STATUS_FAILURE;
    char key[152];
    int status = mdb_mdr_splfnd_prep_text(typed, key);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    const std::uint32_t total = wa->pcode_tbl.count;
    s->hdr.position = 0;
    s->hdr.count = static_cast<std::int32_t>(total);
    s->run_length = 0;
    if (total == 0)
        return MDB_STATUS_NOTHING;
    const std::uint32_t o = s->hdr.options;
    const std::uint32_t mode = o & MDB_MDR_SPL_MODE_MASK;
    const std::uint32_t len = s->hdr.typed_len;
    const bool wrap = PcodeSplWrap(o);
    PcodeSplfnd_t f{wa, {}, 0};
    const mdb_mdr_splfnd_probe_type probe{PcodeSplProbe, &f};
    char name[gcMdrLabelBuffer];
    std::int32_t first = 0;
    std::int32_t last = static_cast<std::int32_t>(total) - 1;
    std::int32_t at = 0;
    std::uint32_t n = 0;
    if (len > 0 && mode != MDB_MDR_SPL_MODE_AT && (len > 1 || mode == MDB_MDR_SPL_MODE_EXACT))
    {
        const std::uint32_t shortened = mode == MDB_MDR_SPL_MODE_EXACT ? len : len - 1;
        status =
            mdb_mdr_splfnd_srch(wa, probe, key, shortened, first, last, name, sizeof name, &at, &n);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        if (n == 0)
            return MDB_STATUS_NOTHING;
        first = at;
        last = at + static_cast<std::int32_t>(n) - 1;
    }
    status = mdb_mdr_splfnd_srch(wa, probe, key, len, first, last, name, sizeof name, &at, &n);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    if (mode == MDB_MDR_SPL_MODE_EXACT && n == 0)
        return MDB_STATUS_NOTHING;
    at = mdb_mdr_splfnd_fit(wrap, at, first, last);
    status = mdb_mdr_splfnd_poll(wa);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    const std::uint32_t mode_options = (o & ~MDB_MDR_SPL_WRAP) | (wrap ? MDB_MDR_SPL_WRAP : 0);
    const std::int32_t p = mdb_mdr_splfnd_apply_mode(mode_options, at, n, first, last);
    status = PcodeSplLoad(&f, p, name, sizeof name);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    PcodeSplSettle(s, f);
    std::strncpy(s->hdr.name, name, s->hdr.name_size - 1u);
    s->hdr.name[s->hdr.name_size - 1u] = '\0';
    if (!PcodeSplKept(s, f.pcode.map_rnum))
    {
        // Not in a kept map: the nearest kept postcode, in the mode's direction first.
        const MDB_mdr_pcode_sws_type saved = *s;
        const int direction = mode == MDB_MDR_SPL_MODE_BEFORE ? -1 : 1;
        s->run_length = 1;
        status = PcodeSplWalk(wa, s, direction, wrap, first, last);
        if (status == MDB_STATUS_NOTHING && (o >> 3 & 7) == 0)
        {
            *s = saved;
            s->run_length = 1;
            status = PcodeSplWalk(wa, s, -direction, false, first, last);
        }
        return status;
    }
    std::int32_t run_first = 0;
    std::uint32_t run = 0;
    status = PcodeSplRun(wa, name, &run_first, &run);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    if (run == 0)
    {
        run_first = p;
        run = 1;
    }
    s->run_length = static_cast<std::int32_t>(run);
    const bool last_of_run = (o & MDB_MDR_SPL_LAST_OF_RUN) != 0;
    std::int32_t target = run_first;
    if ((mode == MDB_MDR_SPL_MODE_BEFORE) != last_of_run && len > 0)
    {
        // The first (with last of run: the last) entry that begins like the current one.
        std::int32_t prefix_at = 0;
        std::uint32_t prefix_n = 0;
        char probed[gcMdrLabelBuffer];
        status = mdb_mdr_splfnd_srch(wa, probe, name, len, first, last, probed, sizeof probed,
                                     &prefix_at, &prefix_n);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        if (prefix_n > 0)
            target = last_of_run ? prefix_at + static_cast<std::int32_t>(prefix_n) - 1 : prefix_at;
    }
    status = PcodeSplLoad(&f, target, name, sizeof name);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    PcodeSplSettle(s, f);
    std::strncpy(s->hdr.name, name, s->hdr.name_size - 1u);
    s->hdr.name[s->hdr.name_size - 1u] = '\0';
    return MDB_STATUS_SUCCESS;
}

int MDB_mdr_splfnd_nxt_pcode(MDB_mdr_work_area_type* wa, MDB_mdr_pcode_sws_type* s)
{
    return PcodeSplStep(wa, s, 1);
}

int MDB_mdr_splfnd_prev_pcode(MDB_mdr_work_area_type* wa, MDB_mdr_pcode_sws_type* s)
{
    return PcodeSplStep(wa, s, -1);
}

std::uint8_t mdb_mdr_pcode_shape_tail(const char* shape)
{
    if (!shape)
        return 0;
    for (std::uint8_t tail = 0; tail < 3; ++tail)
        for (const char* listed : gcPcodeShapes[tail])
            if (listed && std::strcmp(listed, shape) == 0)
                return static_cast<std::uint8_t>(tail + 1);
    return 0;
}

int mdb_mdr_pcode_text_tail(const char* text, std::uint8_t* tail)
{
    if (!text || !tail || std::strlen(text) > gcMdrTypedMax)
        return MDB_STATUS_FAILURE;
    std::string shape;
    for (const char* at = text; *at; ++at)
    {
        const char c = PcodeShapeChar(static_cast<unsigned char>(*at));
        if (c == 0)
            return MDB_STATUS_NOTHING;
        shape.push_back(c);
    }
    *tail = mdb_mdr_pcode_shape_tail(shape.c_str());
    return MDB_STATUS_SUCCESS;
}

int MDB_mdr_get_poss_pcode_str(MDB_mdr_work_area_type* wa, const char* text, std::uint32_t,
                               std::uint8_t* flag, char* out, std::uint32_t out_size)
{
    if (!wa || !text || !flag || std::strlen(text) > gcMdrTypedMax)
        return MDB_STATUS_FAILURE;
    *flag = 0;
    if (out && out_size)
        out[0] = '\0';
    UNI_chr_iterator_type it;
    std::string shape;
    for (int more = UNI_chr_iterator_cp_set_begin(&it, text, wa->code_page); more;
         more = UNI_chr_iterator_cp_next(&it))
    {
        const char c = PcodeShapeChar(UNI_chr_iterator_cp_get(&it));
        if (c == 0)
            return MDB_STATUS_NOTHING;
        shape.push_back(c);
    }
    const std::uint8_t tail = mdb_mdr_pcode_shape_tail(shape.c_str());
    if (tail == 0 || !out || out_size == 0)
        return MDB_STATUS_SUCCESS;
    std::memset(out, 0, out_size);
    const std::uint32_t chars = mdb_chr_strlen(&wa->srt_wa, text, nullptr);
    const std::uint32_t head = mdb_chr_strbytes(&wa->srt_wa, text, chars - tail);
    const std::size_t whole = std::strlen(text);
    if (whole + 2 > out_size)
        return MDB_STATUS_LIMIT;
    std::memcpy(out, text, head);
    out[head] = ' ';
    std::memcpy(out + head + 1, text + head, whole - head);
    *flag = 1;
    return MDB_STATUS_SUCCESS;
}
