#pragma once
// A KML overlay as a whole: the ids of its ground overlays (kept in a table of their own, so
// that overlays can share them), its area, the folder of its files, download bookkeeping,
// creation time and draw order.

#include "DOC/doc_Input.h"
#include "DOC/doc_Output.h"
#include "GEO/geo_Box.h"
#include "GLO/glo_Optional.h"
#include "GLO/glo_Time.h"
#include "ODB/overlays/odb_KmlGroundOverlay.h"
#include "ODB/overlays/odb_OverlayIds.h"

#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace odb
{
class OldOverlayData_t;

class KmlOverlayData_t
{
public:
    using GroundOverlayIds_t = std::set<KmlGroundOverlayId_t>;
    static constexpr std::int32_t gcDefaultDrawOrder = 20;

    KmlOverlayData_t() = default;
    // The listed ids; all downloaded unless a listed ground overlay is below state 2.
    KmlOverlayData_t(const std::vector<std::pair<KmlGroundOverlayId_t, KmlGroundOverlay_t>>& govls,
                     const geo::Box_t& box, const std::wstring& folderPath);

    // An old overlay without JNX metadata (glo::Assert): its ids, box, folder, flags value as
    // downloadable count, flag byte as all downloaded, creation time; draw order 20.
    explicit KmlOverlayData_t(const OldOverlayData_t& old);

    const GroundOverlayIds_t& GroundOverlayIds() const { return mIds; }
    void GroundOverlayIds(const GroundOverlayIds_t& ids) { mIds = ids; }
    std::size_t size() const { return mIds.size(); }
    const geo::Box_t& Box() const { return mBox; }
    void Box(const geo::Box_t& box) { mBox = box; }
    const std::wstring& FolderPath() const { return mFolderPath; }
    void FolderPath(const std::wstring& path) { mFolderPath = path; }
    std::uint32_t DownloadableCount() const { return mDownloadableCount; }
    bool AllDownloaded() const { return mAllDownloaded; }
    const glo::Optional_t<glo::Time_t>& CreationTime() const { return mCreationTime; }
    void CreationTime(const glo::Optional_t<glo::Time_t>& time) { mCreationTime = time; }
    std::int32_t DrawOrder() const { return mDrawOrder; }
    void DrawOrder(std::int32_t drawOrder) { mDrawOrder = drawOrder; }

    // Both boxes non-empty with the same corners, and the same ids.
    bool equal(const KmlOverlayData_t& other) const;

    // Deletes the overlay's folder with its contents when it lies inside the workspace's
    // KML overlay folder (never that folder itself); errors are swallowed.
    void CleanupFilesOnDisk() const;

    // The draw order is stored from data version 147 on; the record is replaced only when
    // the stream has not failed.
    void Read(doc::Input_t& in);
    void Write(doc::Output_t& out) const;

private:
    GroundOverlayIds_t mIds;
    geo::Box_t mBox;
    std::wstring mFolderPath;
    std::uint32_t mDownloadableCount = 0;
    bool mAllDownloaded = false;
    glo::Optional_t<glo::Time_t> mCreationTime;
    std::int32_t mDrawOrder = gcDefaultDrawOrder;
};

// The first data version that stores an overlay's draw order.
inline constexpr std::uint16_t gcDrawOrderDataVersion = 147;
} // namespace odb
