/*
 * Reads and writes the JNX overlay record and its provider layers as one fixed sequence of fields,
 * and deletes the overlay's JNX file. The data version of the stream decides which of the later
 * fields are present. Read fills a fresh record and assigns it only at the end, so a field that
 * the version lacks takes the value of a new empty record, not the value held before. Write
 * repeats the order and the version tests of Read, so the two have to be changed together.
 */
#include "ODB/overlays/odb_JnxOverlayData.h"

#include "DOC/doc_Optional.h"
#include "GEO/geo_Stream.h"
#include "ODB/core/odb_Stream.h"
#include "ODB/core/odb_String.h"
#include "ODB/workspace/odb_ImageFile.h"
#include "ODB/workspace/odb_WorkspaceFolders.h"
#include "WIN/win_FileOperations.h"
#include "WIN/win_PathContainment.h"

namespace odb
{
namespace
{
// The data versions that added fields to the record.
constexpr std::uint16_t gcFlagVersion = 131;
constexpr std::uint16_t gcNarrowTextVersion = 133;
constexpr std::uint16_t gcSubscriptionVersion = 134;
constexpr std::uint16_t gcDownloadStateVersion = 135;
constexpr std::uint16_t gcJnxPathVersion = 136;
constexpr std::uint16_t gcTileCountsVersion = 137;
constexpr std::uint16_t gcLastNumberVersion = 140;

// Cancelled (2) and failed (3) count as finished as well as complete (4). Below version 135 only
// this flag is stored, so a state 3 written there comes back as 4, and a state 1 comes back as 0.
bool DownloadFinished(JnxDownloadState_t state)
{
    return state >= 2 && state <= 4;
}

// The text is assigned even after a failed read, so callers read into a temporary object and test
// the stream before keeping it.
void ReadJnxText(doc::Input_t& in, std::wstring& text)
{
    String_t read;
    read.Read(in);
    text = read.Str();
}
} // namespace

void JnxProviderLayer_t::Read(doc::Input_t& in)
{
    JnxProviderLayer_t read;
    ReadJnxText(in, read.text1);
    ReadJnxText(in, read.text2);
    ReadJnxText(in, read.text3);
    in.Stream() >> read.number;
    if (!in.Stream().fail())
        *this = read;
}

void JnxProviderLayer_t::Write(doc::Output_t& out) const
{
    String_t(text1).Write(out);
    String_t(text2).Write(out);
    String_t(text3).Write(out);
    out.Stream() << number;
}

// Unlike a new empty record, an imported one starts with the flag false. Of 10 tiles, 7 finished
// and 2 failed give state 1, because one is outstanding; 8 and 2 give 3; 10 and 0 give 4. With all
// counts 0 the state is 4.
JnxOverlayData_t::JnxOverlayData_t(const std::wstring& jnxFilePath, const std::wstring& nameText,
                                   const std::wstring& providerName, const std::wstring& fourthText,
                                   const std::wstring& fifthText, std::uint16_t supplementalNumber,
                                   const geo::Box_t& box, const ProviderLayers_t& layers,
                                   JnxSubscriptionType_t subscriptionType, bool secondFlag,
                                   std::int32_t tileCount, std::int32_t finishedTileCount,
                                   std::int32_t failedTileCount, std::uint32_t lastNumber)
    : mNameText(nameText), mProviderName(providerName), mFourthText(fourthText),
      mFifthText(fifthText), mSupplementalNumber(supplementalNumber), mBox(box), mLayers(layers),
      mFlag(false), mSubscriptionType(subscriptionType), mSecondFlag(secondFlag),
      mJnxFilePath(jnxFilePath), mTileCount(tileCount), mFinishedTileCount(finishedTileCount),
      mFailedTileCount(failedTileCount), mLastNumber(lastNumber)
{
    // 64-bit sum: counts read from a file may be anything.
    if (static_cast<std::int64_t>(finishedTileCount) + failedTileCount < tileCount)
        mDownloadState = 1;
    else
        mDownloadState = failedTileCount > 0 ? 3 : 4;
}

// The record keeps its path after the deletion, and a JNX file outside the folder stays on disk.
void JnxOverlayData_t::CleanupJnxFile() const
{
    try
    {
        if (mJnxFilePath.IsKnown() && win::LiesStrictlyInside(JnxFilesPath(), mJnxFilePath.Value()))
            win::RemoveFile(mJnxFilePath.Value());
    }
    catch (const std::exception&)
    {
    }
}

void JnxOverlayData_t::Read(doc::Input_t& in)
{
    bin::istream& stream = in.Stream();
    const std::uint16_t version = DataVersion(in);
    JnxOverlayData_t read;
    std::uint32_t count = 0;
    // A failure ends the loop at once, so a damaged count does not go on adding empty ids.
    if (ReadCount(stream, count, 1))
        for (std::uint32_t i = 0; i < count && !stream.fail(); ++i)
        {
            JnxTileId_t id;
            id.Read(in);
            read.mTileIds.push_back(id);
        }
    ReadJnxText(in, read.mFirstText);
    ReadJnxText(in, read.mNameText);
    ReadJnxText(in, read.mProviderName);
    ReadJnxText(in, read.mFourthText);
    ReadJnxText(in, read.mFifthText);
    stream >> read.mSupplementalNumber;
    // Older streams hold altitudes within the box, so they must be read through BoxWithAlt_t or
    // all later fields would be read from the wrong place.
    if (version >= gcCurrentLayoutDataVersion)
        in >> read.mBox;
    else
    {
        geo::BoxWithAlt_t box;
        in >> box;
        read.mBox = box;
    }
    if (ReadCount(stream, count, 5))
        for (std::uint32_t i = 0; i < count && !stream.fail(); ++i)
        {
            JnxProviderLayer_t layer;
            layer.Read(in);
            // The layer's own number is the key, so of two layers with the same number the later
            // one wins. A layer that failed to read lands under 0, but then the whole record is
            // dropped below.
            read.mLayers[layer.number] = layer;
        }
    bool finished = false;
    stream >> finished;
    ReadTime(in, read.mTime);
    if (version >= gcFlagVersion)
        stream >> read.mFlag;
    if (version >= gcNarrowTextVersion)
        in >> read.mNarrowText;
    if (version >= gcSubscriptionVersion)
    {
        stream >> read.mSubscriptionType >> read.mSecondFlag;
        in >> read.mNumber;
        OptionalString_t further;
        further.Read(in);
        read.mFurtherText = further.Str();
    }
    // The flag gives the state for versions before 135: true becomes 4, false becomes 0. From 135
    // on the stored state replaces it, yet the flag still stands in the stream and must be read.
    read.mDownloadState = finished ? 4 : 0;
    if (version >= gcDownloadStateVersion)
        stream >> read.mDownloadState;
    if (version >= gcJnxPathVersion)
    {
        OptionalString_t path;
        path.Read(in);
        read.mJnxFilePath = path.Str();
    }
    if (version >= gcTileCountsVersion)
        stream >> read.mTileCount >> read.mFinishedTileCount >> read.mFailedTileCount;
    if (version >= gcLastNumberVersion)
        stream >> read.mLastNumber;
    if (stream.fail())
        return;
    // Stored paths have their own form, which depends on the version, so the path is converted
    // once all fields have arrived and before the record is kept.
    if (read.mJnxFilePath.IsKnown())
        read.mJnxFilePath = PathFromStore(read.mJnxFilePath.Value(), version);
    *this = read;
}

void JnxOverlayData_t::Write(doc::Output_t& out) const
{
    bin::ostream& stream = out.Stream();
    const std::uint16_t version = DataVersion(out);
    stream << static_cast<std::uint32_t>(mTileIds.size());
    for (const JnxTileId_t& id : mTileIds)
        id.Write(out);
    // These five texts carry no tags; their order alone tells Read which is which.
    for (const std::wstring* text :
         {&mFirstText, &mNameText, &mProviderName, &mFourthText, &mFifthText})
        String_t(*text).Write(out);
    stream << mSupplementalNumber;
    if (version >= gcCurrentLayoutDataVersion)
        out << mBox;
    else
        out << geo::BoxWithAlt_t(mBox);
    stream << static_cast<std::uint32_t>(mLayers.size());
    // The map key is not written separately, because Write of the layer stores the same number.
    // Layers go out in ascending order of their keys.
    for (const auto& [number, layer] : mLayers)
        layer.Write(out);
    stream << DownloadFinished(mDownloadState);
    WriteTime(out, mTime);
    if (version >= gcFlagVersion)
        stream << mFlag;
    if (version >= gcNarrowTextVersion)
        out << mNarrowText;
    if (version >= gcSubscriptionVersion)
    {
        stream << mSubscriptionType << mSecondFlag;
        out << mNumber;
        OptionalString_t(mFurtherText).Write(out);
    }
    if (version >= gcDownloadStateVersion)
        stream << mDownloadState;
    if (version >= gcJnxPathVersion)
    {
        glo::Optional_t<std::wstring> stored;
        // An unknown path is stored as unknown; only a known one is converted to the stored form.
        if (mJnxFilePath.IsKnown())
            stored = PathToStore(mJnxFilePath.Value());
        OptionalString_t(stored).Write(out);
    }
    if (version >= gcTileCountsVersion)
        stream << mTileCount << mFinishedTileCount << mFailedTileCount;
    if (version >= gcLastNumberVersion)
        stream << mLastNumber;
}
} // namespace odb
