// The version-1 state and country spell tables of the trimmed index, the city and state lists
// their records start blocks in, and the postal-code finder lists of states and countries.
#include "MIC/MDR/mdr_Trimmer.h"

#include "UNT/MDB/core/mdb_BitBuffer.h"
#include "UNT/MDB/core/mdb_Status.h"
#include "UNT/MDB/index/mdb_MdrLabels.h"
#include "UTL/utl_bit_buffer.h"

#include <algorithm>
#include <string>

namespace mdr
{
namespace
{
// The postal-code finder lists are written 512 bytes at a time, once a bit of the 513th is in.
constexpr std::uint32_t kScFlushBytes = 512;
// 4104 bits are 513 bytes of 8 bits, so a flush of 512 bytes leaves at least one byte in the
// buffer.
constexpr std::uint32_t kScFlushBits = 4104;

// A kept spell record as the spell packers see it: the 1-based position of its first kept
// alpha record, its first kept location (1-based, 0 for none), whether it is the primary
// spelling, and the state and country identities of its first kept alpha record.
struct ScSpellPlan_t
{
    std::uint32_t first_alpha = 0;
    std::uint32_t first_lloc = 0;
    bool primary = true;
    std::uint32_t state = 0;
    std::uint32_t country = 0;
};

// Plans the kept spell records of one table. first_llocs: their first-location fields.
std::vector<ScSpellPlan_t> ScPlanSpells(MDB_mdr_work_area_type* wa, bool state,
                                        const std::vector<std::uint32_t>& kept_alpha,
                                        const std::vector<std::uint32_t>& kept_spell,
                                        const std::vector<std::uint32_t>& first_llocs,
                                        const std::vector<std::uint32_t>& kept_lloc, bool has_lloc)
{
    // first_llocs is read by the index of the kept spelling, so a list filled twice or not cleared
    // in between has to stop the run here.
    if (first_llocs.size() != kept_spell.size())
        throw Assert_t(__FILE__, __LINE__,
                       "spelling table: " + std::to_string(first_llocs.size()) +
                           " first locations for " + std::to_string(kept_spell.size()) +
                           " spellings");
    const std::uint32_t alpha_count = state ? wa->state_alpha_tbl.count : wa->cntry_alpha_tbl.count;
    const std::uint32_t spell_count = state ? wa->state_spell_tbl.count : wa->cntry_spell_tbl.count;
    // The first-alpha field and primary flag of a spell record.
    const auto read_spell = [&](std::uint32_t n, bool& primary)
    {
        // One reader serves both tables, so the planning loop below does not depend on the record
        // type. A nonzero own_name makes the spelling the primary one.
        if (state)
        {
            MDB_mdr_ustate_alpha_spl_type r{};
            if (const int status = MDB_mdr_get_state_alpha_spl(wa, &r, n);
                status != MDB_STATUS_SUCCESS)
                throw StatusError_t(__FILE__, __LINE__, "MDB_mdr_get_state_alpha_spl", n, status);
            primary = r.own_name != 0;
            return r.first_alpha;
        }
        MDB_mdr_ucntry_alpha_spl_type r{};
        if (const int status = MDB_mdr_get_cntry_alpha_spl(wa, &r, n); status != MDB_STATUS_SUCCESS)
            throw StatusError_t(__FILE__, __LINE__, "MDB_mdr_get_cntry_alpha_spl", n, status);
        primary = r.own_name != 0;
        return r.first_alpha;
    };
    std::vector<ScSpellPlan_t> plan(kept_spell.size());
    // The location search resumes where the previous spelling's ended. This needs the nonzero
    // first locations to ascend in spelling order, since a smaller number met later would not be
    // looked for again.
    std::size_t cursor = 0;
    for (std::size_t i = 0; i < kept_spell.size(); ++i)
    {
        ScSpellPlan_t& p = plan[i];
        const std::uint32_t first = read_spell(kept_spell[i], p.primary);
        bool ignored = false;
        // Same range rule as in the fill methods: up to the next source spelling's first alpha
        // record, whether or not that spelling is kept, or to the end of the table.
        const std::uint64_t end = kept_spell[i] < spell_count
                                      ? read_spell(kept_spell[i] + 1, ignored)
                                      : std::uint64_t{alpha_count} + 1;
        const auto it = std::lower_bound(kept_alpha.begin(), kept_alpha.end(), first);
        // The fill methods keep a spelling just when this test passes, so a failure means that the
        // two kept lists do not belong together.
        if (it == kept_alpha.end() || *it >= end)
            throw Exception_t(__FILE__, __LINE__,
                              "spelling table, record " + std::to_string(kept_spell[i]) +
                                  ": no kept alphabetic record in its range");
        // The place in the kept list becomes the record number in the new table. With 3, 5 and 9
        // kept and a range starting at 4, the search finds 5 and the spelling points at record 2.
        p.first_alpha = static_cast<std::uint32_t>(it - kept_alpha.begin()) + 1;
        std::uint32_t city = 0;
        if (state)
        {
            MDB_mdr_ustate_alpha_type alpha{};
            if (const int status = MDB_mdr_get_state_alpha(wa, &alpha, *it);
                status != MDB_STATUS_SUCCESS)
                throw StatusError_t(__FILE__, __LINE__, "MDB_mdr_get_state_alpha", *it, status);
            // The lookup takes the low 16 bits of the field as the state index; the upper bits are
            // cut off first.
            const std::uint32_t index = alpha.state_cntry_ndx & 0xFFFF;
            if (const int status = MDB_mdr_get_city_st_cntry(wa, alpha.map_rnum, index, &city,
                                                             &p.state, &p.country, false);
                status != MDB_STATUS_SUCCESS)
                throw StatusError_t(__FILE__, __LINE__, "MDB_mdr_get_city_st_cntry", index, status);
        }
        else
        {
            MDB_mdr_ucntry_alpha_type alpha{};
            if (const int status = MDB_mdr_get_cntry_alpha(wa, &alpha, *it);
                status != MDB_STATUS_SUCCESS)
                throw StatusError_t(__FILE__, __LINE__, "MDB_mdr_get_cntry_alpha", *it, status);
            const std::uint32_t index = alpha.cntry_ndx | 0x4000;
            if (const int status = MDB_mdr_get_city_st_cntry(wa, alpha.map_rnum, index, &city,
                                                             &p.state, &p.country, false);
                status != MDB_STATUS_SUCCESS)
                throw StatusError_t(__FILE__, __LINE__, "MDB_mdr_get_city_st_cntry", index, status);
        }
        if (has_lloc && first_llocs[i] != 0)
        {
            // Looks for the first kept location at or after the source start, without testing
            // where the spelling's locations end. With 10, 20 and 30 kept, starts of 15 and 20
            // both give place 2. Such shared places are sorted out later by ScClearSharedStarts.
            cursor = static_cast<std::size_t>(
                std::lower_bound(kept_lloc.begin() + static_cast<std::ptrdiff_t>(cursor),
                                 kept_lloc.end(), first_llocs[i]) -
                kept_lloc.begin());
            // Past the last kept location there is nothing to point at, so the field becomes 0,
            // the same as for a spelling without locations.
            p.first_lloc = cursor < kept_lloc.size() ? static_cast<std::uint32_t>(cursor) + 1 : 0;
        }
    }
    return plan;
}

// The accelerator start of each planned record: 1 + the elements of the location blocks
// before its own, when it has a first location and labels are single-byte; else 0.
std::vector<std::uint32_t> ScAccStarts(const std::vector<ScSpellPlan_t>& plan,
                                       const std::vector<std::uint32_t>& blocks, bool two_byte)
{
    // With blocks of 5, 3 and 4 elements and first locations 1, 1, 4, 0 and 9, the starts come out
    // as 1, 1, 6, 0 and 9. Blocks are matched to locations by order alone, so the block list must
    // follow the order of the spellings.
    std::vector<std::uint32_t> starts(plan.size(), 0);
    std::uint64_t sum = 0;
    std::size_t block = 0;
    std::uint32_t last_lloc = 0;
    for (std::size_t i = 0; i < plan.size(); ++i)
    {
        const std::uint32_t lloc = plan[i].first_lloc;
        // A skipped spelling does not touch last_lloc, so a 0 between two spellings of one
        // location does not begin a new block.
        if (lloc == 0 || two_byte)
            continue;
        // A new location begins a new block; spellings of one location share it.
        if (last_lloc != 0 && lloc != last_lloc)
        {
            // A location beyond the end of the block list adds nothing, so its start repeats the
            // sum reached so far.
            sum += block < blocks.size() ? blocks[block] : 0;
            ++block;
        }
        last_lloc = lloc;
        // The sum is 64-bit and is capped at the field's highest value instead of wrapping to a
        // small start that would look valid.
        starts[i] = static_cast<std::uint32_t>(std::min<std::uint64_t>(sum + 1, 0xFFFFFFFF));
    }
    return starts;
}

// Width of the accelerator start: 0 without blocks, else enough for 1 + all blocks but the last.
std::uint32_t ScAccWidth(const std::vector<std::uint32_t>& blocks)
{
    if (blocks.empty())
        return 0;
    // Counts the way ScAccStarts does, so the result fits the highest start it can hand out:
    // blocks of 5, 3 and 4 give 1 + 5 + 3 = 9. The last block's size does not matter, because no
    // block starts after it.
    std::uint64_t sum = 1;
    for (std::size_t i = 0; i + 1 < blocks.size(); ++i)
        sum += blocks[i];
    if (sum > 0xFFFFFFFF)
        throw Exception_t(__FILE__, __LINE__, "spelling table: the blocks' sizes pass 2^32");
    return mdb_mdr_get_rnum_fld_sz(static_cast<std::uint32_t>(sum));
}

// The spell and list writers put their fields through here. Values are 32-bit, hence the limit of
// 4 bytes.
void ScSpellPut(std::vector<std::uint8_t>& out, std::uint32_t value, std::uint32_t width)
{
    if (width > 4)
        throw Exception_t(__FILE__, __LINE__,
                          "spelling table: a field of " + std::to_string(width) +
                              " bytes is wider than 4");
    TrimPutLe(out, value, width);
}

// Of a run of spellings that start at one location only the last keeps it (and its
// accelerator start).
template <typename Pending_t> void ScClearSharedStarts(std::vector<Pending_t>& pending)
{
    // Compares neighbours from front to back, so a record is compared before its successor is
    // cleared: 2, 2, 2, 5 becomes 0, 0, 2, 5. Going backwards would clear the third entry's
    // neighbour first and leave the first one standing. Neighbours that are both 0 match too and
    // lose nothing, as their accelerator start is already 0.
    for (std::size_t i = 0; i + 1 < pending.size(); ++i)
        if (pending[i].first_lloc == pending[i + 1].first_lloc)
            pending[i].first_lloc = pending[i].acc_start = 0;
}

// The highest value of a multimap's entries (0 when empty).
template <typename Map_t> std::uint32_t ScLargest(const Map_t& map)
{
    std::uint32_t largest = 0;
    for (const auto& entry : map)
        largest = std::max(largest, entry.second);
    return largest;
}
} // namespace

// Turns the city groups into maps from a state or country to its new city numbers. A group's last
// element is the number of its first city, and the group runs to the start of the next one. With 6
// cities and groups starting at 1 and 4, the first gets 1 to 3 and the second 4 to 6. The maps
// give the alpha packers their field widths and the spell packers their block sizes, so they must
// be filled before those run.
void Trimmer_t::FillScCityMaps()
{
    mStateCityMap.clear();
    mCntryCityMap.clear();
    const auto cities = static_cast<std::uint32_t>(mKeptCityRefMap.size());
    for (std::size_t g = 0; g < mStateCityGroups.size(); ++g)
    {
        const std::uint32_t end =
            g + 1 < mStateCityGroups.size() ? mStateCityGroups[g + 1][2] : cities + 1;
        // The key is stored in the order of the group, and pack_state_alpha_tbls looks it up as
        // country, then state. Groups that share a key add to one block.
        for (std::uint32_t c = mStateCityGroups[g][2]; c < end; ++c)
            mStateCityMap.insert({{mStateCityGroups[g][0], mStateCityGroups[g][1]}, c});
    }
    for (std::size_t g = 0; g < mCntryCityGroups.size(); ++g)
    {
        const std::uint32_t end =
            g + 1 < mCntryCityGroups.size() ? mCntryCityGroups[g + 1][1] : cities + 1;
        for (std::uint32_t c = mCntryCityGroups[g][1]; c < end; ++c)
            mCntryCityMap.insert({mCntryCityGroups[g][0], c});
    }
}

// Writes the records field by field and returns their size. The widths here must be the ones
// pack_state_alpha_tbls adds up for the header's record size, in step with any change to the
// fields. mStateCityRnumSz must already be set.
std::uint32_t
Trimmer_t::write_state_alpha_spl_records(const std::vector<pckd_state_alpha_spl_type>& spl,
                                         std::int32_t pos, std::uint32_t w1, std::uint32_t w2,
                                         std::uint32_t w3)
{
    std::vector<std::uint8_t> out;
    for (const pckd_state_alpha_spl_type& r : spl)
    {
        ScSpellPut(out, r.first_alpha, w1);
        ScSpellPut(out, r.first_lloc, w2);
        ScSpellPut(out, r.city_start, mStateCityRnumSz);
        ScSpellPut(out, r.acc_start, w3);
    }
    if (!out.empty())
        WriteFileBytes(pos, out.data(), static_cast<std::uint32_t>(out.size()));
    return static_cast<std::uint32_t>(out.size());
}

// Like the state writer, with a state start between the city start and the accelerator start.
std::uint32_t
Trimmer_t::write_cntry_alpha_spl_records(const std::vector<pckd_cntry_alpha_spl_type>& spl,
                                         std::int32_t pos, std::uint32_t w1, std::uint32_t w2,
                                         std::uint32_t w3)
{
    std::vector<std::uint8_t> out;
    for (const pckd_cntry_alpha_spl_type& r : spl)
    {
        ScSpellPut(out, r.first_alpha, w1);
        ScSpellPut(out, r.first_lloc, w2);
        ScSpellPut(out, r.city_start, mCntryCityRnumSz);
        // Without state tables the field has width 0, and pack_cntry_alpha_tbls leaves it out of
        // the record size under the same condition.
        ScSpellPut(out, r.state_start, mNoStateTbls ? 0 : mCntryStateRnumSz);
        ScSpellPut(out, r.acc_start, w3);
    }
    if (!out.empty())
        WriteFileBytes(pos, out.data(), static_cast<std::uint32_t>(out.size()));
    return static_cast<std::uint32_t>(out.size());
}

// Writes the state alpha table at pos and the spell table right behind it, and hands back both
// sizes. On the way it fills mStateKeyList for pack_state_city_tbl and mCntryStateMap for the
// country tables, so states have to be packed before countries.
void Trimmer_t::pack_state_alpha_tbls(std::uint32_t pos, std::uint32_t& alpha_size,
                                      std::uint32_t& spell_size)
{
    alpha_size = spell_size = 0;
    if (mNoStateTbls || mSrcHdr.Size(hdr::kStateAlpha) == 0)
        return;
    // Comes before the spell records because it sets mStateCityRnumSz, the width of their city
    // start.
    alpha_size = pack_state_alpha_tbl(pos);
    std::vector<std::uint32_t> lloc;
    fetch_rnums(lloc, 6, 0);
    const std::uint32_t src_flags = mSrcHdr.Flags(hdr::kStateSpell);
    // Bit 1 of the source flags tells whether spell records carry a first location. Without it the
    // field has width 0 and the planned locations stay 0.
    const bool has_lloc = (src_flags & 2) != 0;
    const std::uint32_t w1 =
        mdb_mdr_get_rnum_fld_sz(static_cast<std::uint32_t>(mKeptStateAlphaRnums.size()));
    const std::uint32_t w2 =
        has_lloc ? mdb_mdr_get_rnum_fld_sz(static_cast<std::uint32_t>(lloc.size())) : 0;
    const std::uint32_t w3 = ScAccWidth(mAccBlkList);
    const std::vector<ScSpellPlan_t> plan =
        ScPlanSpells(&mSrcWa, true, mKeptStateAlphaRnums, mKeptStateSpellRnums, mScFirstLlocRnums,
                     lloc, has_lloc);
    // Runs on the plan, where spellings of one location still share its number.
    // ScClearSharedStarts later works on the pending records, after the starts have been worked
    // out.
    const std::vector<std::uint32_t> acc = ScAccStarts(plan, mAccBlkList, mTwoByteLabels);
    std::vector<pckd_state_alpha_spl_type> pending(plan.size());
    std::uint32_t city_start = 1;
    for (std::size_t i = 0; i < plan.size(); ++i)
    {
        pckd_state_alpha_spl_type& r = pending[i];
        r.first_alpha = plan[i].first_alpha;
        r.first_lloc = plan[i].first_lloc;
        r.acc_start = acc[i];
        const std::array<std::uint32_t, 2> key{plan[i].country, plan[i].state};
        const auto cities = static_cast<std::uint32_t>(mStateCityMap.count(key));
        // A block of cities belongs to the primary spelling; the others keep the record's default
        // start. With 3 and 2 cities the starts are 1 and 4. The key list remembers the order of
        // the blocks, and pack_state_city_tbl must write them in exactly that order for the starts
        // to be right.
        if (plan[i].primary && cities != 0)
        {
            r.city_start = city_start;
            city_start += cities;
            mStateKeyList.push_back(key);
        }
        // Files the 1-based number of the new state spelling under its country. Spellings that are
        // not primary are entered as well.
        if (!mNoCntryTbls)
            mCntryStateMap.insert({plan[i].country, static_cast<std::uint32_t>(i + 1)});
    }
    ScClearSharedStarts(pending);
    spell_size = write_state_alpha_spl_records(pending, static_cast<std::int32_t>(pos + alpha_size),
                                               w1, w2, w3);
    // The record size is the sum of the four widths that write_state_alpha_spl_records was just
    // given or read from the member.
    mNewHdr.Set16(hdr::kStateSpell + 8, w1 + w2 + mStateCityRnumSz + w3);
    // Keeps the location bit of the source and puts the accelerator width from bit 3 up. A width
    // of 2 with locations gives 2 + 16 = 18. Value 4 is left clear here and added by
    // pack_state_city_tbl.
    mNewHdr.Set32(hdr::kStateSpell + 10, (src_flags & 2) | w3 << 3);
}

// Follows pack_state_alpha_tbls, with a state block start added. It leaves two orders behind:
// mCntryCityKeyList for the city list and mCntryKeyList for the state list.
void Trimmer_t::pack_cntry_alpha_tbls(std::uint32_t pos, std::uint32_t& alpha_size,
                                      std::uint32_t& spell_size)
{
    alpha_size = spell_size = 0;
    if (mNoCntryTbls || mSrcHdr.Size(hdr::kCntryAlpha) == 0)
        return;
    alpha_size = pack_cntry_alpha_tbl(pos);
    std::vector<std::uint32_t> lloc;
    fetch_rnums(lloc, 7, 0);
    const std::uint32_t src_flags = mSrcHdr.Flags(hdr::kCntrySpell);
    const bool has_lloc = (src_flags & 2) != 0;
    const std::uint32_t w1 =
        mdb_mdr_get_rnum_fld_sz(static_cast<std::uint32_t>(mKeptCntryAlphaRnums.size()));
    const std::uint32_t w2 =
        has_lloc ? mdb_mdr_get_rnum_fld_sz(static_cast<std::uint32_t>(lloc.size())) : 0;
    const std::uint32_t w3 = ScAccWidth(mAccBlkList);
    // The width must hold the highest state spelling number, so mCntryStateMap has to be complete,
    // which pack_state_alpha_tbls sees to.
    if (!mNoStateTbls)
        mCntryStateRnumSz = mdb_mdr_get_rnum_fld_sz(ScLargest(mCntryStateMap));
    const std::vector<ScSpellPlan_t> plan =
        ScPlanSpells(&mSrcWa, false, mKeptCntryAlphaRnums, mKeptCntrySpellRnums, mScFirstLlocRnums,
                     lloc, has_lloc);
    const std::vector<std::uint32_t> acc = ScAccStarts(plan, mAccBlkList, mTwoByteLabels);
    std::vector<pckd_cntry_alpha_spl_type> pending(plan.size());
    std::uint32_t city_start = 1, state_start = 1;
    mCntryCityKeyList.clear();
    for (std::size_t i = 0; i < plan.size(); ++i)
    {
        pckd_cntry_alpha_spl_type& r = pending[i];
        r.first_alpha = plan[i].first_alpha;
        r.first_lloc = plan[i].first_lloc;
        r.acc_start = acc[i];
        const std::uint32_t country = plan[i].country;
        const auto cities = static_cast<std::uint32_t>(mCntryCityMap.count(country));
        // The city list holds a block for each spelling that starts one, so the starts of
        // later spellings stay where their blocks are.
        if (plan[i].primary && cities != 0)
        {
            r.city_start = city_start;
            city_start += cities;
            mCntryCityKeyList.push_back(country);
        }
        const auto states = static_cast<std::uint32_t>(mCntryStateMap.count(country));
        // Unlike the city start, this does not ask for the primary spelling: two spellings of a
        // country with 3 states get the starts 1 and 4, and the block is written twice. That
        // matches mCntryKeyList, which takes the country of each planned spelling.
        if (!mNoStateTbls && states != 0)
        {
            r.state_start = state_start;
            state_start += states;
        }
        // Countries without states are listed too; they add no entries in pack_cntry_state_tbl and
        // so do not shift a start.
        mCntryKeyList.push_back(country);
    }
    ScClearSharedStarts(pending);
    spell_size = write_cntry_alpha_spl_records(pending, static_cast<std::int32_t>(pos + alpha_size),
                                               w1, w2, w3);
    mNewHdr.Set16(hdr::kCntrySpell + 8,
                  w1 + w2 + mCntryCityRnumSz + (mNoStateTbls ? 0 : mCntryStateRnumSz) + w3);
    // The accelerator width begins at bit 4 here, not at bit 3 as for states, because value 8
    // marks the country-state list in this word.
    mNewHdr.Set32(hdr::kCntrySpell + 10, (src_flags & 2) | w3 << 4);
}

// Writes the city numbers of the keys in mStateKeyList, block after block, which makes the city
// starts of the spell records true. Entries are numbered from 1 across the blocks.
std::uint32_t Trimmer_t::pack_state_city_tbl(std::uint32_t pos)
{
    if (mNoStateTbls)
        return 0;
    std::vector<std::uint8_t> out;
    for (const auto& key : mStateKeyList)
    {
        const auto range = mStateCityMap.equal_range(key);
        for (auto it = range.first; it != range.second; ++it)
            ScSpellPut(out, it->second, mStateCityRnumSz);
    }
    if (!out.empty())
        WriteFileBytes(static_cast<std::int32_t>(pos), out.data(),
                       static_cast<std::uint32_t>(out.size()));
    mNewHdr.Set16(hdr::kStateCity + 8, mStateCityRnumSz);
    // Adds the bit to the flags already in the new header. It must follow the packing of the spell
    // table, whose Set32 replaces the whole word.
    mNewHdr.Set32(hdr::kStateSpell + 10, mNewHdr.Flags(hdr::kStateSpell) | 4);
    return static_cast<std::uint32_t>(out.size());
}

// Goes by mCntryCityKeyList and not by mCntryKeyList, because a block exists just for those
// spellings that were given a city start. Using the longer list would move the later blocks away
// from their starts.
std::uint32_t Trimmer_t::pack_cntry_city_tbl(std::uint32_t pos)
{
    if (mNoCntryTbls)
        return 0;
    std::vector<std::uint8_t> out;
    for (const std::uint32_t country : mCntryCityKeyList)
    {
        const auto range = mCntryCityMap.equal_range(country);
        for (auto it = range.first; it != range.second; ++it)
            ScSpellPut(out, it->second, mCntryCityRnumSz);
    }
    if (!out.empty())
        WriteFileBytes(static_cast<std::int32_t>(pos), out.data(),
                       static_cast<std::uint32_t>(out.size()));
    mNewHdr.Set16(hdr::kCntryCity + 8, mCntryCityRnumSz);
    mNewHdr.Set32(hdr::kCntrySpell + 10, mNewHdr.Flags(hdr::kCntrySpell) | 4);
    return static_cast<std::uint32_t>(out.size());
}

// Needs both kinds of table, since it lists state spelling numbers under country spellings. A
// country that appears twice in mCntryKeyList gets its block twice, as pack_cntry_alpha_tbls
// counted it.
std::uint32_t Trimmer_t::pack_cntry_state_tbl(std::uint32_t pos)
{
    if (mNoCntryTbls || mNoStateTbls)
        return 0;
    std::vector<std::uint8_t> out;
    for (const std::uint32_t country : mCntryKeyList)
    {
        const auto range = mCntryStateMap.equal_range(country);
        for (auto it = range.first; it != range.second; ++it)
            ScSpellPut(out, it->second, mCntryStateRnumSz);
    }
    if (!out.empty())
        WriteFileBytes(static_cast<std::int32_t>(pos), out.data(),
                       static_cast<std::uint32_t>(out.size()));
    mNewHdr.Set16(hdr::kCntryState + 8, mCntryStateRnumSz);
    // Joined to the word so that the city list bit and the accelerator width stay as they are.
    mNewHdr.Set32(hdr::kCntrySpell + 10, mNewHdr.Flags(hdr::kCntrySpell) | 8);
    return static_cast<std::uint32_t>(out.size());
}

// Returns a size in bits, not bytes, for the caller to place as a bit table. The kept list is
// cleared before the early return, so a trimmed index without finders leaves no numbers of a
// former run behind.
std::uint32_t Trimmer_t::pack_cntry_pcode_fndr_tbl(std::uint32_t pos)
{
    mKeptCntryPcodeFndrRnums.clear();
    if (mNoCntryTbls || mKeptPcodeFndrRnums.empty())
        return 0;
    return PackScPcodeFndrList(pos, hdr::kCntryPcodeFndr, mSrcWa.cntry_pcode_fndr_tbl.count,
                               mKeptCntryPcodeFndrRnums);
}

// The state counterpart, with the same result in bits and the same rule that mKeptPcodeFndrRnums
// must be filled beforehand.
std::uint32_t Trimmer_t::pack_state_pcode_fndr_tbl(std::uint32_t pos)
{
    mKeptStatePcodeFndrRnums.clear();
    if (mNoStateTbls || mKeptPcodeFndrRnums.empty())
        return 0;
    return PackScPcodeFndrList(pos, hdr::kStatePcodeFndr, mSrcWa.state_pcode_fndr_tbl.count,
                               mKeptStatePcodeFndrRnums);
}

// Reads the source list entry by entry, drops the entries whose finder record was not kept and
// writes the others with the new finder number. The source numbers of the surviving entries go to
// kept_entries in ascending order, the order in which V2RangeCursor_t walks them.
std::uint32_t Trimmer_t::PackScPcodeFndrList(std::uint32_t pos, std::uint32_t descriptor,
                                             std::uint32_t count,
                                             std::vector<std::uint32_t>& kept_entries)
{
    const std::uint32_t width = TrimBitsFor(static_cast<std::uint32_t>(mKeptPcodeFndrRnums.size()));
    mNewHdr.Set16(descriptor + 8, width);
    const std::uint32_t src_width = mSrcHdr.U16(descriptor + 8);
    // An entry has to fit the 32-bit value it is read into. The product is taken in 64 bits, since
    // a large count times the width could wrap and pass the test against the file size.
    if (src_width > 32 || std::uint64_t{count} * src_width > 8 * std::uint64_t{mSrcWa.file_size})
        throw Exception_t(__FILE__, __LINE__,
                          std::string(hdr::Name(descriptor)) + ": records of " +
                              std::to_string(src_width) + " bits run past the end of the file");
    // Rounds the bits up to whole bytes: 5 entries of 3 bits are 15 bits, and (15 + 7) / 8 gives 2
    // bytes.
    CheckInside(descriptor, static_cast<std::uint32_t>((std::uint64_t{count} * src_width + 7) / 8));
    mdb_fbitbuf_tag_type reader{};
    StartSourceBits(reader, mSrcHdr.Offset(descriptor), 0);
    std::vector<std::uint8_t> bytes;
    utl::bit_buffer out(bytes);
    std::uint32_t flushed = 0, bits = 0;
    for (std::uint32_t e = 1; e <= count; ++e)
    {
        const std::uint32_t finder = FetchSourceBits(reader, src_width);
        std::uint32_t kept = 0;
        if (!find_old_rnum_idx(mKeptPcodeFndrRnums, finder, kept))
            continue;
        // e counts source entries and not kept ones, because the ranges of the spellings are given
        // in source numbers.
        kept_entries.push_back(e);
        out.append_value(kept, width);
        bits += width;
        // With entries of 10 bits the limit is met at entry 411, with 4110 bits. 512 bytes go out
        // and 14 bits stay. The bytes must be written before they are cleared, and flushed moves
        // on last, as it gives the place of the write.
        if (out.bit_count() >= kScFlushBits)
        {
            WriteFileBytes(static_cast<std::int32_t>(pos + flushed), bytes.data(), kScFlushBytes);
            out.clear_lead_bytes(kScFlushBytes);
            flushed += kScFlushBytes;
        }
    }
    // Fills up the last byte so that the rest can be written as whole bytes. The padding is not
    // counted in bits, so the result is the number of kept entries times the width.
    out.pad_to_byte();
    if (!bytes.empty())
        WriteFileBytes(static_cast<std::int32_t>(pos + flushed), bytes.data(),
                       static_cast<std::uint32_t>(bytes.size()));
    return bits;
}
} // namespace mdr
