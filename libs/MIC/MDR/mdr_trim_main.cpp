// The trimmer's frame: construction, the header, progress and the order of the tables.
#include "MIC/MDR/mdr_Trimmer.h"

#include "WIN/win_FileException.h"
#include "WIN/win_SafeReplace.h"

#include <ctime>
#include <limits>
#include <string>

namespace mdr
{
// The source file comes already opened in the work area, so nothing is opened here. The flags
// taken below are fixed for the trimmer's life and choose between layouts and tables in later
// steps.
Trimmer_t::Trimmer_t(const MDB_mdr_work_area_type& wa) : mSrcFile(wa.mdr_file), mSrcWa(wa)
{
    if (!mSrcFile)
        throw Assert_t(__FILE__, __LINE__, "source index: no file open");
    // Two-byte labels need both a sort file and at least one of flag bits 2 to 4. pack_accel_tbls
    // later refuses a shortened significant length when this is set.
    mTwoByteLabels = mSrcWa.srt_wa.srt_file != nullptr && (mSrcWa.srt_wa.flags & 0x1C) != 0;
    mV2Packing = (mSrcWa.map_tbl.flags & 2) != 0;
    mFeatBit12 = (mSrcWa.feat_tbl.flags & 0x1000) != 0;
    mNoStateTbls = (mSrcWa.state_lloc_tbl.flags & 0x800) != 0;
    mNoCntryTbls = (mSrcWa.cntry_lloc_tbl.flags & 0x800) != 0;
}

Trimmer_t::~Trimmer_t() = default;

// Packers call this before they read a table whose place comes from the source header. The sum is
// made in 64 bits: offset 0xFFFFFFF0 with size 0x20 would wrap to 0x10 in 32 bits and pass.
void Trimmer_t::CheckInside(std::uint32_t descriptor, std::uint32_t size) const
{
    if (std::uint64_t{mSrcHdr.Offset(descriptor)} + size > mSrcWa.file_size)
        throw Exception_t(__FILE__, __LINE__,
                          std::string(hdr::Name(descriptor)) + ": offset " +
                              std::to_string(mSrcHdr.Offset(descriptor)) + " and size " +
                              std::to_string(size) + " run past the end of the file");
}

// The header is read in two steps, because its first two bytes say how long the rest is. The new
// header starts as a copy of the source's, so a field that no later step touches keeps its source
// value.
void Trimmer_t::InitHeaders()
{
    mSrcHdr = {};
    mNewHdr = {};
    ReadSource(0, mSrcHdr.bytes.data(), 2);
    const std::uint32_t length = mSrcHdr.U16(0);
    // A header shorter than its own length field has nothing behind it.
    std::uint32_t rest = length < 2 ? 0 : length - 2;
    // A header of 700 bytes is read up to byte 572 (2 + 570) and what follows keeps its reset
    // value. Longer headers are cut at gcMdrHdrSize, which keeps the read within the buffer's
    // layout.
    if (length == 700)
        rest = 570;
    else if (length > gcMdrHdrSize)
        rest = gcMdrHdrSize - 2;
    ReadSource(2, mSrcHdr.bytes.data() + 2, rest);
    mNewHdr = mSrcHdr;
    mNewHdr.Set16(0, gcMdrHdrSize);
    // A three-byte offset reaches 0xFFFFFF, so a label table of 0x1000000 bytes or more needs four
    // bytes for each label offset.
    mLblOfsSz = mSrcHdr.Size(hdr::kLabels) >= 0x1000000 ? 4 : 3;
}

// Runs before the packers, because the places and flags cleared here are set again by the steps
// that write those tables. Run afterwards, it would wipe their results.
void Trimmer_t::UpdateHeader()
{
    const auto clear_flags = [this](std::uint32_t at, std::uint32_t bits)
    { mNewHdr.Set32(at, mNewHdr.U32(at) & ~bits); };
    clear_flags(hdr::kMapIds + 10, 1);
    clear_flags(hdr::kCity + 10, 0xC);
    clear_flags(hdr::kPcode + 10, 4);
    clear_flags(hdr::kStreet + 10, 0x4001);
    clear_flags(hdr::kFeat + 10, 2);
    clear_flags(hdr::kCityLloc + 10, 1);
    const auto state_or_country = [&](std::uint32_t at, bool none, std::uint32_t bits)
    {
        if (none)
            mNewHdr.Set32(at, 0);
        else
            clear_flags(at, bits);
    };
    state_or_country(hdr::kStateLloc + 10, mNoStateTbls, 1);
    state_or_country(hdr::kCntryLloc + 10, mNoCntryTbls, 1);
    for (std::uint32_t at = 195; at <= 245; ++at)
        mNewHdr.Set8(at, 0);
    // Where country tables exist without state tables, bit 3 goes along with bit 0 (9 = 8 + 1).
    // Without country tables the whole flags word becomes 0.
    state_or_country(hdr::kCntrySpell + 10, mNoCntryTbls, mNoStateTbls ? 9 : 1);
    state_or_country(hdr::kStateSpell + 10, mNoStateTbls, 1);
    for (const std::uint32_t at :
         {hdr::kFeatLbl, hdr::kFlist5, hdr::kFlist3, hdr::kPrefix, hdr::kPcodeFndrBlk,
          hdr::kPcodeFndr, hdr::kCntryPcodeFndr, hdr::kStatePcodeFndr})
        mNewHdr.SetPlace(at, 0, 0);
    for (std::uint32_t at = hdr::kCntryCity; at <= 397; ++at)
        mNewHdr.Set8(at, 0);
    // The Bloom filter packers write the delimiter string while word 704 is 0: a copied
    // source offset would leave the trimmed file without one.
    if (mV2Packing)
        mNewHdr.Set32(704, 0);
    // A version-1 trim rebuilds neither the country range end (640), the zone table (644), the
    // Bloom filters (668 to 703) and their delimiter string (704) nor the words after them
    // (708): the source's offsets and counts mean nothing in the trimmed file.
    else
        for (std::uint32_t at = 640; at < 728; ++at)
            mNewHdr.Set8(at, 0);
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (now == static_cast<std::time_t>(-1) || localtime_r(&now, &local) == nullptr)
        throw Assert_t(__FILE__, __LINE__, "output index: no local time for the header's date");
    // tm_year counts from 1900 and tm_mon from 0, so March 2021 arrives as 121 and 2 and is stored
    // as 2021 and 3.
    mNewHdr.Set16(14, static_cast<std::uint32_t>(local.tm_year + 1900));
    mNewHdr.Set8(16, static_cast<std::uint32_t>(local.tm_mon + 1));
    mNewHdr.Set8(17, static_cast<std::uint32_t>(local.tm_mday));
    mNewHdr.Set8(18, static_cast<std::uint32_t>(local.tm_hour));
    mNewHdr.Set8(19, static_cast<std::uint32_t>(local.tm_min));
    mNewHdr.Set8(20, static_cast<std::uint32_t>(local.tm_sec));
}

// Both sides are divided by 10 first. With an estimate of 1000 bytes, 455 written give 45 * 100 /
// 100 = 45 percent. The result is capped at 100, since the output can outgrow its estimate.
std::uint8_t Trimmer_t::GetCompletionPercentage(std::uint32_t bytes_written) const
{
    if (mEstSize == 0)
        throw Assert_t(__FILE__, __LINE__, "output index: progress asked without a size estimate");
    // An estimate below 10 bytes counts as 10.
    const std::uint64_t tenths = std::max<std::uint32_t>(mEstSize / 10, 1);
    const std::uint64_t percent = std::uint64_t{bytes_written / 10} * 100 / tenths;
    return static_cast<std::uint8_t>(std::min<std::uint64_t>(percent, 100));
}

void Trimmer_t::UpdateCallback(std::uint32_t bytes_written)
{
    if (mCallback == nullptr)
        return;
    // The percentage is kept so that the copying loops can compare with it and report only when
    // the figure changes. A callback that returns false ends the trim through Abort_t, thrown from
    // whatever step is under way.
    mLastPercent = GetCompletionPercentage(bytes_written);
    if (!mCallback(mLastPercent, mCallbackData))
        throw Abort_t();
}

void Trimmer_t::TrimMdr(const std::wstring& path, const std::vector<unsigned>& map_ids,
                        TrimCallback_t callback, void* data)
{
    mMapIds = map_ids;
    mOutPath = path;
    // The estimate is made before the output is opened, as progress reports divide by it and
    // refuse an estimate of 0.
    const std::uint32_t estimate = EstimateSize(mMapIds);
    // The new index replaces the file only once it is complete: a failed or cancelled trim
    // leaves whatever was there before. An output that cannot be made is mdr::Assert_t.
    const auto write = [&](int fd)
    {
        // The descriptor is lent for the length of this call. Both ways out set mOutFd back to -1,
        // so a later write throws in WriteFileBytes instead of reaching a descriptor that no
        // longer belongs to the trim.
        mOutFd = fd;
        mOutPos = 0;
        mCallback = callback;
        mCallbackData = data;
        mEstSize = estimate;
        try
        {
            TrimSteps();
        }
        catch (...)
        {
            mOutFd = -1;
            throw;
        }
        mOutFd = -1;
    };
    try
    {
        win::SafeReplace(path, write);
    }
    catch (const win::FileError_t& e)
    {
        throw Assert_t(__FILE__, __LINE__, std::string("output index: ") + e.what());
    }
}

// The size argument is usually the packer call itself. It is evaluated before this body runs, so
// the packer still writes at the old position. With pos 1000 and size 250 the descriptor gets 1000
// and 250, and pos becomes 1250.
void Trimmer_t::PlaceTable(std::uint32_t& pos, std::uint32_t descriptor, std::uint32_t size)
{
    mNewHdr.SetPlace(descriptor, pos, size);
    pos += size;
    UpdateCallback(pos);
}

// The descriptor stores the size in bits while the position moves by whole bytes: 13 bits take (13
// + 7) / 8 = 2 bytes.
void Trimmer_t::PlaceBitTable(std::uint32_t& pos, std::uint32_t descriptor, std::uint32_t bits)
{
    mNewHdr.SetPlace(descriptor, pos, bits);
    pos += (bits + 7) / 8;
    UpdateCallback(pos);
}

void Trimmer_t::PackStatesAndCountries(std::uint32_t& pos)
{
    // Each two-table packer writes its second table right behind the first.
    const auto place_pair = [this, &pos](std::uint32_t first, std::uint32_t second,
                                         std::uint32_t first_size, std::uint32_t second_size)
    {
        mNewHdr.SetPlace(first, pos, first_size);
        mNewHdr.SetPlace(second, pos + first_size, second_size);
        pos += first_size + second_size;
    };
    // The packers below share these lists and fill them as they go, so leftovers of an earlier
    // trim must be gone before the first one runs.
    mAccBlkList.clear();
    mStateCityRnumSz = mCntryCityRnumSz = mCntryStateRnumSz = 0;
    mScFirstLlocRnums.clear();
    mCntrySecondLlocRnums.clear();
    mCntryStateMap.clear();
    mStateKeyList.clear();
    mCntryKeyList.clear();
    if (!mNoStateTbls && fill_state_rnum_list(false) != 0)
        throw Assert_t(__FILE__, __LINE__,
                       "state location table: the state record numbers cannot be listed");
    // The second argument is a record kind as fetch_rnums numbers them: 2 streets, 5 city
    // locations, 6 state locations, 7 country locations.
    PlaceTable(pos, hdr::kStateLloc, pack_addr_lloc_tbl(pos, 6));
    std::uint32_t alpha = 0, spell = 0;
    pack_state_alpha_tbls(pos, alpha, spell);
    place_pair(hdr::kStateAlpha, hdr::kStateSpell, alpha, spell);
    PlaceTable(pos, hdr::kStateCity, pack_state_city_tbl(pos));
    mKeptStateAlphaRnums = {};
    mKeptStateSpellRnums = {};
    mStateCityMap.clear();
    mStateKeyList = {};

    // Emptied a second time between the two halves, so that entries gathered for the states do not
    // mix with those of the countries.
    mScFirstLlocRnums.clear();
    if (!mNoCntryTbls && fill_cntry_rnum_list(false) != 0)
        throw Assert_t(__FILE__, __LINE__,
                       "country location table: the country record numbers cannot be listed");
    PlaceTable(pos, hdr::kCntryLloc, pack_addr_lloc_tbl(pos, 7));
    pack_cntry_alpha_tbls(pos, alpha, spell);
    place_pair(hdr::kCntryAlpha, hdr::kCntrySpell, alpha, spell);
    mKeptCntryAlphaRnums = {};
    mKeptCntrySpellRnums = {};
    PlaceTable(pos, hdr::kCntryCity, pack_cntry_city_tbl(pos));
    mCntryCityMap.clear();
    PlaceTable(pos, hdr::kCntryState, pack_cntry_state_tbl(pos));
    mScFirstLlocRnums = {};
    mCntrySecondLlocRnums = {};
    mCntryKeyList = {};
    mCntryCityKeyList = {};
    mCntryStateMap.clear();
}

void Trimmer_t::PackV1Tables(std::uint32_t& pos)
{
    // Cities and their street locations, then states and countries, then features.
    fetch_rnums(mKeptCityLlocRnums, 5, 0);
    PlaceTable(pos, hdr::kCity, pack_addr_city_tbl(pos));
    PlaceTable(pos, hdr::kCityLloc, pack_addr_lloc_tbl(pos, 5));
    mKeptCityLlocRnums = {};
    FillScCityMaps();
    PackStatesAndCountries(pos);

    mKeptFeatRnums.clear();
    mFeatFlists.clear();
    mFeatRnumChangedMask = 0;
    PackV1Features(pos);
}

void Trimmer_t::PackV1Features(std::uint32_t& pos)
{
    const std::uint32_t feat = pack_feat_tbl(pos);
    mNewHdr.SetPlace(hdr::kFeat, pos, feat);
    // The feature label table lies right behind the features, so its size is added to the position
    // as well. UpdateHeader set that size to 0, hence nothing is added unless the packer has
    // recorded labels.
    pos += feat + mNewHdr.Size(hdr::kFeatLbl);
    UpdateCallback(pos);
    PlaceTable(pos, hdr::kFeatNdx, pack_feat_ndx(pos));
    std::uint32_t grp = 0, hdr_size = 0;
    pack_feat_grp_and_hdr_tbls(pos, grp, hdr_size);
    // Headers come first and groups behind them, although the packer returns the group size first.
    // With 40 bytes of headers at 5000, the groups start at 5040.
    mNewHdr.SetPlace(hdr::kFeatHdr, pos, hdr_size);
    mNewHdr.SetPlace(hdr::kFeatGrp, pos + hdr_size, grp);
    pos += hdr_size + grp;
    mKeptFeatRnums = {};
    UpdateCallback(pos);
}

void Trimmer_t::TrimSteps()
{
    // Accelerators are collected afresh by each trim's packers.
    mAccelTbls.clear();
    UpdateCallback(0);
    UpdateHeader();
    // This first write takes up the header's room with places that are not final yet. The same
    // bytes are written again at the end, once each table's place is known.
    WriteFileBytes(0, mNewHdr.bytes.data(), gcMdrHdrSize);
    std::uint32_t pos = gcMdrHdrSize;
    UpdateCallback(pos);

    // The map ids must come first: this call also loads the record-number blocks of the kept maps,
    // from which fetch_rnums builds its lists for the later tables.
    pos += pack_map_id_tbl(mMapIds, pos, false);
    mNewHdr.SetPlace(hdr::kMapIds, gcMdrHdrSize, pos - gcMdrHdrSize);
    UpdateCallback(pos);

    // Postal codes, streets and the street index.
    PlaceTable(pos, hdr::kPcode, pack_addr_pcode_tbl(pos));
    PlaceTable(pos, hdr::kStreet, pack_addr_lloc_tbl(pos, 2));
    PlaceTable(pos, hdr::kStreetNdx, pack_addr_lloc_ndx(pos));
    mKeptStreetRnums = {};

    if (mV2Packing)
        do_v2_packing(pos);
    else
        PackV1Tables(pos);

    std::uint32_t frecs = 0, flist = 0;
    pack_feat_flist_tbls(pos, frecs, flist);
    pos += frecs + flist;
    mFeatFlists = {};
    UpdateCallback(pos);
    // pack_feat_list_tbl records its own place in the new header, so just the position is moved
    // here.
    for (const std::uint8_t kind : {0, 4, 2, 3, 5})
        pos += pack_feat_list_tbl(pos, kind);

    pos += pack_phone_num_tbls(pos, false);
    pos += pack_phone_num_tbls(pos, true);
    pos += pack_phone_acode_tbl(pos);
    UpdateCallback(pos);

    // Prefix and suffix token tables: records and token text, copied unchanged.
    for (const std::uint32_t at : {hdr::kPrefix, hdr::kSuffix})
    {
        const std::uint32_t copied =
            at == hdr::kPrefix ? pack_prefix_token_tbls(pos) : pack_suffix_token_tbls(pos);
        const std::uint32_t size = mSrcHdr.Size(at);
        const std::uint32_t text = mSrcHdr.U32(at + 18);
        // A packer that copied fewer or more bytes than the source header announces would shift
        // each table placed after it, so the trim stops instead.
        if (std::uint64_t{copied} != std::uint64_t{size} + text)
            throw Assert_t(__FILE__, __LINE__,
                           std::string(hdr::Name(at)) + ": " + std::to_string(copied) +
                               " bytes copied of " + std::to_string(std::uint64_t{size} + text));
        mNewHdr.SetPlace(at, pos, size);
        mNewHdr.Set16(at + 8, mSrcHdr.RecSize(at));
        mNewHdr.Set32(at + 10, mSrcHdr.Flags(at));
        // The token text has its own offset and size 14 and 18 bytes into the descriptor. Its text
        // starts where the records end.
        mNewHdr.SetPlace(at + 14, pos + size, text);
        pos += copied;
    }

    // The accelerators are written this late because the packers before this point gather them in
    // mAccelTbls.
    const std::uint32_t accel = pack_accel_tbls(pos);
    mNewHdr.SetPlace(hdr::kAccel, pos, accel);
    pos += accel;
    pos += pack_japan_addr_to_poi_tbl(pos);
    pos += pack_japan_addr_tbls(pos);
    UpdateCallback(pos);
    // The word delimiter string and the address format table move with the rest: the
    // source's offsets mean nothing in the trimmed file (the version-2 layout has them already).
    if (!mV2Packing)
    {
        pos += pack_word_delim_str(pos);
        pos += pack_addr_frmt_tbl(pos);
        UpdateCallback(pos);
    }

    mNewHdr.SetPlace(hdr::kPls, 0, 0);
    WriteFileBytes(0, mNewHdr.bytes.data(), gcMdrHdrSize);
    // The largest value yields 100 percent for whatever estimate, so the callback sees the end
    // even when the output came out smaller than estimated.
    UpdateCallback(std::numeric_limits<std::uint32_t>::max());
}
} // namespace mdr
