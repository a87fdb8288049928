/*
 * Routes the engine's plain-named calls to one process-wide table of function pointers, gHooks.
 * The table starts as a copy of constant defaults, and installation puts a default wherever the
 * host gives null, so a forwarder can call its slot without a null test. The forwarders hand
 * arguments and results through unchanged, except that mdb_fread_at checks its range and answers
 * an empty read itself. MDB_sid_init_hndl and the byte-order functions use no slot. Nothing here
 * locks, so the host installs its table before other threads make calls.
 */
#include "UNT/MDB/core/mdb_Hooks.h"

#include "UNT/MDB/core/mdb_Status.h"

#include <bit>

// Map files are little-endian and every byte-order hook of the engine is empty.
static_assert(std::endian::native == std::endian::little, "the engine reads little-endian maps");

namespace
{
// The seek hook's error value. get_huff_buff tests for it before it takes a seek result as the
// file size, so a default table makes that load fail there.
constexpr std::uint32_t gcHooksBadPosition = 0xFFFFFFFFu;

// Stands in for both open slots. *file is left as it was, so a slot that was null still reads as
// not open.
int HooksNoFopen(MDB_user_hndl_type_struct*, MDB_file_hndl_type*, const char*)
{
    return MDB_STATUS_FAILURE;
}

int HooksNoFclose(MDB_file_hndl_type*)
{
    return MDB_STATUS_FAILURE;
}

// The destination is not written, so a caller must test the status before it uses the buffer.
int HooksNoFread(MDB_file_hndl_type, std::int32_t, void*, std::uint32_t, const mdb_ltoh_type*)
{
    return MDB_STATUS_FAILURE;
}

std::uint32_t HooksNoFseek(MDB_file_hndl_type, std::int32_t, int)
{
    return gcHooksBadPosition;
}

// 0 is also the position at the start of a file; the result alone does not tell the two cases
// apart.
std::uint32_t HooksNoFtell(MDB_file_hndl_type)
{
    return 0;
}

std::uint32_t HooksNoFbuf(MDB_file_hndl_type, const std::uint8_t** data, std::uint32_t*)
{
    // Clears the data pointer when one is given; the count of bytes before the position is left
    // unwritten.
    if (data)
        *data = nullptr;
    return 0;
}

bool HooksNoOmp(const char*, const char*, MDB_user_hndl_type_struct*)
{
    return false;
}

std::uint8_t HooksEnglish()
{
    return 4;
}

void HooksNoCase(std::uint16_t, char*, std::uint32_t) {}

const char* HooksNoIconText(std::uint8_t, bool)
{
    // A literal rather than null: the pointer can be read and stays valid for the life of the
    // program.
    return "";
}

std::uint16_t HooksNoGenericLabel(MDB_work_area_tag_type*, std::uint8_t, std::uint16_t,
                                  std::uint8_t, char* text, std::uint32_t capacity)
{
    // The terminator needs one byte, so a capacity of 0 leaves the buffer alone; a code page is
    // returned either way.
    if (text && capacity > 0)
        text[0] = '\0';
    return 1252;
}

void HooksNoText(char*, std::uint32_t) {}

void HooksNoUnits(char*, std::uint32_t, bool) {}

int HooksNoSidOpen(MDB_sid_hndl_type, MDB_file_hndl_type*)
{
    return MDB_STATUS_FAILURE;
}

int HooksNoSidClose(MDB_sid_hndl_type*, MDB_sid_wa_type*)
{
    // Success, unlike the plain file close: the default open never yields a file, so cleanup after
    // it has nothing to report. The handle is not cleared.
    return MDB_STATUS_SUCCESS;
}

bool HooksNoPremium()
{
    return false;
}

int HooksNoSidIterate(std::uint8_t, MDB_sid_hndl_type*)
{
    // Failure rather than the status 3 that ends an iteration, so a caller can tell a missing host
    // from an empty list. Serves both the first and the next slot.
    return MDB_STATUS_FAILURE;
}

// Without a host no two handles are known to name one file.
int HooksNoSidEqual(MDB_sid_hndl_type, MDB_sid_hndl_type)
{
    return 0;
}

int HooksNoMdrLoad(MDB_mdr_work_area_type*, std::uint32_t)
{
    return MDB_STATUS_FAILURE;
}

int HooksNoMdrRelease(MDB_mdr_work_area_type*)
{
    // Succeeds although the load fails, so an unconditional release adds no second error.
    return MDB_STATUS_SUCCESS;
}

// The initializer is positional and must follow the declaration order of MDB_host_hooks_type.
// Neighbours of the same signature, such as the two opens, the two unit converters and the two
// iterators, could be swapped without a compile error. A field added at the struct's end without
// an entry here would be null, and its forwarder would call through null.
constexpr MDB_host_hooks_type gcHooksDefaults = {
    HooksNoFopen,      HooksNoFopen,        HooksNoFclose,  HooksNoFread,   HooksNoFseek,
    HooksNoFtell,      HooksNoFbuf,         HooksNoOmp,     HooksEnglish,   HooksNoCase,
    HooksNoIconText,   HooksNoGenericLabel, HooksNoText,    HooksNoUnits,   HooksNoUnits,
    HooksNoSidOpen,    HooksNoSidClose,     HooksNoPremium, HooksNoMdrLoad, HooksNoMdrRelease,
    HooksNoSidIterate, HooksNoSidIterate,   HooksNoSidEqual};

// The one shared state. Its initializer is a constant, so the table is already usable while other
// static objects are being constructed.
MDB_host_hooks_type gHooks = gcHooksDefaults;

// A null gives the default, not the function installed before. The three arguments must deduce one
// Slot_t, so hooks of different signatures cannot be mixed up here.
template <typename Slot_t> void HooksTake(Slot_t& slot, Slot_t given, Slot_t fallback)
{
    slot = given ? given : fallback;
}
} // namespace

// An install replaces the whole table: a host that sets just fopen and fread gets defaults in the
// other 21 slots, even where an earlier host had set them. To change a few slots, start from the
// copy MDB_get_host_hooks returns. A new field of the struct needs its own line here, or the
// host's value for it is ignored.
void MDB_set_host_hooks(const MDB_host_hooks_type* hooks)
{
    const MDB_host_hooks_type& d = gcHooksDefaults;
    if (!hooks)
    {
        gHooks = d;
        return;
    }
    const MDB_host_hooks_type& h = *hooks;
    HooksTake(gHooks.fopen, h.fopen, d.fopen);
    HooksTake(gHooks.standard_fopen, h.standard_fopen, d.standard_fopen);
    HooksTake(gHooks.fclose, h.fclose, d.fclose);
    HooksTake(gHooks.fread, h.fread, d.fread);
    HooksTake(gHooks.fseek, h.fseek, d.fseek);
    HooksTake(gHooks.ftell, h.ftell, d.ftell);
    HooksTake(gHooks.get_fbuf, h.get_fbuf, d.get_fbuf);
    HooksTake(gHooks.is_omp_file, h.is_omp_file, d.is_omp_file);
    HooksTake(gHooks.get_language, h.get_language, d.get_language);
    HooksTake(gHooks.case_fltr, h.case_fltr, d.case_fltr);
    HooksTake(gHooks.get_icon_txt, h.get_icon_txt, d.get_icon_txt);
    HooksTake(gHooks.typ_get_generic_lbl, h.typ_get_generic_lbl, d.typ_get_generic_lbl);
    HooksTake(gHooks.abbr_str, h.abbr_str, d.abbr_str);
    HooksTake(gHooks.cnvt_elev_str, h.cnvt_elev_str, d.cnvt_elev_str);
    HooksTake(gHooks.cnvt_dpth_str, h.cnvt_dpth_str, d.cnvt_dpth_str);
    HooksTake(gHooks.sid_open, h.sid_open, d.sid_open);
    HooksTake(gHooks.sid_close, h.sid_close, d.sid_close);
    HooksTake(gHooks.premium_pnt_addr_supported, h.premium_pnt_addr_supported,
              d.premium_pnt_addr_supported);
    HooksTake(gHooks.mdr_load_usr_data, h.mdr_load_usr_data, d.mdr_load_usr_data);
    HooksTake(gHooks.mdr_rel_usr_data, h.mdr_rel_usr_data, d.mdr_rel_usr_data);
    HooksTake(gHooks.sid_iterate_first, h.sid_iterate_first, d.sid_iterate_first);
    HooksTake(gHooks.sid_iterate_next, h.sid_iterate_next, d.sid_iterate_next);
    HooksTake(gHooks.sid_hndls_equal, h.sid_hndls_equal, d.sid_hndls_equal);
}

MDB_host_hooks_type MDB_get_host_hooks()
{
    // A copy: changes to it take effect when it is passed to MDB_set_host_hooks.
    return gHooks;
}

int mdb_fopen(MDB_user_hndl_type_struct* host, MDB_file_hndl_type* file, const char* name)
{
    // A host's own non-zero status comes through as it is, so callers compare with success and not
    // with 1.
    return gHooks.fopen(host, file, name);
}

int standard_fopen(MDB_user_hndl_type_struct* host, MDB_file_hndl_type* file, const char* name)
{
    return gHooks.standard_fopen(host, file, name);
}

int mdb_fclose(MDB_file_hndl_type* file)
{
    return gHooks.fclose(file);
}

int mdb_fread(MDB_file_hndl_type file, std::int32_t offset, void* destination, std::uint32_t count,
              const mdb_ltoh_type* ltoh)
{
    // ltoh may be null, as it is from mdb_fread_at and get_huff_buff, so an installed hook has to
    // accept that.
    return gHooks.fread(file, offset, destination, count, ltoh);
}

int mdb_fread_at(MDB_file_hndl_type file, std::uint64_t offset, void* destination,
                 std::uint32_t count)
{
    // The hook's offset is a signed 32-bit number whose negative values mean the current position,
    // hence a test of the end before the narrowing. Offset 0x7FFFFFFF with count 1 ends at exactly
    // 0x80000000 and is read; offset 0x80000000 with count 1 is refused.
    if (offset + count > 0x80000000ull)
        return MDB_STATUS_FAILURE;
    // An empty read never reaches the hook, so it succeeds even on a null file.
    return count == 0
               ? MDB_STATUS_SUCCESS
               : mdb_fread(file, static_cast<std::int32_t>(offset), destination, count, nullptr);
}

std::uint32_t mdb_fseek(MDB_file_hndl_type file, std::int32_t offset, int mode)
{
    return gHooks.fseek(file, offset, mode);
}

std::uint32_t mdb_ftell(MDB_file_hndl_type file)
{
    return gHooks.ftell(file);
}

std::uint32_t mdb_get_fbuf(MDB_file_hndl_type file, const std::uint8_t** data,
                           std::uint32_t* before)
{
    return gHooks.get_fbuf(file, data, before);
}

bool mdb_is_omp_file(const char* base_name, const char* extension, MDB_user_hndl_type_struct* host)
{
    return gHooks.is_omp_file(base_name, extension, host);
}

std::uint8_t MDB_get_language()
{
    return gHooks.get_language();
}

void mdb_case_fltr(std::uint16_t code_page, char* text, std::uint32_t capacity)
{
    gHooks.case_fltr(code_page, text, capacity);
}

const char* mdb_get_icon_txt(std::uint8_t code, bool short_form)
{
    return gHooks.get_icon_txt(code, short_form);
}

std::uint16_t mdb_typ_get_generic_lbl(MDB_work_area_tag_type* work_area, std::uint8_t kind,
                                      std::uint16_t type, std::uint8_t subtype, char* text,
                                      std::uint32_t capacity)
{
    return gHooks.typ_get_generic_lbl(work_area, kind, type, subtype, text, capacity);
}

void mdb_abbr_str(char* text, std::uint32_t capacity)
{
    gHooks.abbr_str(text, capacity);
}

void mdb_cnvt_elev_str(char* text, std::uint32_t capacity, bool metric)
{
    gHooks.cnvt_elev_str(text, capacity, metric);
}

void mdb_cnvt_dpth_str(char* text, std::uint32_t capacity, bool metric)
{
    gHooks.cnvt_dpth_str(text, capacity, metric);
}

void MDB_sid_init_hndl(MDB_sid_hndl_type* sid)
{
    // Written directly, with no hook, so a handle can be prepared before a host is installed.
    if (sid)
        *sid = 0;
}

int mdb_sid_open(MDB_sid_hndl_type sid, MDB_file_hndl_type* file)
{
    return gHooks.sid_open(sid, file);
}

int mdb_sid_close(MDB_sid_hndl_type* sid, MDB_sid_wa_type* work_area)
{
    return gHooks.sid_close(sid, work_area);
}

bool MDB_premium_pnt_addr_supported()
{
    return gHooks.premium_pnt_addr_supported();
}

int MDB_mdr_load_usr_data(MDB_mdr_work_area_type* work_area, std::uint32_t map_rnum)
{
    return gHooks.mdr_load_usr_data(work_area, map_rnum);
}

int MDB_mdr_rel_usr_data(MDB_mdr_work_area_type* work_area)
{
    return gHooks.mdr_rel_usr_data(work_area);
}

// Empty because the build accepts little-endian targets only; the three keep the callback
// signature of mdb_ltoh_type so that a record description can name them.
void mdb_ltoh16(void*, std::uint32_t) {}

void mdb_ltoh24(void*, std::uint32_t) {}

void mdb_ltoh32(void*, std::uint32_t) {}

int MDB_sid_iterate_first(std::uint8_t kind, MDB_sid_hndl_type* sid)
{
    return gHooks.sid_iterate_first(kind, sid);
}

int MDB_sid_iterate_next(std::uint8_t kind, MDB_sid_hndl_type* sid)
{
    return gHooks.sid_iterate_next(kind, sid);
}

int MDB_sid_hndls_equal(MDB_sid_hndl_type a, MDB_sid_hndl_type b)
{
    return gHooks.sid_hndls_equal(a, b);
}
