// The companion feature file of a version-2 trim with trim options: the feature tables of the
// kept maps in the version-1 layout behind a header of their own, beside the trimmed index.
#include "MIC/MDR/mdr_Trimmer.h"

#include "WIN/win_FileException.h"
#include "WIN/win_SafeReplace.h"

#include <array>
#include <string>

namespace mdr
{
namespace
{
constexpr std::uint32_t kFbnHdrSize = 177;

class FbnHeader_t
{
public:
    void Put16(std::uint32_t at, std::uint32_t v) { PutLe(at, v, 2); }
    void Put32(std::uint32_t at, std::uint32_t v) { PutLe(at, v, 4); }
    void Put8(std::uint32_t at, std::uint32_t v) { PutLe(at, v, 1); }
    const std::uint8_t* Data() const { return mBytes.data(); }

private:
    void PutLe(std::uint32_t at, std::uint32_t v, std::uint32_t width)
    {
        for (std::uint32_t i = 0; i < width; ++i)
            mBytes.at(at + i) = static_cast<std::uint8_t>(v >> (8 * i));
    }
    std::array<std::uint8_t, kFbnHdrSize> mBytes{};
};
} // namespace

std::wstring Trimmer_t::FbnPath(const std::wstring& mdr_path)
{
    // The first ".mdr" names the companion; it must lie in the file name, so that the
    // companion lands in the index's own folder.
    const std::size_t at = mdr_path.find(L".mdr");
    const std::size_t folder_end = mdr_path.find_last_of(L'/');
    if (at == std::wstring::npos || (folder_end != std::wstring::npos && at < folder_end))
        throw Exception_t(
            __FILE__, __LINE__,
            "feature-by-name index: the index path has no .mdr name to derive it from");
    std::wstring path = mdr_path;
    path.replace(at, 4, L".fbn");
    return path;
}

void Trimmer_t::pack_fbn_file()
{
    const std::wstring path = FbnPath(mOutPath);
    // The feature packers set their words in the index header: they work on a copy, from
    // which this file's header takes them, and the index's own header and position stay.
    const pckd_mdr_hdr_type index_header = mNewHdr;
    const std::uint32_t index_pos = mOutPos;
    mFbnAccelTbls.clear();
    mFbnFlistSet.clear();
    const auto write = [&](int fd)
    {
        mFbnFd = fd;
        mWritingFbn = true;
        FbnHeader_t h;
        h.Put16(0, kFbnHdrSize);
        h.Put16(4, mNewHdr.U16(14));
        for (std::uint32_t i = 0; i < 5; ++i)
            h.Put8(6 + i, mNewHdr.U8(16 + i));
        const std::string part = "000-00000-00";
        for (std::uint32_t i = 0; i < part.size(); ++i)
            h.Put8(11 + i, static_cast<unsigned char>(part[i]));
        h.Put16(23, 2);
        // The flags words of the map id, feature header and group tables are the index's.
        h.Put32(37, index_header.U32(hdr::kMapIds + 10));
        h.Put32(51, index_header.U32(hdr::kFeatHdr + 10));
        h.Put32(63, index_header.U32(hdr::kFeatGrp + 8));
        WriteFileBytes(0, h.Data(), kFbnHdrSize);

        std::uint32_t pos = kFbnHdrSize;
        const std::uint32_t ids = pack_map_id_tbl(mMapIds, pos, false);
        h.Put32(27, pos);
        h.Put32(31, ids);
        h.Put16(35, mNewHdr.U16(hdr::kMapIds + 8));
        pos += ids;

        mKeptFeatRnums.clear();
        const std::uint32_t feat = pack_feat_tbl(pos);
        h.Put32(67, pos);
        h.Put32(71, feat);
        h.Put16(75, mNewHdr.RecSize(hdr::kFeat));
        h.Put32(77, mNewHdr.Flags(hdr::kFeat));
        h.Put32(81, pos + feat);
        h.Put32(85, mNewHdr.Size(hdr::kFeatLbl));
        h.Put16(89, mSrcHdr.RecSize(hdr::kFeatLbl));
        h.Put32(91, mSrcHdr.Flags(hdr::kFeatLbl));
        pos += feat + mNewHdr.Size(hdr::kFeatLbl);

        std::uint32_t grp = 0, hdr_size = 0;
        pack_feat_grp_and_hdr_tbls(pos, grp, hdr_size);
        h.Put32(41, pos);
        h.Put32(45, hdr_size);
        h.Put16(49, mNewHdr.RecSize(hdr::kFeatHdr));
        h.Put32(55, pos + hdr_size);
        h.Put32(59, grp);
        pos += hdr_size + grp;
        mKeptFeatRnums = {};

        // The feature lists, each at its header place with the source's record size.
        constexpr std::array<std::array<std::uint32_t, 3>, 5> lists = {{{0, 95, hdr::kFlist0},
                                                                        {4, 109, hdr::kFlist4},
                                                                        {2, 123, hdr::kFlist2},
                                                                        {3, 137, hdr::kFlist3},
                                                                        {5, 151, hdr::kFlist5}}};
        for (const auto& [kind, at, descriptor] : lists)
        {
            const std::uint32_t size = pack_feat_list_tbl(pos, static_cast<std::uint8_t>(kind));
            h.Put32(at, pos);
            h.Put32(at + 4, size);
            h.Put16(at + 8, mSrcHdr.RecSize(descriptor));
            pos += size;
        }
        const std::uint32_t accel = pack_accel_tbls(pos);
        h.Put32(165, pos);
        h.Put32(169, accel);
        WriteFileBytes(0, h.Data(), kFbnHdrSize);
        mWritingFbn = false;
        mFbnFd = -1;
    };
    const auto restore = [&]
    {
        mWritingFbn = false;
        mFbnFd = -1;
        mNewHdr = index_header;
        mOutPos = index_pos;
    };
    try
    {
        win::SafeReplace(path, write);
    }
    catch (const win::FileError_t& e)
    {
        restore();
        throw Assert_t(__FILE__, __LINE__, std::string("feature-by-name index: ") + e.what());
    }
    catch (...)
    {
        restore();
        throw;
    }
    restore();
}
} // namespace mdr
