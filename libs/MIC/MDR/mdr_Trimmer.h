#pragma once
// Trimming a map set's search index (MDR) to the maps of a device image: the trimmed file
// keeps the records of the chosen maps, renumbered in source order, with each table, its
// accelerator and its header descriptor rebuilt; and an estimate of its size before anything
// is written. The caller opens the source index (MDB_mdr_open) and closes it after the
// trimmer is gone. Failures are mdr::Exception_t (and its subclasses); a cancelled trim is
// mdr::Abort_t. Layout choices: docs/mdr-trim.md.

#include "MIC/MDR/mdr_BitQueue.h"
#include "MIC/MDR/mdr_Bloom.h"
#include "MIC/MDR/mdr_Exception.h"
#include "MIC/MDR/mdr_Header.h"
#include "UNT/MDB/index/mdb_Mdr.h"
#include "UNT/MDB/index/mdb_MdrRecords.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <set>
#include <string>
#include <vector>

struct mdb_fbitbuf_tag_type;

namespace mdr
{
// Non-zero: also write the companion FBN file during version-2 feature packing.
using TrimmerOptions_t = std::uint8_t;
using TrimCallback_t = bool (*)(unsigned char percent, void* data);

// A map's record-number block: its source map number, the block's offset and its first bytes.
struct rnm_info_type
{
    std::uint32_t map_num = 0;
    std::uint32_t offset = 0;
    std::array<std::uint8_t, 70> block{};
};

// A map's second record-number block (the second country-location list).
struct rnm2_info_type
{
    std::uint32_t zero = 0;
    std::uint32_t offset = 0;
    std::array<std::uint8_t, 10> block{};
};

// A feature-list key, ordered by list kind, type, sub-type.
struct flist_info_type
{
    std::uint8_t list_kind = 0;
    std::uint8_t type = 0;
    std::uint8_t sub_type = 0;
    std::uint32_t zero = 0;
    bool operator<(const flist_info_type& o) const
    {
        if (list_kind != o.list_kind)
            return list_kind < o.list_kind;
        if (type != o.type)
            return type < o.type;
        return sub_type < o.sub_type;
    }
};

// An accelerator element: a NUL-padded name prefix and the record number it leads to.
struct pckd_acc_type
{
    std::array<char, 16> prefix{};
    std::uint32_t index = 0;
};

// An accelerator table: its flags word, second word, kind and elements.
struct pckd_acc_tbl_t
{
    std::uint16_t flags = 0;
    std::uint16_t second = 0;
    std::uint8_t kind = 0;
    std::vector<pckd_acc_type> elements;
};

// A street-like record of the trimmed index before it is written: the renumbered map, the
// 24-bit label field (bit 23: the record begins a new street), the affix byte, the body flags
// and the rank of its body within its group.
struct pckd_add_llctn_type
{
    std::uint32_t map_rnum = 0;
    std::uint32_t label = 0;
    std::uint8_t affix = 0;
    std::uint32_t body_flags = 0;
    std::uint32_t rank = 0;
};

// A city record of the trimmed index before it is written: the renumbered map, the city's
// index within its map (as stored), the 24-bit name field (bit 23: a city group starts), the
// region field and the new first street-location number.
struct pckd_add_city_type
{
    std::uint32_t map_rnum = 0;
    std::uint32_t city_ndx = 0;
    std::uint32_t name = 0;
    std::uint16_t region = 0;
    std::uint32_t first_lloc = 0;
};

// An entry of the version-2 state-or-country spell list: one per kept source spell record,
// in ascending order of spell_rnum (filled by the version-2 packing).
struct v2_sc_spell_type
{
    std::uint32_t spell_rnum = 0;
    std::uint32_t state_idx = 0;
    std::uint32_t cntry_idx = 0;
    std::uint32_t first_lloc = 0, lloc_cnt = 0;
    std::uint32_t first_lloc2 = 0, lloc2_cnt = 0;
    std::uint32_t new_lloc_start = 0, new_lloc_cnt = 0;
    std::uint32_t new_lloc2_start = 0, new_lloc2_cnt = 0;
    std::uint8_t acc_prefix_len = 0;
    std::uint32_t acc_blk_offset = 0;
    std::uint32_t acc_elem_cnt = 0;
    std::uint8_t lloc_cnt_bits = 0;
    std::uint8_t acc_idx_sz = 0;
    std::uint32_t first_pcode_fndr = 0, pcode_fndr_cnt = 0;
    std::uint32_t new_pcode_fndr_start = 0, new_pcode_fndr_cnt = 0;
    std::uint8_t spell_flags = 0;
    std::uint32_t alias_spell_rnum = 0;
    std::uint32_t alias_idx = 0;
    std::uint32_t extra_rnum = 0;
};

// A kept city of the version-2 city table before it is written: the new map, the map-local
// index (top bit: defined by a region), the spelling of its state or country (1-based; 1 for
// none), the 24-bit tail (bit 23: the city starts a group), the location block offset of a
// primary city or the source number of a non-primary city's primary, and its flags.
struct v2_city_type
{
    std::uint32_t map_rnum = 0;
    std::uint32_t src_city_rnum = 0;
    std::uint32_t local_idx = 0;
    std::uint32_t spell_idx = 0;
    std::uint32_t tail = 0;
    std::uint32_t lloc_ref = 0;
    std::uint8_t city_flags = 0;
    std::uint8_t primary = 0;
    std::uint8_t second_flag = 0;
    std::uint32_t extra_rnum = 0;
};

// A feature-list record of a kept feature group record: the packed list key and the output
// feature number with its run flag.
struct feat_flist_type
{
    std::uint16_t key = 0;
    std::uint32_t number = 0;
};

// A state spell record waiting to be written (the next record decides whether it keeps its
// first location).
struct pckd_state_alpha_spl_type
{
    std::uint32_t first_alpha = 0;
    std::uint32_t first_lloc = 0;
    std::uint32_t city_start = 0;
    std::uint32_t acc_start = 0;
};

// A country spell record waiting to be written.
struct pckd_cntry_alpha_spl_type
{
    std::uint32_t first_alpha = 0;
    std::uint32_t first_lloc = 0;
    std::uint32_t city_start = 0;
    std::uint32_t state_start = 0;
    std::uint32_t acc_start = 0;
};

// A directory record of a Japanese address level: the 20-byte packed record (table offset and
// byte size, record length in bits, two words of field widths) and the bytes the source's
// record size adds behind it, kept unchanged.
struct japan_addr_dir_type
{
    std::uint32_t offset = 0;
    std::uint32_t size = 0;
    std::uint32_t rec_bits = 0;
    // Bits 0-5 map, 6-11 parent references, 12-17 position pair, 18-23 child reference,
    // 24-29 flags; bit 30 parent B present, bit 31 parent A present.
    std::uint32_t widths_a = 0;
    // Bits 0-5 child count, 11-16 X, 17-22 Y, 23-28 Z.
    std::uint32_t widths_b = 0;
    std::vector<std::uint8_t> extra;
};

// New numbers of the kept Japanese address records: per level (1-based), the kept source
// record numbers in ascending order; a kept record's new number is its place there (1-based).
// Levels are packed from the last to the first, so a level's children are known before it.
class japan_rnum_map_t
{
public:
    // Child levels run to 13 (flags bits 6-8 plus 6).
    static constexpr std::uint32_t kLevels = 14;

    // Enters the next kept record of a level (numbers rising); returns its new number.
    std::uint32_t add(std::uint32_t level, std::uint32_t rnum);
    bool find(std::uint32_t level, std::uint32_t rnum, std::uint32_t& new_number) const;
    // How many records of [first, last] of a level were kept; first_new: the new number of the
    // first of them (0 when none).
    std::uint32_t kept_in(std::uint32_t level, std::uint64_t first, std::uint64_t last,
                          std::uint32_t& first_new) const;

private:
    std::array<std::vector<std::uint32_t>, kLevels> mLevels;
};

// Same-level references written as 0 until their record's new number is known: by the
// source record number they name, the bits of the output that hold them.
using japan_pending_t = std::map<std::uint32_t, std::vector<BitQueue_t::BitAddr_t>>;

class Trimmer_t
{
public:
    // The work area's index file must be open; the work area is copied.
    explicit Trimmer_t(const MDB_mdr_work_area_type& wa);
    virtual ~Trimmer_t();
    Trimmer_t(const Trimmer_t&) = delete;
    Trimmer_t& operator=(const Trimmer_t&) = delete;

    void SetTrimOptions(TrimmerOptions_t options) { mOptions = options; }
    // Estimated bytes of the trimmed index for these maps; writes nothing.
    std::uint32_t EstimateSize(const std::vector<unsigned>& map_ids);
    // Writes the trimmed index to path (replacing it only once complete).
    void TrimMdr(const std::wstring& path, const std::vector<unsigned>& map_ids,
                 TrimCallback_t callback, void* data);

    std::uint8_t GetCompletionPercentage(std::uint32_t bytes_written) const;
    void UpdateCallback(std::uint32_t bytes_written);
    // A table of size bytes placed at pos in the new header; pos moves past it.
    void PlaceTable(std::uint32_t& pos, std::uint32_t descriptor, std::uint32_t size);
    // A bit-packed table of `bits` bits placed at pos (its size word counts bits); pos moves
    // past it by whole bytes.
    void PlaceBitTable(std::uint32_t& pos, std::uint32_t descriptor, std::uint32_t bits);

    // Input and output.
    void ReadFileBytes(std::int32_t pos, void* buf, std::uint32_t len);
    void WriteFileBytes(std::int32_t pos, const void* buf, std::uint32_t len);
    std::uint32_t copy_tbl(std::int32_t src_pos, std::int32_t size, std::int32_t dst_pos);
    void UpdateFilePartialByte(std::uint32_t byte_pos, std::uint32_t shift, std::uint8_t value,
                               std::uint8_t nbits);
    void UpdateFileBits(BitQueue_t::BitAddr_t addr, const void* src, std::uint32_t nbits);

    // Header.
    void InitHeaders();
    void UpdateHeader();

    // Map ids, record numbers and shared fields.
    std::uint32_t pack_map_id_tbl(const std::vector<unsigned>& map_ids, std::uint32_t pos,
                                  bool estimate_only);
    void set_rnum_sizes();
    void fetch_rnums(std::vector<std::uint32_t>& list, std::uint8_t kind, std::uint32_t map);
    static bool find_old_rnum_idx(const std::vector<std::uint32_t>& sorted, std::uint32_t old,
                                  std::uint32_t& new_number);
    static void form_var_sz_fld(std::uint32_t v, std::uint32_t& field, std::uint16_t& nbytes);
    static std::uint16_t get_acc_elem_cnt_needed(std::uint32_t count);
    static std::uint16_t get_acc_flags(std::uint32_t count, std::uint16_t prefix_len,
                                       std::uint16_t sig_len);
    std::uint32_t pack_accel_tbls(std::uint32_t pos);
    // A blocked spell-find accelerator (kind 6 or 7, second word bit 0): one block per entry
    // of the version-2 spell list, each element its prefix and index in the entry's widths.
    std::uint32_t pack_var_sz_accel_tbl(std::uint32_t pos, std::uint32_t table_index);
    std::uint32_t pack_feat_list_tbl(std::uint32_t pos, std::uint8_t list_kind);
    static void set_flist_entry(std::uint8_t group_type, std::uint8_t type, flist_info_type& key,
                                std::uint8_t alt);

    // Address tables: each writes its table at offset and returns the bytes written.
    std::uint32_t pack_addr_pcode_tbl(std::uint32_t offset);
    // Runs after the street table, whose kept streets it points at.
    std::uint32_t pack_addr_lloc_ndx(std::uint32_t offset);
    std::uint32_t pack_addr_frmt_tbl(std::uint32_t offset);
    std::uint32_t pack_word_delim_str(std::uint32_t offset);
    std::uint32_t pack_prefix_token_tbls(std::uint32_t offset);
    std::uint32_t pack_suffix_token_tbls(std::uint32_t offset);
    std::uint32_t pack_japan_addr_to_poi_tbl(std::uint32_t offset);
    // Record `record` of a street-like source table: kind 2 streets, 5 city, 6 state, 7 country
    // street locations; 1 for any other kind, else the engine's status.
    static int get_lloc_rec(MDB_mdr_work_area_type* wa, MDB_mdr_ustreet_type* street,
                            std::uint32_t record, std::uint8_t kind);
    // The engine reader get_lloc_rec uses for a kind, for messages.
    static const char* get_lloc_reader(std::uint8_t kind);
    // Kind 2: the street table; 5, 6, 7: the city, state and country street-location tables.
    std::uint32_t pack_addr_lloc_tbl(std::uint32_t offset, std::uint8_t kind);
    std::uint32_t pack_lloc_tbl_w_prior_pfx_sfx(std::uint32_t offset, std::uint8_t kind,
                                                const std::vector<std::uint32_t>& kept,
                                                const std::vector<std::uint32_t>* boundaries,
                                                std::uint32_t body_bytes, std::uint32_t prefix_bits,
                                                bool has_affix, bool refers_to_streets);
    // The body-flags bytes (1-4) and prefix bits of the kept streets; 0 on success.
    int GetBodyFlagsFieldSize(std::uint32_t& bytes, std::uint32_t& prefix_bits,
                              std::uint32_t& progress);
    std::uint32_t write_addr_lloc_records(const std::vector<pckd_add_llctn_type>& records,
                                          std::int32_t offset, std::uint32_t body_bytes);
    std::uint32_t pack_addr_city_tbl(std::uint32_t offset);
    std::uint32_t write_addr_city_records(const std::vector<pckd_add_city_type>& records,
                                          std::int32_t offset, std::uint32_t index_width);

    // Japanese address levels: all levels and their directory at offset (bytes written;
    // header 600-612 and 728); one level (bytes written, its directory record updated).
    std::uint32_t pack_japan_addr_tbls(std::uint32_t offset);
    std::uint32_t pack_japan_addr_lvl(std::uint32_t offset, std::uint32_t level,
                                      japan_addr_dir_type& dir, japan_rnum_map_t& rnums);
    // Writes the pending references of the level whose records are known and lie in bytes
    // before flushed_end (the output offset where the unwritten buffer starts); the rest of
    // a known record's references are patched in the buffer. References to records up to
    // `decided` that were dropped stay 0 and leave the pending set.
    void update_ha_first_rnums(const japan_rnum_map_t& rnums, std::uint32_t level,
                               japan_pending_t& pending, std::uint32_t width,
                               std::uint32_t flushed_end, std::vector<std::uint8_t>& buffer,
                               std::uint32_t decided);
    // Postcode finder blocks and finders of the kept maps (version-2 layout), each written at
    // offset; both return their length in bits. The finder table needs the block table's
    // renumbering and writes nothing when no block was kept.
    std::uint32_t pack_pcode_fndr_blk_tbl(std::uint32_t offset);
    std::uint32_t pack_pcode_fndr_tbl(std::uint32_t offset);

    // Features: the feature records (then the label indirection records behind them; returns
    // the size of the feature records), the feature index, the header table with the group
    // table behind it, and the flist table with the flist record table behind it.
    std::uint32_t pack_feat_tbl(std::uint32_t pos);
    std::uint32_t pack_feat_ndx(std::uint32_t pos);
    void pack_feat_grp_and_hdr_tbls(std::uint32_t pos, std::uint32_t& grp_size,
                                    std::uint32_t& hdr_size);
    void pack_feat_flist_tbls(std::uint32_t pos, std::uint32_t& rec_size,
                              std::uint32_t& flist_size);
    // The feature tables of a version-2 trim at pos, which moves behind them: in group table
    // order, or with the writers above when the source's feature flags have bit 12.
    void pack_v2_feature_tbls(std::uint32_t& pos);
    // Phone-number finder table and its index (the second set: descriptors 732 and 740);
    // bytes written. The area-code table, copied; bytes copied.
    std::uint32_t pack_phone_num_tbls(std::uint32_t pos, bool second_set);
    std::uint32_t pack_phone_acode_tbl(std::uint32_t pos);

    // States and countries: the kept alpha and spell records (0 on success, else the reader's
    // status; the version-2 spell list entries are the version-2 packing's to add), the alpha
    // tables with the spell tables behind them (version 1), the city and state lists (bytes) and
    // the postal-code finder lists (bits).
    int fill_state_rnum_list(bool version2);
    int fill_cntry_rnum_list(bool version2);
    std::uint32_t pack_state_alpha_tbl(std::uint32_t pos);
    std::uint32_t pack_cntry_alpha_tbl(std::uint32_t pos);
    void pack_state_alpha_tbls(std::uint32_t pos, std::uint32_t& alpha_size,
                               std::uint32_t& spell_size);
    void pack_cntry_alpha_tbls(std::uint32_t pos, std::uint32_t& alpha_size,
                               std::uint32_t& spell_size);
    std::uint32_t write_state_alpha_spl_records(const std::vector<pckd_state_alpha_spl_type>& spl,
                                                std::int32_t pos, std::uint32_t w1,
                                                std::uint32_t w2, std::uint32_t w3);
    std::uint32_t write_cntry_alpha_spl_records(const std::vector<pckd_cntry_alpha_spl_type>& spl,
                                                std::int32_t pos, std::uint32_t w1,
                                                std::uint32_t w2, std::uint32_t w3);
    std::uint32_t pack_state_city_tbl(std::uint32_t pos);
    std::uint32_t pack_cntry_city_tbl(std::uint32_t pos);
    std::uint32_t pack_cntry_state_tbl(std::uint32_t pos);
    std::uint32_t pack_cntry_pcode_fndr_tbl(std::uint32_t pos);
    std::uint32_t pack_state_pcode_fndr_tbl(std::uint32_t pos);

    // Version-2 layout. The frame writes the location, postal-code finder, city, state or
    // country and zone tables from pos and leaves pos behind them; a source must describe its
    // places by countries or by states, never both or neither (mdr::Exception_t).
    void do_v2_packing(std::uint32_t& pos);
    // The kept location and postal-code finder ranges of every spell list entry, and the
    // positions of the primary spellings of aliased entries.
    void set_v2_cntry_ranges();
    void set_v2_state_ranges();
    // The blocked spell-find accelerator over the kept location ranges; its size in bytes.
    std::uint32_t create_blocked_sc_accel_tbl();
    // The 0-based place of the first primary spelling of the state (ignored in country mode)
    // and country; none is mdr::Exception_t.
    std::uint32_t get_sc_spl_match_for_city(std::uint32_t state, std::uint32_t country) const;
    // Appends the low nbits (up to 32) of value at byte_index, bit bit_pos, least significant
    // bit first; every byte entered is cleared first, and the buffer grows as needed.
    static void bit_pack_buffer(std::vector<std::uint8_t>& buffer, std::uint32_t& byte_index,
                                std::uint32_t& bit_pos, std::uint32_t nbits, std::uint32_t value);
    // The city location table at pos with the city table, the city Bloom filter and (once
    // per file) the word delimiter string behind it; returns the location table's size.
    std::uint32_t pack_v2_city_and_city_lloc_tbls(std::uint32_t pos, std::uint32_t& city_size);
    // The alpha table at pos, the spell records behind it, then the Bloom filter and (once
    // per file) the word delimiter string.
    void pack_v2_state_alpha_and_spell_tbls(std::uint32_t pos, std::uint32_t& alpha_size,
                                            std::uint32_t& spell_size);
    void pack_v2_cntry_alpha_and_spell_tbls(std::uint32_t pos, std::uint32_t& alpha_size,
                                            std::uint32_t& spell_size);
    // The country zone records of the kept spellings at pos; bytes written.
    std::uint32_t pack_cntry_zone_tbl(std::uint32_t pos);

    // Orders narrow texts at every collation level of a sort table (bytes without one).
    struct ltstr_lvls
    {
        const MDB_srt_wa_tag_type* srt = nullptr;
        bool operator()(const std::string& a, const std::string& b) const;
    };

    const pckd_mdr_hdr_type& SourceHeader() const { return mSrcHdr; }
    const pckd_mdr_hdr_type& NewHeader() const { return mNewHdr; }

protected:
    // Reads len source bytes at a file offset; bytes outside the file are mdr::Exception_t.
    void ReadSource(std::uint64_t at, void* buf, std::uint32_t len);
    // The steps of the trim once the output is open.
    void TrimSteps();
    // The version-1 city, state, country and feature tables, at pos.
    void PackV1Tables(std::uint32_t& pos);
    // The version-1 state and country tables with their street-location tables, at pos.
    void PackStatesAndCountries(std::uint32_t& pos);
    // The version-1 feature, label indirection, index, header and group tables at pos, which
    // moves behind them.
    void PackV1Features(std::uint32_t& pos);
    void est_get_counts();
    // Throws mdr::Exception_t unless the descriptor's table lies inside the source file.
    void CheckInside(std::uint32_t descriptor, std::uint32_t size) const;

    // Estimate terms.
    std::uint32_t get_old_feat_city_cnt();
    std::uint64_t est_city_tbl_sz() const;
    std::uint64_t est_pcode_tbl_sz() const;
    std::uint64_t est_lloc_tbl_sz() const;
    std::uint64_t est_lloc_ndx_sz() const;
    std::uint64_t est_feat_tbl_sz(std::uint32_t scaled) const;
    std::uint64_t est_feat_ndx_sz() const;
    std::uint64_t est_feat_grp_tbl_sz(std::uint32_t scaled) const;
    std::uint64_t est_feat_hdr_tbl_sz(std::uint32_t scaled, std::uint32_t old_city) const;
    std::uint64_t est_city_lloc_tbl_sz() const;
    std::uint64_t est_sc_lloc_tbl_sz(std::uint32_t descriptor, std::uint32_t count) const;
    std::uint64_t est_feat_flist_tbl_sz() const;
    std::uint64_t est_feat_frecs_tbl_sz() const;
    std::uint64_t est_pcode_fndr_sz() const;
    std::uint64_t est_sc_pcode_tbl_sz() const;
    std::uint64_t est_japan_addr_fndr_sz(std::uint32_t n_req) const;
    std::uint64_t est_phone_num_fndr_sz(std::uint32_t n_req) const;
    std::uint64_t Scaled(std::uint32_t size) const;

    MDB_file_hndl_type mSrcFile;
    MDB_mdr_work_area_type mSrcWa;
    TrimCallback_t mCallback = nullptr;
    void* mCallbackData = nullptr;
    std::uint32_t mEstSize = 0;
    std::vector<unsigned> mMapIds;
    pckd_mdr_hdr_type mSrcHdr;
    pckd_mdr_hdr_type mNewHdr;
    std::uint8_t mMapRnumSz = 0;
    std::uint8_t mSrcMapRnumSz = 0;
    // The output: an open descriptor while a trim writes, -1 otherwise.
    int mOutFd = -1;
    // The companion feature file while it is written (mWritingFbn), and the index's path.
    int mFbnFd = -1;
    std::wstring mOutPath;
    std::uint32_t mOutPos = 0;
    std::uint32_t mSrcPos = 0;
    bool mWritingFbn = false;
    std::set<flist_info_type> mFbnFlistSet;
    bool mTwoByteLabels = false;
    TrimmerOptions_t mOptions = 0;
    std::map<std::uint32_t, std::uint32_t> mMapRnumMap;
    std::vector<rnm_info_type> mMapRnmBlocks;
    std::vector<rnm2_info_type> mMapRnm2Blocks;
    std::set<flist_info_type> mFlistSet;
    // Widths of source record numbers by kind; kinds 0 and 1 share the first.
    std::array<std::uint32_t, 8> mSrcRnumSz{};
    std::uint32_t mNewCityCnt = 0, mNewPcodeCnt = 0, mNewStreetCnt = 0, mNewFeatCnt = 0,
                  mNewCityLlocCnt = 0, mNewStateLlocCnt = 0, mNewCntryLlocCnt = 0,
                  mNewPcodeFndrCnt = 0;
    double mMapRatio = 0;
    std::uint8_t mLblOfsSz = 3;
    bool mRnumSizesSet = false;
    bool mNoStateTbls = false;
    bool mNoCntryTbls = false;
    bool mV2Packing = false;
    bool mFeatBit12 = false;
    std::vector<pckd_acc_tbl_t> mAccelTbls;
    std::vector<pckd_acc_tbl_t> mFbnAccelTbls;
    std::uint32_t mCityLlocRnumSz = 0, mStateLlocRnumSz = 0, mCntryLlocRnumSz = 0;
    std::uint8_t mLastPercent = 0;

    // Address tables.
    // The new number of a kept source map; a map that is not kept is mdr::Exception_t.
    std::uint32_t NewMapRnum(std::uint32_t source_map) const;
    // Reports progress when the output position gives a new percentage.
    void ReportAddrProgress(std::uint32_t position);
    // A street-like table's label texts: the body, prefix and suffix parts.
    void ReadStreetParts(const MDB_mdr_ustreet_type& street, std::string& body, std::string* prefix,
                         std::string* suffix);
    // Kept street numbers of the street table (for the street index).
    // Registers a street-like table's accelerator and writes its record size and flags.
    void FinishLlocTable(std::uint8_t kind, std::vector<pckd_acc_type>& accel,
                         std::uint32_t records, std::uint32_t body_bytes, std::uint32_t prefix_bits,
                         bool refers);
    std::vector<std::uint32_t> mKeptStreetRnums;
    // Kept city street-location numbers (source numbering), fetched before the city table.
    std::vector<std::uint32_t> mKeptCityLlocRnums;
    // First street-location numbers (source numbering) of the kept cities, states or
    // countries: the boundaries of the street-location table written next.
    std::vector<std::uint32_t> mScFirstLlocRnums;
    // Kept source city number to the reference the feature tables use.
    std::map<std::uint32_t, std::uint32_t> mKeptCityRefMap;
    // Country and state groupings of the kept cities: (country, first city) and
    // (country, state, first city), 1-based new city numbers.
    std::vector<std::array<std::uint32_t, 2>> mCntryCityGroups;
    std::vector<std::array<std::uint32_t, 3>> mStateCityGroups;
    // The new street table's body-flags bytes, prefix bits and flags word.
    std::uint32_t mBodyFlagsBytes = 0;
    std::uint32_t mPrefixBits = 0;
    std::uint32_t mNewStreetFlags = 0;

    // The engine's bit reader on the source at a byte and bit; the next nbits (0-32) bits of
    // it. A reader that cannot start or a field that cannot be read is mdr::Exception_t.
    void StartSourceBits(mdb_fbitbuf_tag_type& reader, std::uint32_t byte, std::uint32_t bit);
    std::uint32_t FetchSourceBits(mdb_fbitbuf_tag_type& reader, std::uint32_t nbits);
    // Writes the low nbits bits of value at a bit of the output (any width up to 32).
    void UpdateFileField(BitQueue_t::BitAddr_t addr, std::uint32_t value, std::uint32_t nbits);
    // The most same-level references a Japanese level held pending at once.
    std::size_t mHaPendingPeak = 0;
    // The version-2 state-or-country spell list.
    std::vector<v2_sc_spell_type> mV2ScSpellList;
    // Kept country and state street locations (source numbering) of a version-2 trim.
    std::vector<std::uint32_t> mKeptCntryLlocRnums, mKeptStateLlocRnums;
    std::uint32_t mBlockedScAccelSz = 0;
    // One spell list entry per kept country (or state) spelling, after the kept records are
    // chosen: its ranges, flags, primary spelling and the identities the city table uses.
    void FillV2ScSpellList(bool country);
    // The version-2 city table of these kept cities (source numbers, ascending).
    std::uint32_t PackV2Cities(std::uint32_t pos, const std::vector<std::uint32_t>& cities,
                               std::uint32_t& city_size);
    // The version-2 layout of the feature tables.
    void PackV2Features(std::uint32_t& pos);
    // The companion feature file of a trim with options, beside the index at mOutPath.
    void pack_fbn_file();
    // Its path: the first ".mdr" of the index's path, which must lie in the file name,
    // replaced by ".fbn"; none is mdr::Exception_t.
    static std::wstring FbnPath(const std::wstring& mdr_path);
    // Where the last search for the source city that starts the next location block stopped:
    // that city (beyond the city count: none is left) and its first city location record.
    struct V2LlocBlockEnd_t
    {
        std::uint32_t city = 0;
        std::uint32_t first_lloc = 0;
    };
    // The location block of the primary source city `city` at offset `at`: the kept city
    // location records from `cursor` on, below the next block's first record, as places in
    // the kept range of its spelling `entry`. Returns the bytes written.
    std::uint32_t PackV2CityLlocBlock(std::uint32_t at, std::uint32_t city,
                                      const v2_sc_spell_type& entry, std::size_t& cursor,
                                      V2LlocBlockEnd_t& next);
    // A Bloom filter block at the output position (behind the last write), its header words at
    // descriptor (position, size, mask bits - 1 in bits 0-4 of the third word), then the delimiter
    // string once.
    void WriteV2Bloom(const bloom_filter_t& filter, std::uint32_t descriptor, const char* what);
    // The block renumbering: the kept postcode finder blocks' source indexes (0-based,
    // ascending); a kept block's new index is its place here (0-based).
    std::vector<std::uint32_t> mKeptPcodeFndrBlks;
    // Kept postcode finders (source numbering), fetched by the finder table.
    std::vector<std::uint32_t> mKeptPcodeFndrRnums;

    // Features.
    // The new number of a kept source city as the feature records name it.
    std::uint32_t get_feat_city_rnum(std::uint32_t city) const;
    // Kept features (source numbering, ascending); a kept feature's new number is its place.
    std::vector<std::uint32_t> mKeptFeatRnums;
    std::vector<feat_flist_type> mFeatFlists;
    // The complement of the output group table's run flag (0 until that table is sized).
    std::uint32_t mFeatRnumChangedMask = 0;

    // States and countries. The city maps hold, by (country, state) or country identity (the
    // label identities the city table groups by), the new numbers of their kept cities.
    std::vector<std::uint32_t> mKeptStateAlphaRnums, mKeptStateSpellRnums;
    std::vector<std::uint32_t> mKeptCntryAlphaRnums, mKeptCntrySpellRnums;
    std::vector<std::uint32_t> mCntrySecondLlocRnums;
    std::vector<std::uint32_t> mKeptStatePcodeFndrRnums, mKeptCntryPcodeFndrRnums;
    std::multimap<std::array<std::uint32_t, 2>, std::uint32_t> mStateCityMap;
    std::multimap<std::uint32_t, std::uint32_t> mCntryCityMap;
    std::multimap<std::uint32_t, std::uint32_t> mCntryStateMap;
    std::vector<std::array<std::uint32_t, 2>> mStateKeyList;
    std::vector<std::uint32_t> mCntryKeyList;
    // The countries whose city blocks the country city list holds, in the order the spell
    // records' city starts count them.
    std::vector<std::uint32_t> mCntryCityKeyList;
    std::uint32_t mStateCityRnumSz = 0, mCntryCityRnumSz = 0, mCntryStateRnumSz = 0;
    // Accelerator elements per street-location block of the state and country tables.
    std::vector<std::uint32_t> mAccBlkList;
    // Fills the city maps from the city table's groupings.
    void FillScCityMaps();
    // A state or country postal-code finder list (count entries) renumbered to the kept
    // finders; the 1-based positions of the kept entries go to kept_entries. Bits written.
    std::uint32_t PackScPcodeFndrList(std::uint32_t pos, std::uint32_t descriptor,
                                      std::uint32_t count,
                                      std::vector<std::uint32_t>& kept_entries);
};

// Bytes needed for n: 0 for 0, else 1 to 4.
std::uint32_t BytesNeeded(std::uint32_t n);

// Bit length of n (1 for 0 and 1).
inline std::uint32_t TrimBitsFor(std::uint32_t n)
{
    std::uint32_t bits = 1;
    while (bits < 32 && (n >> bits) != 0)
        ++bits;
    return bits;
}

// value appended little-endian in width bytes; bytes beyond the fourth are 0.
inline void TrimPutLe(std::vector<std::uint8_t>& out, std::uint32_t value, std::uint32_t width)
{
    for (std::uint32_t i = 0; i < width; ++i)
        out.push_back(static_cast<std::uint8_t>(i < 4 ? value >> (8 * i) : 0));
}
} // namespace mdr
