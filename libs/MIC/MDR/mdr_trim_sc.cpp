// The state and country tables of the trimmed index: which alpha and spell records are kept,
// the alpha tables renumbered, and the version-1 spell tables pointing at the kept alpha
// records, street locations, city blocks and state blocks.
#include "MIC/MDR/mdr_Trimmer.h"

#include "UNT/MDB/core/mdb_LittleEndian.h"
#include "UNT/MDB/core/mdb_Status.h"
#include "UNT/MDB/index/mdb_MdrLabels.h"

#include <algorithm>
#include <string>

namespace mdr
{
namespace
{
// The label identities of a state alpha record: state and country.
using ScIdentity_t = std::array<std::uint32_t, 2>;

} // namespace

// Keeps an alpha record when its map is in mMapRnumMap, then keeps a spelling when the alpha range
// it covers holds a kept record. Both lists take 1-based source numbers in ascending order, which
// the binary searches here, in ScPlanSpells and in FillV2ScSpellList rely on. A failed read ends
// the run with the reader's status and leaves the lists partly filled.
int Trimmer_t::fill_state_rnum_list(bool /*version2*/)
{
    mKeptStateAlphaRnums.clear();
    mKeptStateSpellRnums.clear();
    for (std::uint32_t a = 1; a <= mSrcWa.state_alpha_tbl.count; ++a)
    {
        MDB_mdr_ustate_alpha_type alpha{};
        if (const int status = MDB_mdr_get_state_alpha(&mSrcWa, &alpha, a);
            status != MDB_STATUS_SUCCESS)
            return status;
        if (mMapRnumMap.count(alpha.map_rnum) != 0)
            mKeptStateAlphaRnums.push_back(a);
    }
    const std::uint32_t spells = mSrcWa.state_spell_tbl.count;
    MDB_mdr_ustate_alpha_spl_type next{};
    if (spells != 0)
        if (const int status = MDB_mdr_get_state_alpha_spl(&mSrcWa, &next, 1);
            status != MDB_STATUS_SUCCESS)
            return status;
    for (std::uint32_t a = 1; a <= spells; ++a)
    {
        const MDB_mdr_ustate_alpha_spl_type spell = next;
        // A spelling covers the alpha records from its first_alpha up to the next spelling's, and
        // the last one runs to the end of the table. With 9 alpha records and spellings starting
        // at 1 and 4, the ranges are 1 to 3 and 4 to 9, so the ends are 4 and 10. The sum is
        // 64-bit so that a full count cannot wrap to 0.
        std::uint64_t end = std::uint64_t{mSrcWa.state_alpha_tbl.count} + 1;
        if (a < spells)
        {
            // Reads one record ahead; next then serves as the spelling of the following pass, so
            // no record is read twice.
            if (const int status = MDB_mdr_get_state_alpha_spl(&mSrcWa, &next, a + 1);
                status != MDB_STATUS_SUCCESS)
                return status;
            end = next.first_alpha;
        }
        // Finds the first kept alpha record at or after the start of the range. With 2 and 7 kept
        // and a range of 4 to 6, the search lands on 7, which is not below the end 7, so the
        // spelling is dropped.
        const auto it = std::lower_bound(mKeptStateAlphaRnums.begin(), mKeptStateAlphaRnums.end(),
                                         spell.first_alpha);
        if (it == mKeptStateAlphaRnums.end() || *it >= end)
            continue;
        mKeptStateSpellRnums.push_back(a);
        // Pushed even when the reference is 0, because ScPlanSpells indexes this list by the place
        // of the kept spelling and throws when the two sizes differ. The list is not cleared here,
        // so it has to be empty on entry for that to hold.
        mScFirstLlocRnums.push_back(spell.lloc_ref);
    }
    return 0;
}

// Works as fill_state_rnum_list does, on the country tables, and shares mScFirstLlocRnums with it.
// Entries left there from a state run would break the one-to-one match with the kept country
// spellings.
int Trimmer_t::fill_cntry_rnum_list(bool /*version2*/)
{
    mKeptCntryAlphaRnums.clear();
    mKeptCntrySpellRnums.clear();
    for (std::uint32_t a = 1; a <= mSrcWa.cntry_alpha_tbl.count; ++a)
    {
        MDB_mdr_ucntry_alpha_type alpha{};
        if (const int status = MDB_mdr_get_cntry_alpha(&mSrcWa, &alpha, a);
            status != MDB_STATUS_SUCCESS)
            return status;
        if (mMapRnumMap.count(alpha.map_rnum) != 0)
            mKeptCntryAlphaRnums.push_back(a);
    }
    const std::uint32_t spells = mSrcWa.cntry_spell_tbl.count;
    MDB_mdr_ucntry_alpha_spl_type next{};
    if (spells != 0)
        if (const int status = MDB_mdr_get_cntry_alpha_spl(&mSrcWa, &next, 1);
            status != MDB_STATUS_SUCCESS)
            return status;
    for (std::uint32_t a = 1; a <= spells; ++a)
    {
        const MDB_mdr_ucntry_alpha_spl_type spell = next;
        std::uint64_t end = std::uint64_t{mSrcWa.cntry_alpha_tbl.count} + 1;
        if (a < spells)
        {
            if (const int status = MDB_mdr_get_cntry_alpha_spl(&mSrcWa, &next, a + 1);
                status != MDB_STATUS_SUCCESS)
                return status;
            end = next.first_alpha;
        }
        const auto it = std::lower_bound(mKeptCntryAlphaRnums.begin(), mKeptCntryAlphaRnums.end(),
                                         spell.first_alpha);
        if (it == mKeptCntryAlphaRnums.end() || *it >= end)
            continue;
        mKeptCntrySpellRnums.push_back(a);
        mScFirstLlocRnums.push_back(spell.lloc_ref);
        // The second location reference of a country spelling goes to its own list, again with one
        // entry for a kept spelling.
        mCntrySecondLlocRnums.push_back(spell.lloc_ref2);
    }
    return 0;
}

// Copies the kept records to pos with the map number rewritten and returns the bytes written. A
// record is read as the map number, a 2-byte state index, 2 bytes copied as they are, a 3-byte
// tail and the remaining bytes. It also sets mStateCityRnumSz from mStateCityMap, so
// FillScCityMaps has to come first and the spell and city list writers after.
std::uint32_t Trimmer_t::pack_state_alpha_tbl(std::uint32_t pos)
{
    const std::uint32_t src_rec = mSrcHdr.RecSize(hdr::kStateAlpha);
    // After the map number the code touches 4 copied bytes and 3 tail bytes, so a shorter record
    // would be read past its end.
    if (src_rec < mSrcMapRnumSz + 7u)
        throw Exception_t(__FILE__, __LINE__,
                          "state alphabetic table: record size " + std::to_string(src_rec) +
                              " is too small");
    CheckInside(hdr::kStateAlpha, mSrcHdr.Size(hdr::kStateAlpha));
    // The record changes size just by the difference in map number width: 10 bytes with a 2-byte
    // map number become 9 with a 1-byte one.
    mNewHdr.Set16(hdr::kStateAlpha + 8, src_rec + mMapRnumSz - mSrcMapRnumSz);
    std::vector<std::uint8_t> out, rec(src_rec);
    ScIdentity_t previous{};
    for (const std::uint32_t a : mKeptStateAlphaRnums)
    {
        ReadFileBytes(static_cast<std::int32_t>(mSrcHdr.Offset(hdr::kStateAlpha) +
                                                std::uint64_t{a - 1} * src_rec),
                      rec.data(), src_rec);
        const std::uint32_t map = mdb_le(rec.data(), mSrcMapRnumSz);
        const std::uint8_t* at = rec.data() + mSrcMapRnumSz;
        const std::uint8_t* rec_end = rec.data() + src_rec;
        const std::uint32_t state_ndx = mdb_le(at, 2);
        std::uint32_t city = 0;
        ScIdentity_t id{};
        // The lookup runs on the source work area, so it takes the source map number; NewMapRnum
        // comes in for the output alone.
        if (const int status =
                MDB_mdr_get_city_st_cntry(&mSrcWa, map, state_ndx, &city, &id[0], &id[1], false);
            status != MDB_STATUS_SUCCESS)
            throw StatusError_t(__FILE__, __LINE__, "MDB_mdr_get_city_st_cntry", state_ndx, status);
        TrimPutLe(out, NewMapRnum(map), mMapRnumSz);
        out.insert(out.end(), at, at + 4);
        // Keeps the low 22 bits and sets bit 23 anew where the identity differs from the record
        // written before. The source's bit cannot be copied, because the record that started the
        // run may have been dropped. A source tail of 0xC00005 becomes 0x800005 at the start of a
        // run and 0x000005 inside one.
        const std::uint32_t tail = (mdb_le(at + 4, 3) & 0x3FFFFF) | (id != previous ? 0x800000 : 0);
        TrimPutLe(out, tail, 3);
        out.insert(out.end(), at + 7, rec_end);
        previous = id;
    }
    if (!out.empty())
        WriteFileBytes(static_cast<std::int32_t>(pos), out.data(),
                       static_cast<std::uint32_t>(out.size()));
    std::uint32_t largest = 0;
    for (const auto& entry : mStateCityMap)
        largest = std::max(largest, entry.second);
    // The width has to hold the largest city number, since both the city list and the city start
    // field use it.
    mStateCityRnumSz = mdb_mdr_get_rnum_fld_sz(largest);
    return static_cast<std::uint32_t>(out.size());
}

// The country counterpart of pack_state_alpha_tbl, which sets mCntryCityRnumSz. Here the map
// number is followed by a 2-byte country index and directly by the 3-byte tail.
std::uint32_t Trimmer_t::pack_cntry_alpha_tbl(std::uint32_t pos)
{
    const std::uint32_t src_rec = mSrcHdr.RecSize(hdr::kCntryAlpha);
    // The 5 bytes are the country index and the tail, which are read without a further bounds
    // check.
    if (src_rec < mSrcMapRnumSz + 5u)
        throw Exception_t(__FILE__, __LINE__,
                          "country alphabetic table: record size " + std::to_string(src_rec) +
                              " is too small");
    CheckInside(hdr::kCntryAlpha, mSrcHdr.Size(hdr::kCntryAlpha));
    mNewHdr.Set16(hdr::kCntryAlpha + 8, src_rec + mMapRnumSz - mSrcMapRnumSz);
    std::vector<std::uint8_t> out, rec(src_rec);
    std::uint32_t previous = 0;
    for (const std::uint32_t a : mKeptCntryAlphaRnums)
    {
        ReadFileBytes(static_cast<std::int32_t>(mSrcHdr.Offset(hdr::kCntryAlpha) +
                                                std::uint64_t{a - 1} * src_rec),
                      rec.data(), src_rec);
        const std::uint32_t map = mdb_le(rec.data(), mSrcMapRnumSz);
        const std::uint8_t* at = rec.data() + mSrcMapRnumSz;
        const std::uint8_t* rec_end = rec.data() + src_rec;
        std::uint32_t city = 0, state = 0, country = 0;
        // Country indexes go to this lookup with 0x4000 set, as in ScPlanSpells and
        // FillV2ScSpellList, while state indexes go without it.
        if (const int status = MDB_mdr_get_city_st_cntry(&mSrcWa, map, mdb_le(at, 2) | 0x4000,
                                                         &city, &state, &country, false);
            status != MDB_STATUS_SUCCESS)
            throw StatusError_t(__FILE__, __LINE__, "MDB_mdr_get_city_st_cntry",
                                mdb_le(at, 2) | 0x4000, status);
        TrimPutLe(out, NewMapRnum(map), mMapRnumSz);
        out.insert(out.end(), at, at + 2);
        // A run is told by the country alone, as the state has no part in this table's order. Kept
        // records of countries 5, 5 and 8 get bit 23 set, clear and set.
        const std::uint32_t tail =
            (mdb_le(at + 2, 3) & 0x3FFFFF) | (country != previous ? 0x800000 : 0);
        TrimPutLe(out, tail, 3);
        out.insert(out.end(), at + 5, rec_end);
        previous = country;
    }
    if (!out.empty())
        WriteFileBytes(static_cast<std::int32_t>(pos), out.data(),
                       static_cast<std::uint32_t>(out.size()));
    std::uint32_t largest = 0;
    for (const auto& entry : mCntryCityMap)
        largest = std::max(largest, entry.second);
    mCntryCityRnumSz = mdb_mdr_get_rnum_fld_sz(largest);
    return static_cast<std::uint32_t>(out.size());
}
} // namespace mdr
