#pragma once
// A JNX raster overlay: the descriptive texts of its JNX file, its extent and provider
// layers, the path of the JNX file, the ids of its tiles (kept in the tile table) and the
// progress of their download.

#include "DOC/doc_Input.h"
#include "DOC/doc_Output.h"
#include "GEO/geo_Box.h"
#include "GLO/glo_Optional.h"
#include "GLO/glo_Time.h"
#include "ODB/overlays/odb_OverlayIds.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace odb
{
class OldOverlayData_t;

// Three texts carried for the JNX file, and the layer's number.
struct JnxProviderLayer_t
{
    std::wstring text1;
    std::wstring text2;
    std::wstring text3;
    std::uint32_t number = 0;

    // Stored only when the stream has not failed.
    void Read(doc::Input_t& in);
    void Write(doc::Output_t& out) const;
};

// Also the tile's download state: 0 none (or cleared), 1 started (for an overlay: tiles
// outstanding), 2 cancelled, 3 failed (overlay: finished with failures), 4 complete.
using JnxDownloadState_t = std::int32_t;
using JnxSubscriptionType_t = std::int32_t;

class JnxOverlayData_t
{
public:
    using TileIds_t = std::vector<JnxTileId_t>;
    using ProviderLayers_t = std::map<std::uint32_t, JnxProviderLayer_t>;

    // A new empty record: flag true, subscription type 2, download state 4, last number 30.
    JnxOverlayData_t() = default;
    // An imported JNX file; the download state follows from the three counts.
    JnxOverlayData_t(const std::wstring& jnxFilePath, const std::wstring& nameText,
                     const std::wstring& providerName, const std::wstring& fourthText,
                     const std::wstring& fifthText, std::uint16_t supplementalNumber,
                     const geo::Box_t& box, const ProviderLayers_t& layers,
                     JnxSubscriptionType_t subscriptionType, bool secondFlag,
                     std::int32_t tileCount, std::int32_t finishedTileCount,
                     std::int32_t failedTileCount, std::uint32_t lastNumber);

    // An old overlay with JNX metadata (glo::Assert): the folder text as first text, the
    // metadata's four texts, number, box and layers, download state 4 when the old flag is
    // set (else 0), the creation time; counts 0, all else as a new empty record.
    explicit JnxOverlayData_t(const OldOverlayData_t& old);

    const TileIds_t& TileIds() const { return mTileIds; }
    void TileIds(const TileIds_t& ids) { mTileIds = ids; }
    const std::wstring& FirstText() const { return mFirstText; }
    const std::wstring& NameText() const { return mNameText; }
    const std::wstring& ProviderName() const { return mProviderName; }
    const std::wstring& FourthText() const { return mFourthText; }
    const std::wstring& FifthText() const { return mFifthText; }
    std::uint16_t SupplementalNumber() const { return mSupplementalNumber; }
    const geo::Box_t& Box() const { return mBox; }
    void Box(const geo::Box_t& box) { mBox = box; }
    const ProviderLayers_t& ProviderLayers() const { return mLayers; }
    bool Flag() const { return mFlag; }
    // The old layout's import keeps here whether every tile has its text.
    void Flag(bool flag) { mFlag = flag; }
    const glo::Optional_t<glo::Time_t>& Time() const { return mTime; }
    void Time(const glo::Optional_t<glo::Time_t>& time) { mTime = time; }
    JnxSubscriptionType_t SubscriptionType() const { return mSubscriptionType; }
    JnxDownloadState_t DownloadState() const { return mDownloadState; }
    void DownloadState(JnxDownloadState_t state) { mDownloadState = state; }
    const glo::Optional_t<std::wstring>& JnxFilePath() const { return mJnxFilePath; }
    void JnxFilePath(const glo::Optional_t<std::wstring>& path) { mJnxFilePath = path; }
    std::int32_t TileCount() const { return mTileCount; }
    std::int32_t FinishedTileCount() const { return mFinishedTileCount; }
    std::int32_t FailedTileCount() const { return mFailedTileCount; }
    void TileCounts(std::int32_t tileCount, std::int32_t finishedTileCount,
                    std::int32_t failedTileCount)
    {
        mTileCount = tileCount;
        mFinishedTileCount = finishedTileCount;
        mFailedTileCount = failedTileCount;
    }
    std::uint32_t LastNumber() const { return mLastNumber; }

    // The name texts are equal.
    bool equal(const JnxOverlayData_t& other) const { return mNameText == other.mNameText; }

    // Deletes the JNX file when it lies inside the workspace's JNX folder; failures are
    // ignored.
    void CleanupJnxFile() const;

    // The fields of the stream's data version; a failed stream leaves the record unchanged.
    void Read(doc::Input_t& in);
    void Write(doc::Output_t& out) const;

private:
    TileIds_t mTileIds;
    std::wstring mFirstText;
    std::wstring mNameText;
    std::wstring mProviderName;
    std::wstring mFourthText;
    std::wstring mFifthText;
    std::uint16_t mSupplementalNumber = 0;
    geo::Box_t mBox;
    ProviderLayers_t mLayers;
    bool mFlag = true;
    glo::Optional_t<glo::Time_t> mTime;
    glo::Optional_t<std::string> mNarrowText;
    JnxSubscriptionType_t mSubscriptionType = 2;
    JnxDownloadState_t mDownloadState = 4;
    bool mSecondFlag = false;
    glo::Optional_t<std::uint32_t> mNumber;
    glo::Optional_t<std::wstring> mFurtherText;
    glo::Optional_t<std::wstring> mJnxFilePath;
    std::int32_t mTileCount = 0;
    std::int32_t mFinishedTileCount = 0;
    std::int32_t mFailedTileCount = 0;
    std::uint32_t mLastNumber = 30;
};
} // namespace odb
