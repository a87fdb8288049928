#pragma once
// The engine's host hooks: files, the user's language and a few text services. The engine
// calls them by their plain names; each name forwards to one slot of a hook table that the
// host (the map library, or a test host) installs. Until a host installs its table every file
// hook fails with 1, the language is English (4) and the text hooks do nothing. Nothing here
// throws: a host's hook catches its own exceptions and returns a status.

#include <cstdint>

// The host's handle of one map; the engine only passes it on to the file hooks.
struct MDB_user_hndl_type_struct;
// A file opened by a host hook; the host alone knows what it points at.
struct mdb_file_tag_type;
using MDB_file_hndl_type = mdb_file_tag_type*;
// The host's handle of a SID file (0: no file).
using MDB_sid_hndl_type = std::uintptr_t;
struct MDB_work_area_tag_type;
struct MDB_sid_wa_type;
struct MDB_mdr_work_area_type;

// Byte-order hook of a packed record just read: the callback gets the record and the user
// data. On a little-endian host every hook is empty.
struct mdb_ltoh_type
{
    void (*callback)(void* record, std::uint32_t user);
    std::uint32_t user;
};

// The host's implementations. Statuses are engine statuses (or the host's own non-zero ones).
struct MDB_host_hooks_type
{
    // (host handle, file slot, name): 1 when the slot is null or already set, or the file
    // cannot be opened; else 0 with the slot set.
    int (*fopen)(MDB_user_hndl_type_struct* host, MDB_file_hndl_type* file, const char* name);
    // The same, for a plain file at the host's base path (TYP and TRF files).
    int (*standard_fopen)(MDB_user_hndl_type_struct* host, MDB_file_hndl_type* file,
                          const char* name);
    // 1 when the slot or the handle is null; else closes, clears the slot and returns 0.
    int (*fclose)(MDB_file_hndl_type* file);
    // Reads count bytes at offset (negative: the current position) and runs the byte-order
    // hook on them; 1 on a null file or a failed or short read.
    int (*fread)(MDB_file_hndl_type file, std::int32_t offset, void* destination,
                 std::uint32_t count, const mdb_ltoh_type* ltoh);
    // Mode 0 from the start, 1 from the current position, 2 back from the end; the new
    // position, or 0xFFFFFFFF on a null file, an unknown mode, a negative absolute offset or
    // an error.
    std::uint32_t (*fseek)(MDB_file_hndl_type file, std::int32_t offset, int mode);
    // The current position; 0 for a null file or an error.
    std::uint32_t (*ftell)(MDB_file_hndl_type file);
    // The cached page holding the current position: *data points at the current byte,
    // *before (when given) gets the page's bytes up to and including it; returns the bytes
    // from the position to the page's end (0, *data null, when none).
    std::uint32_t (*get_fbuf)(MDB_file_hndl_type file, const std::uint8_t** data,
                              std::uint32_t* before);
    // Whether the host keeps its maps as OMP containers.
    bool (*is_omp_file)(const char* base_name, const char* extension,
                        MDB_user_hndl_type_struct* host);
    // The engine's language code of the user's first preferred language.
    std::uint8_t (*get_language)();
    // Title case in place, in the given code page.
    void (*case_fltr)(std::uint16_t code_page, char* text, std::uint32_t capacity);
    // The text of a shield code (the host's per-thread storage).
    const char* (*get_icon_txt)(std::uint8_t code, bool short_form);
    // A generic name of a feature type; returns the code page of the text written.
    std::uint16_t (*typ_get_generic_lbl)(MDB_work_area_tag_type* work_area, std::uint8_t kind,
                                         std::uint16_t type, std::uint8_t subtype, char* text,
                                         std::uint32_t capacity);
    void (*abbr_str)(char* text, std::uint32_t capacity);
    void (*cnvt_elev_str)(char* text, std::uint32_t capacity, bool metric);
    void (*cnvt_dpth_str)(char* text, std::uint32_t capacity, bool metric);
    // (SID handle, file slot): 0 with the slot set, or 1.
    int (*sid_open)(MDB_sid_hndl_type sid, MDB_file_hndl_type* file);
    int (*sid_close)(MDB_sid_hndl_type* sid, MDB_sid_wa_type* work_area);
    bool (*premium_pnt_addr_supported)();
    // (search index, map record number): lends that member map's work area in the index's
    // map_wa; 1 when the map cannot be found or opened. The release clears it again.
    int (*mdr_load_usr_data)(MDB_mdr_work_area_type* work_area, std::uint32_t map_rnum);
    int (*mdr_rel_usr_data)(MDB_mdr_work_area_type* work_area);
    // The first and the next SID file of a kind (1: point addresses) of the open map family:
    // 0 with the handle set, 3 when none is left.
    int (*sid_iterate_first)(std::uint8_t kind, MDB_sid_hndl_type* sid);
    int (*sid_iterate_next)(std::uint8_t kind, MDB_sid_hndl_type* sid);
    // 1 when two SID handles name the same file, else 0.
    int (*sid_hndls_equal)(MDB_sid_hndl_type a, MDB_sid_hndl_type b);
};

// Installs the host's table (copied; null slots keep their defaults); null restores the
// defaults. Install before any map opens: the table is read without locking.
void MDB_set_host_hooks(const MDB_host_hooks_type* hooks);
// The table in use, so that a host (or a test) can change a few slots of it.
MDB_host_hooks_type MDB_get_host_hooks();

// The forwarders, under the names the engine calls.
[[nodiscard]] int mdb_fopen(MDB_user_hndl_type_struct* host, MDB_file_hndl_type* file,
                            const char* name);
[[nodiscard]] int standard_fopen(MDB_user_hndl_type_struct* host, MDB_file_hndl_type* file,
                                 const char* name);
int mdb_fclose(MDB_file_hndl_type* file);
[[nodiscard]] int mdb_fread(MDB_file_hndl_type file, std::int32_t offset, void* destination,
                            std::uint32_t count, const mdb_ltoh_type* ltoh);
// count bytes at a position given in 64 bits, failing (1) when they end beyond 2 GiB; a count
// of 0 reads nothing.
[[nodiscard]] int mdb_fread_at(MDB_file_hndl_type file, std::uint64_t offset, void* destination,
                               std::uint32_t count);
std::uint32_t mdb_fseek(MDB_file_hndl_type file, std::int32_t offset, int mode);
std::uint32_t mdb_ftell(MDB_file_hndl_type file);
std::uint32_t mdb_get_fbuf(MDB_file_hndl_type file, const std::uint8_t** data,
                           std::uint32_t* before);
bool mdb_is_omp_file(const char* base_name, const char* extension, MDB_user_hndl_type_struct* host);
std::uint8_t MDB_get_language();
void mdb_case_fltr(std::uint16_t code_page, char* text, std::uint32_t capacity);
const char* mdb_get_icon_txt(std::uint8_t code, bool short_form);
std::uint16_t mdb_typ_get_generic_lbl(MDB_work_area_tag_type* work_area, std::uint8_t kind,
                                      std::uint16_t type, std::uint8_t subtype, char* text,
                                      std::uint32_t capacity);
void mdb_abbr_str(char* text, std::uint32_t capacity);
void mdb_cnvt_elev_str(char* text, std::uint32_t capacity, bool metric);
void mdb_cnvt_dpth_str(char* text, std::uint32_t capacity, bool metric);
void MDB_sid_init_hndl(MDB_sid_hndl_type* sid);
[[nodiscard]] int mdb_sid_open(MDB_sid_hndl_type sid, MDB_file_hndl_type* file);
int mdb_sid_close(MDB_sid_hndl_type* sid, MDB_sid_wa_type* work_area);
bool MDB_premium_pnt_addr_supported();
[[nodiscard]] int MDB_mdr_load_usr_data(MDB_mdr_work_area_type* work_area, std::uint32_t map_rnum);
int MDB_mdr_rel_usr_data(MDB_mdr_work_area_type* work_area);
[[nodiscard]] int MDB_sid_iterate_first(std::uint8_t kind, MDB_sid_hndl_type* sid);
[[nodiscard]] int MDB_sid_iterate_next(std::uint8_t kind, MDB_sid_hndl_type* sid);
int MDB_sid_hndls_equal(MDB_sid_hndl_type a, MDB_sid_hndl_type b);

// Whether a file slot holds an open file.
inline bool MDB_fopen_chk(MDB_file_hndl_type file)
{
    return file != nullptr;
}

// Byte-order callbacks of 16-, 24- and 32-bit little-endian values: nothing to do here.
void mdb_ltoh16(void* record, std::uint32_t user);
void mdb_ltoh24(void* record, std::uint32_t user);
void mdb_ltoh32(void* record, std::uint32_t user);
