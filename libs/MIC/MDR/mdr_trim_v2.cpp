// The version-2 layout's frame: countries or states, the kept location ranges of their
// spellings, the blocked spell-find accelerator over those ranges, and the bit helpers the
// bit-packed tables share.
#include "MIC/MDR/mdr_Trimmer.h"

#include "UNT/MDB/core/mdb_Srt.h"
#include "UNT/MDB/core/mdb_Status.h"
#include "UNT/MDB/index/mdb_MdrLabels.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <string>

namespace mdr
{
namespace
{
// The bits an index into n kept records takes: 1 for one record, else the bit length of n - 1.
std::uint8_t V2IndexBits(std::uint32_t n)
{
    // No records take no bits, while a single one still takes 1. Above that, 2 records take 1 bit,
    // 5 take 3 (highest index 4) and 9 take 4 (highest index 8).
    if (n <= 1)
        return static_cast<std::uint8_t>(n);
    std::uint8_t bits = 0;
    for (std::uint32_t v = n - 1; v != 0; v >>= 1)
        ++bits;
    return bits;
}

// Walks a kept list (ascending source numbers) over source ranges given in the same order:
// a range's kept part is every kept number below its end from the cursor on.
struct V2RangeCursor_t
{
    const std::vector<std::uint32_t>& kept;
    // Lives on between calls, so a kept number is counted in one range at most and the walk over
    // the whole list is linear.
    std::size_t at = 0;

    void Take(std::uint32_t first, std::uint32_t count, std::uint32_t& new_start,
              std::uint32_t& new_count)
    {
        // An empty source range leaves the outputs as they were and does not move the cursor.
        if (count == 0)
            return;
        // With 3, 5 and 9 kept, the range of 4 from 1 ends at 5 and gets start 1, count 1; the
        // range of 6 from 5 ends at 11 and gets start 2, count 2. The lower end is not tested, so
        // a kept number that earlier ranges passed over falls into this one. Ranges therefore have
        // to come in ascending order.
        const std::uint64_t end = std::uint64_t{first} + count;
        new_start = static_cast<std::uint32_t>(at + 1);
        new_count = 0;
        for (; at < kept.size() && kept[at] < end; ++at)
            ++new_count;
        // A start of 0 stands for no kept records, as starts are 1-based.
        if (new_count == 0)
            new_start = 0;
    }
};

// Points every aliased entry at the 1-based place of its primary spelling (0 when that
// spelling was not kept).
void V2SetAliases(std::vector<v2_sc_spell_type>& list)
{
    // Takes two passes, because an alias may stand in the list before its primary spelling. If
    // source spelling 4 is primary at place 1 and spelling 7 is its alias at place 2, the second
    // entry gets alias_idx 1.
    std::map<std::uint32_t, std::uint32_t> primaries;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].alias_spell_rnum == 0)
            primaries[list[i].spell_rnum] = static_cast<std::uint32_t>(i + 1);
    for (v2_sc_spell_type& e : list)
        if (e.alias_spell_rnum != 0)
        {
            const auto it = primaries.find(e.alias_spell_rnum);
            e.alias_idx = it == primaries.end() ? 0 : it->second;
        }
}

// Label options of the blocked accelerator's street names: the index code page, without
// leading articles.
constexpr std::uint32_t kV2AccLabelOptions = 0x800006;
} // namespace

// Appends the low nbits of value, lowest bits first. byte_index and bit_pos are the caller's write
// position and carry over from call to call. Writing 22 in 5 bits at bit 6 puts its low 2 bits
// into the top of the current byte, as 0x80, and the remaining 5 into the next byte, leaving
// bit_pos at 3.
void Trimmer_t::bit_pack_buffer(std::vector<std::uint8_t>& buffer, std::uint32_t& byte_index,
                                std::uint32_t& bit_pos, std::uint32_t nbits, std::uint32_t value)
{
    if (nbits > 32 || bit_pos > 7)
        throw Assert_t(__FILE__, __LINE__,
                       "bit packing: " + std::to_string(nbits) + " bits at bit " +
                           std::to_string(bit_pos) + " out of range");
    std::uint64_t rest = nbits == 32 ? value : value & ((std::uint64_t{1} << nbits) - 1);
    for (std::uint32_t left = nbits; left > 0;)
    {
        // Grows the buffer when a byte is really needed, so a call with 0 bits changes nothing.
        if (byte_index >= buffer.size())
            buffer.resize(byte_index + 1);
        // Bits are joined with OR, so a byte left over from an earlier use of the buffer has to be
        // zeroed when its first bit is written. A partly filled byte is left alone.
        if (bit_pos == 0)
            buffer[byte_index] = 0;
        const std::uint32_t take = std::min(left, 8 - bit_pos);
        buffer[byte_index] |= static_cast<std::uint8_t>((rest & ((1u << take) - 1)) << bit_pos);
        rest >>= take;
        left -= take;
        bit_pos += take;
        if (bit_pos == 8)
        {
            bit_pos = 0;
            ++byte_index;
        }
    }
}

// Finds the primary spelling, marked by flag 0x80, and returns its 0-based index in
// mV2ScSpellList. FillV2ScSpellList must have run. A city without such an entry ends the packing
// with an exception, as there is no index to stand for a missing one.
std::uint32_t Trimmer_t::get_sc_spl_match_for_city(std::uint32_t state, std::uint32_t country) const
{
    // Without state tables the entries carry 0xFFFFFFFF as their state, so the city's own state
    // must not take part in the match.
    const std::uint32_t wanted_state = mNoStateTbls ? 0xFFFFFFFF : state;
    for (std::size_t i = 0; i < mV2ScSpellList.size(); ++i)
    {
        const v2_sc_spell_type& e = mV2ScSpellList[i];
        if (e.state_idx == wanted_state && e.cntry_idx == country && (e.spell_flags & 0x80) != 0)
            return static_cast<std::uint32_t>(i);
    }
    throw Exception_t(__FILE__, __LINE__,
                      "spelling table: no primary spelling for state " +
                          std::to_string(wanted_state) + " of country " + std::to_string(country));
}

void Trimmer_t::set_v2_cntry_ranges()
{
    // This one cursor serves both loops: it goes over the second ranges first, and the next loop
    // goes on from where it stopped. Merging or swapping the loops would change which kept
    // locations a range counts.
    V2RangeCursor_t lloc{mKeptCntryLlocRnums};
    std::uint32_t second_total = 0;
    for (v2_sc_spell_type& e : mV2ScSpellList)
    {
        lloc.Take(e.first_lloc2, e.lloc2_cnt, e.new_lloc2_start, e.new_lloc2_cnt);
        second_total += e.new_lloc2_cnt;
    }
    V2RangeCursor_t fndr{mKeptCntryPcodeFndrRnums};
    for (v2_sc_spell_type& e : mV2ScSpellList)
    {
        lloc.Take(e.first_lloc, e.lloc_cnt, e.new_lloc_start, e.new_lloc_cnt);
        // An entry without kept locations is left with its default bit count.
        if (e.new_lloc_cnt != 0)
            e.lloc_cnt_bits = V2IndexBits(e.new_lloc_cnt);
        fndr.Take(e.first_pcode_fndr, e.pcode_fndr_cnt, e.new_pcode_fndr_start,
                  e.new_pcode_fndr_cnt);
    }
    mNewHdr.Set32(640, second_total);
    // Alias places are positions in the list, so its order must not change after this point.
    V2SetAliases(mV2ScSpellList);
}

// States have no second locations, so locations and finder entries are walked together in one
// loop. The kept lists of both must be final before the call.
void Trimmer_t::set_v2_state_ranges()
{
    V2RangeCursor_t lloc{mKeptStateLlocRnums};
    V2RangeCursor_t fndr{mKeptStatePcodeFndrRnums};
    for (v2_sc_spell_type& e : mV2ScSpellList)
    {
        lloc.Take(e.first_lloc, e.lloc_cnt, e.new_lloc_start, e.new_lloc_cnt);
        if (e.new_lloc_cnt != 0)
            e.lloc_cnt_bits = V2IndexBits(e.new_lloc_cnt);
        fndr.Take(e.first_pcode_fndr, e.pcode_fndr_cnt, e.new_pcode_fndr_start,
                  e.new_pcode_fndr_cnt);
    }
    V2SetAliases(mV2ScSpellList);
}

// Builds one block of street name prefixes for a spelling, in list order, and returns the size of
// the blocks in bytes. Offset, prefix length, index width and element count go into the spelling's
// entry, so the spell tables have to be packed later. The kept ranges must have been set by
// set_v2_cntry_ranges or set_v2_state_ranges.
std::uint32_t Trimmer_t::create_blocked_sc_accel_tbl()
{
    const bool country = mNoStateTbls;
    const std::uint8_t kind = country ? 7 : 6;
    const std::vector<std::uint32_t>& kept = country ? mKeptCntryLlocRnums : mKeptStateLlocRnums;
    const MDB_srt_wa_tag_type* srt = &mSrcWa.srt_wa;
    pckd_acc_tbl_t table;
    table.flags = 0x8000;
    table.second = 1;
    table.kind = kind;
    std::uint32_t total = 0;
    for (v2_sc_spell_type& e : mV2ScSpellList)
    {
        // The second locations stand in when a spelling has kept none of its first ones.
        const bool second = e.new_lloc_cnt == 0 && e.new_lloc2_cnt != 0;
        const std::uint32_t start = second ? e.new_lloc2_start : e.new_lloc_start;
        const std::uint32_t count = second ? e.new_lloc2_cnt : e.new_lloc_cnt;
        const std::uint16_t len = get_acc_elem_cnt_needed(count);
        // Set before the skip below, so an entry without a block names the place where the next
        // one begins; its element count of 0 tells the two apart.
        e.acc_blk_offset = total;
        e.acc_prefix_len = 0;
        e.acc_elem_cnt = 0;
        if (len == 0 || count == 0 || mTwoByteLabels)
            continue;
        // The start is 1-based: start 3 with count 4 covers places 2 to 5 and fits a list of 6. A
        // start of 0 would otherwise index before the list.
        if (start == 0 || std::uint64_t{start} - 1 + count > kept.size())
            throw Exception_t(__FILE__, __LINE__,
                              "location table: spelling " + std::to_string(e.spell_rnum) +
                                  " lists locations past the kept ones");
        std::string last;
        for (std::uint32_t i = 0; i < count; ++i)
        {
            MDB_mdr_ustreet_type loc{};
            MDB_mdr_ustreet_type street{};
            if (const int status = get_lloc_rec(&mSrcWa, &loc, kept[start - 1 + i], kind);
                status != MDB_STATUS_SUCCESS)
                throw StatusError_t(__FILE__, __LINE__, get_lloc_reader(kind), kept[start - 1 + i],
                                    status);
            // The location record holds no name, so its reference leads to the street record the
            // label is made from.
            if (const int status = MDB_mdr_get_street(&mSrcWa, &street, loc.ref);
                status != MDB_STATUS_SUCCESS)
                throw StatusError_t(__FILE__, __LINE__, "MDB_mdr_get_street", loc.ref, status);
            char text[gcMdrLabelBuffer] = {};
            if (const int status = MDB_mdr_get_lbl(&mSrcWa, &street, MDB_MDR_LBL_STREET_BODY, text,
                                                   sizeof text, kV2AccLabelOptions);
                status != MDB_STATUS_SUCCESS)
                throw StatusError_t(__FILE__, __LINE__, "MDB_mdr_get_lbl", street.str_offset,
                                    status, "string offset");
            text[sizeof text - 1] = '\0';
            const std::string prefix(text, ::strnlen(text, len));
            // Makes one element for a run of equal prefixes, compared by the sort tables and not
            // byte by byte. With a length of 3, the labels MAIN, MAINE and OAK give MAI at index 0
            // and OAK at index 2. The comparison looks just at the element before, so equal
            // prefixes have to be neighbours to be joined.
            if (i != 0 && mdb_chr_strncmp_lvls(srt, prefix.c_str(), last.c_str(), len, 0) == 0)
                continue;
            pckd_acc_type element;
            std::memcpy(element.prefix.data(), prefix.data(), prefix.size());
            // The index counts from 0 within the spelling's own range, not within the whole
            // location table.
            element.index = i;
            table.elements.push_back(element);
            ++e.acc_elem_cnt;
            last = prefix;
        }
        // Sized for the highest index, count - 1. A range of 300 has 299 as its highest and takes
        // 2 bytes; a range of one has index 0 and still gets 1 byte.
        e.acc_idx_sz =
            static_cast<std::uint8_t>(std::max<std::uint32_t>(1, BytesNeeded(count - 1)));
        e.acc_prefix_len = static_cast<std::uint8_t>(len);
        // An element takes its index and the full prefix length, even when the name is shorter.
        // Ten elements with a 2-byte index and a length of 4 move the next offset by 60.
        total += (e.acc_idx_sz + len) * e.acc_elem_cnt;
    }
    // Without elements no table is added and no number is set in the location flags.
    if (!table.elements.empty())
    {
        mAccelTbls.push_back(std::move(table));
        // Taken after the push, so table numbers start at 1.
        const std::uint32_t number = static_cast<std::uint32_t>(mAccelTbls.size());
        // The location flags words hold the table number in three bits.
        if (number >= 8)
            throw Exception_t(__FILE__, __LINE__,
                              "location table: accelerator table " + std::to_string(number) +
                                  " beyond the seventh");
        const std::uint32_t at = (country ? hdr::kCntryLloc : hdr::kStateLloc) + 10;
        // Reads the word back and joins the number to it, which keeps the bits already set there.
        // The number sits at bit 18 for countries and bit 13 for states.
        mNewHdr.Set32(at, mNewHdr.U32(at) | number << (country ? 18 : 13));
    }
    return total;
}

// Builds one entry for a kept spelling, with its source ranges and identities. It reads the source
// spellings that are not kept as well, because a range ends where a later spelling starts, kept or
// not. The kept alpha and spelling lists must have been filled by the matching fill method.
void Trimmer_t::FillV2ScSpellList(bool country)
{
    mV2ScSpellList.clear();
    const std::uint32_t spells =
        country ? mSrcWa.cntry_spell_tbl.count : mSrcWa.state_spell_tbl.count;
    const std::vector<std::uint32_t>& kept = country ? mKeptCntrySpellRnums : mKeptStateSpellRnums;
    const std::vector<std::uint32_t>& kept_alpha =
        country ? mKeptCntryAlphaRnums : mKeptStateAlphaRnums;
    const std::uint32_t alpha_count =
        country ? mSrcWa.cntry_alpha_tbl.count : mSrcWa.state_alpha_tbl.count;
    // Per source spelling: first alpha, location, second location and finder start, the
    // primary spelling, the flags.
    struct Src_t
    {
        std::uint32_t alpha = 0;
        // A start of 0 means that the spelling begins no range of that kind.
        std::array<std::uint32_t, 3> starts{};
        std::uint32_t primary = 0;
        std::uint8_t flags = 0;
        std::uint32_t extra = 0;
    };
    std::vector<Src_t> src;
    src.reserve(kept.empty() ? 0 : spells);
    // When no spelling is kept the source is not read, and the list stays empty.
    for (std::uint32_t a = 1; !kept.empty() && a <= spells; ++a)
    {
        Src_t r;
        std::uint8_t own = 0, neutral = 0;
        std::uint32_t lang = 0;
        if (country)
        {
            MDB_mdr_ucntry_alpha_spl_type spell{};
            if (const int status = MDB_mdr_get_cntry_alpha_spl(&mSrcWa, &spell, a);
                status != MDB_STATUS_SUCCESS)
                throw StatusError_t(__FILE__, __LINE__, "MDB_mdr_get_cntry_alpha_spl", a, status);
            r.alpha = spell.first_alpha;
            r.starts = {spell.lloc_ref, spell.lloc_ref2, spell.pcode_fndr_start};
            r.primary = spell.primary_rnum;
            own = spell.own_name;
            neutral = spell.neutral;
            lang = spell.lang;
        }
        else
        {
            MDB_mdr_ustate_alpha_spl_type spell{};
            if (const int status = MDB_mdr_get_state_alpha_spl(&mSrcWa, &spell, a);
                status != MDB_STATUS_SUCCESS)
                throw StatusError_t(__FILE__, __LINE__, "MDB_mdr_get_state_alpha_spl", a, status);
            r.alpha = spell.first_alpha;
            r.starts = {spell.lloc_ref, 0, spell.pcode_fndr_start};
            r.primary = spell.primary_rnum;
            r.extra = spell.addr_frmt;
            own = spell.own_name;
            neutral = spell.neutral;
            lang = spell.lang;
        }
        // Packs the own-name mark into bit 7, the neutral mark into bit 6 and the language into
        // the low 6 bits. An own name in language 9 gives 0x89.
        r.flags =
            static_cast<std::uint8_t>((own ? 0x80 : 0) | (neutral ? 0x40 : 0) | (lang & 0x3F));
        src.push_back(r);
    }
    // A range runs to the next later spelling that starts one of the same kind, or to the
    // end of its table.
    const std::array<std::uint32_t, 3> ends = {
        (country ? mSrcWa.cntry_lloc_tbl.count : mSrcWa.state_lloc_tbl.count) + 1,
        mSrcWa.cntry_lloc_tbl.count + 1,
        (country ? mSrcWa.cntry_pcode_fndr_tbl.count : mSrcWa.state_pcode_fndr_tbl.count) + 1};
    // Walks backwards and carries the nearest later start of each kind. Starts of 1, 0 and 5 in a
    // table of 9 get the ends 5, 5 and 10, which makes ranges of 4, 0 and 5 records. The end is
    // stored before the spelling's own start is taken over, as a range would otherwise end where
    // it begins.
    std::vector<std::array<std::uint32_t, 3>> next(src.size());
    std::array<std::uint32_t, 3> later = ends;
    for (std::size_t i = src.size(); i-- > 0;)
    {
        next[i] = later;
        for (std::size_t k = 0; k < 3; ++k)
            if (src[i].starts[k] != 0)
                later[k] = src[i].starts[k];
    }
    // Besides the missing range, an end below the start gives 0, so the unsigned difference cannot
    // wrap to a huge count.
    const auto count_of = [](std::uint32_t start, std::uint32_t end)
    { return start == 0 || end < start ? 0 : end - start; };
    for (const std::uint32_t a : kept)
    {
        const Src_t& r = src.at(a - 1);
        // src counts from 0 and a from 1, so src[a] is the spelling after a.
        const std::uint64_t end = a < spells ? src[a].alpha : std::uint64_t{alpha_count} + 1;
        const auto it = std::lower_bound(kept_alpha.begin(), kept_alpha.end(), r.alpha);
        if (it == kept_alpha.end() || *it >= end)
            throw Exception_t(__FILE__, __LINE__,
                              "alphabetic table, spelling record " + std::to_string(a) +
                                  ": no kept alphabetic record in its range");
        // The state and country identities of the first kept alpha record, as the city table
        // groups cities by them.
        std::uint32_t city = 0, state = 0, cntry = 0;
        int status = MDB_STATUS_SUCCESS;
        if (country)
        {
            MDB_mdr_ucntry_alpha_type alpha{};
            status = MDB_mdr_get_cntry_alpha(&mSrcWa, &alpha, *it);
            if (status == MDB_STATUS_SUCCESS)
                status =
                    MDB_mdr_get_city_st_cntry(&mSrcWa, alpha.map_rnum, alpha.cntry_ndx | 0x4000,
                                              &city, &state, &cntry, false);
        }
        else
        {
            MDB_mdr_ustate_alpha_type alpha{};
            status = MDB_mdr_get_state_alpha(&mSrcWa, &alpha, *it);
            if (status == MDB_STATUS_SUCCESS)
                status = MDB_mdr_get_city_st_cntry(&mSrcWa, alpha.map_rnum,
                                                   alpha.state_cntry_ndx & 0xFFFF, &city, &state,
                                                   &cntry, false);
        }
        if (status != MDB_STATUS_SUCCESS)
            throw StatusError_t(__FILE__, __LINE__,
                                country ? "MDB_mdr_get_cntry_alpha" : "MDB_mdr_get_state_alpha",
                                *it, status);
        const std::array<std::uint32_t, 3>& e = next[a - 1];
        v2_sc_spell_type v;
        v.spell_rnum = a;
        // Country entries get a fixed state value, the one get_sc_spl_match_for_city looks for
        // when there are no state tables.
        v.state_idx = country ? 0xFFFFFFFF : state;
        v.cntry_idx = cntry;
        v.first_lloc = r.starts[0];
        v.lloc_cnt = count_of(r.starts[0], e[0]);
        v.first_lloc2 = r.starts[1];
        v.lloc2_cnt = count_of(r.starts[1], e[1]);
        v.first_pcode_fndr = r.starts[2];
        v.pcode_fndr_cnt = count_of(r.starts[2], e[2]);
        v.spell_flags = r.flags;
        // 0 marks a primary spelling, and V2SetAliases takes as possible targets just the entries
        // that have it. The source's own reference is used for the others.
        v.alias_spell_rnum = (r.flags & 0x80) != 0 ? 0 : r.primary;
        v.extra_rnum = country ? 0 : r.extra;
        mV2ScSpellList.push_back(v);
    }
}

// Writes the tables one after another from pos and moves pos to the end of the last. Each stage
// uses what the one before left: kept numbers, then locations and finder entries, then the ranges
// over them, then the accelerator, and after it the city, alpha and spell tables.
void Trimmer_t::do_v2_packing(std::uint32_t& pos)
{
    // The entries, the accelerator and the kept lists serve one kind at a time, so having both or
    // neither cannot be packed here.
    if (mNoStateTbls == mNoCntryTbls)
        throw Exception_t(__FILE__, __LINE__,
                          "state and country tables: version 2 packing needs exactly one of them");
    const bool country = mNoStateTbls;
    // fill_cntry_rnum_list and fill_state_rnum_list append to the first two lists without clearing
    // them.
    mScFirstLlocRnums.clear();
    mCntrySecondLlocRnums.clear();
    mV2ScSpellList.clear();
    // The list of states by country needs both kinds, so it is placed with size 0.
    mNewHdr.SetPlace(hdr::kCntryState, pos, 0);

    if (country)
    {
        for (const std::uint32_t at :
             {hdr::kStateAlpha, hdr::kStateSpell, hdr::kStateLloc, hdr::kStateCity})
            mNewHdr.SetPlace(at, pos, 0);
        // The unused side is given empty places and a record size of 0, so the new header does not
        // carry the source's values for it.
        mNewHdr.Set16(hdr::kStateLloc + 8, 0);
        mCntryCityMap.clear();
        mCntryKeyList.clear();
        if (fill_cntry_rnum_list(true) != 0)
            throw Exception_t(
                __FILE__, __LINE__,
                "country location table: the country record numbers cannot be listed");
        // Must follow the listing of kept records, whose spellings and alpha records it looks up.
        FillV2ScSpellList(true);
        fetch_rnums(mKeptCntryLlocRnums, 7, 0);
        PlaceTable(pos, hdr::kCntryLloc, pack_addr_lloc_tbl(pos, 7));
    }
    else
    {
        for (const std::uint32_t at :
             {hdr::kCntryAlpha, hdr::kCntrySpell, hdr::kCntryLloc, hdr::kCntryCity})
            mNewHdr.SetPlace(at, pos, 0);
        mNewHdr.Set16(hdr::kCntryLloc + 8, 0);
        mStateCityMap.clear();
        mStateKeyList.clear();
        if (fill_state_rnum_list(true) != 0)
            throw Exception_t(__FILE__, __LINE__,
                              "state location table: the state record numbers cannot be listed");
        FillV2ScSpellList(false);
        fetch_rnums(mKeptStateLlocRnums, 6, 0);
        PlaceTable(pos, hdr::kStateLloc, pack_addr_lloc_tbl(pos, 6));
    }

    PlaceBitTable(pos, hdr::kPcodeFndrBlk, pack_pcode_fndr_blk_tbl(pos));
    PlaceBitTable(pos, hdr::kPcodeFndr, pack_pcode_fndr_tbl(pos));
    mKeptCntryPcodeFndrRnums.clear();
    mKeptStatePcodeFndrRnums.clear();
    // Both packers are called; the one whose tables are absent returns 0 and gets an empty place.
    PlaceBitTable(pos, hdr::kCntryPcodeFndr, pack_cntry_pcode_fndr_tbl(pos));
    PlaceBitTable(pos, hdr::kStatePcodeFndr, pack_state_pcode_fndr_tbl(pos));
    // Emptied after the two calls above, since they translate finder numbers through this list and
    // return early when it is empty.
    mKeptPcodeFndrRnums = {};

    // Waits until here because the ranges count kept locations and kept finder entries, and both
    // lists are now complete.
    if (country)
        set_v2_cntry_ranges();
    else
        set_v2_state_ranges();
    // Reads the new ranges and stores the block offsets in the spelling entries, so it stands
    // between the ranges and the spell tables.
    mBlockedScAccelSz = create_blocked_sc_accel_tbl();

    std::uint32_t city_size = 0;
    // One call produces both tables. The location table is placed first and the city table right
    // after it, so pos must move by lloc_size between the two placements.
    const std::uint32_t lloc_size = pack_v2_city_and_city_lloc_tbls(pos, city_size);
    mNewHdr.SetPlace(hdr::kCityLloc, pos, lloc_size);
    mNewHdr.Set16(hdr::kCityLloc + 8, 0);
    pos += lloc_size;
    mNewHdr.SetPlace(hdr::kCity, pos, city_size);
    // Goes on from the output position instead of adding city_size.
    pos = mOutPos;
    UpdateCallback(pos);

    std::uint32_t alpha = 0, spell = 0;
    if (country)
    {
        pack_v2_cntry_alpha_and_spell_tbls(pos, alpha, spell);
        mNewHdr.SetPlace(hdr::kCntryAlpha, pos, alpha);
        mNewHdr.SetPlace(hdr::kCntrySpell, pos + alpha, spell);
        // Takes the larger of the output position and the computed end, so that the next table
        // cannot overlap either. The state branch does the same.
        pos = std::max(mOutPos, pos + alpha + spell);
        UpdateCallback(pos);
        const std::uint32_t size = pack_cntry_city_tbl(pos);
        const std::uint32_t rec = mSrcHdr.RecSize(hdr::kCntryCity);
        if (rec != 0)
        {
            if (rec != mCntryCityRnumSz)
                throw Assert_t(__FILE__, __LINE__,
                               "country city table: record size " + std::to_string(rec) +
                                   " against " + std::to_string(mCntryCityRnumSz) + " expected");
            if (rec != BytesNeeded(std::max(size / rec, mNewCityCnt)))
                throw Exception_t(__FILE__, __LINE__,
                                  "country city table: record size " + std::to_string(rec) +
                                      " does not fit its record numbers");
        }
        PlaceTable(pos, hdr::kCntryCity, size);
    }
    else
    {
        pack_v2_state_alpha_and_spell_tbls(pos, alpha, spell);
        mNewHdr.SetPlace(hdr::kStateAlpha, pos, alpha);
        mNewHdr.SetPlace(hdr::kStateSpell, pos + alpha, spell);
        pos = std::max(mOutPos, pos + alpha + spell);
        UpdateCallback(pos);
        PlaceTable(pos, hdr::kStateCity, pack_state_city_tbl(pos));
    }

    pack_v2_feature_tbls(pos);

    if (country)
    {
        PlaceTable(pos, hdr::kCntryZone, pack_cntry_zone_tbl(pos));
        // The kept lists served the tables above and are emptied so that nothing carries over into
        // a later run.
        mKeptCntryAlphaRnums = {};
        mKeptCntrySpellRnums = {};
        mKeptCntryLlocRnums = {};
        mCntryCityMap.clear();
        mCntryKeyList = {};
    }
    else
    {
        // No zone table: the source's descriptor would name bytes of its own layout.
        mNewHdr.SetPlace(hdr::kCntryZone, pos, 0);
        mKeptStateAlphaRnums = {};
        mKeptStateSpellRnums = {};
        mKeptStateLlocRnums = {};
        mStateCityMap.clear();
        mStateKeyList = {};
    }
    mKeptCntryPcodeFndrRnums = {};
    mKeptStatePcodeFndrRnums = {};
    mCntrySecondLlocRnums = {};
    mScFirstLlocRnums = {};
    // These two packers return their sizes and leave pos to be moved here, so the second starts
    // right behind the first.
    pos += pack_word_delim_str(pos);
    pos += pack_addr_frmt_tbl(pos);
    UpdateCallback(pos);
}
} // namespace mdr
