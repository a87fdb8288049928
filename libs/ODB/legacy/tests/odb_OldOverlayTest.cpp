/*
 * Writes old overlay bodies from spec structs at a chosen data and header version, reads them back
 * and converts the records to the current types. ReadOld takes the key first and then the record
 * from the same stream, and the pair then goes into the constructors of the KML or JNX classes,
 * whose accessors are checked. Whether a spec carries JNX metadata decides which family a test
 * converts to. The first and last tests stay with the reading step: bodies older than the records'
 * first version, and damaged or cut ones.
 */
#include "ODB/database/tests/odb_TestDatabase.h"
#include "ODB/legacy/odb_OldOverlayData.h"
#include "ODB/legacy/tests/odb_TestOldDocument.h"
#include "ODB/overlays/odb_JnxTile.h"
#include "ODB/overlays/odb_KmlOverlayData.h"

#include <gtest/gtest.h>

namespace odb
{
namespace
{
using test::Body;
using test::Bytes_t;
using test::OldGovl_t;
using test::OldOvl_t;

// The boxes overlap only in part, in 0 to 500 by 200 to 1000, so their intersection differs from
// both and a mix-up of the two shows.
const geo::Box_t gcMetadataBox(test::At(1000, 1000), test::At(0, 0));
const geo::Box_t gcClipBox(test::At(500, 2000), test::At(-100, 200));

// Reads key and body; true when the stream stayed good and every byte was read.
template <class Id, class Record>
bool ReadOld(const Bytes_t& bytes, Id& id, Record& record, std::uint16_t version,
             std::uint16_t header = test::gcHeaderVersion)
{
    bin::stringstream stream(bytes);
    doc::Input_t in(stream, test::Header(version, header), L"");
    id.Read(in);
    record.Read(in);
    // Both conditions are needed: a reader that asks for too much fails the stream, while one that
    // stops early leaves bytes behind with the stream still good.
    return !stream.fail() && stream.RemainingSize() == 0;
}

template <class Spec>
Bytes_t Spelled(const Spec& spec, std::uint16_t version,
                std::uint16_t header = test::gcHeaderVersion)
{
    // Capturing spec by reference is enough, because Body runs the callback before it returns.
    return Body([&](doc::Output_t& out) { spec.Write(out); }, version, header);
}

OldGovl_t TileSpec()
{
    // A known tileText makes Write emit the tile metadata block. The tile box equals the metadata
    // box and only the clip box differs, so the effect of clipping can be told from the result.
    OldGovl_t spec;
    spec.id = L"t\u00DC1";
    spec.tileText = L"\u00DCber";
    spec.metadataBox = gcMetadataBox;
    spec.clipBox = gcClipBox;
    spec.tileBox = gcMetadataBox;
    spec.fileSize = 1234;
    return spec;
}

TEST(OldOverlayRecords, BeforeTheirFirstVersionNothingIsRead)
{
    const Bytes_t govl = Spelled(OldGovl_t(), 126);
    const Bytes_t ovl = Spelled(OldOvl_t(), 126);
    // The bytes are a full 1.26 body but the input claims 1.25. An unchanged RemainingSize
    // therefore shows that the version stopped the reading, not a lack of data. As neither Read
    // may consume anything, one stream serves both records.
    bin::stringstream stream(govl);
    doc::Input_t in(stream, test::Header(125), L"");
    OldGroundOverlay_t g;
    g.Read(in);
    OldOverlayData_t o;
    o.Read(in);
    EXPECT_TRUE(stream.good());
    EXPECT_EQ(stream.RemainingSize(), govl.size());
    EXPECT_TRUE(g.filePath.empty());
    EXPECT_FALSE(g.latLonBox.IsKnown());
    EXPECT_TRUE(o.groundOverlayIds.empty());
    EXPECT_FALSE(ovl.empty());
}

TEST(OldOverlayRecords, AGroundOverlayWithoutMetadataBecomesAKmlGroundOverlay)
{
    OldGovl_t spec;
    spec.name = L"Lake";
    spec.drawOrder = 7;
    spec.rotation = 30.0;
    spec.downloadable = true;
    spec.downloadState = 2;
    spec.width = 640;
    spec.height = 480;
    // 4294967301 does not fit in 32 bits. Plain truncation would give 5; the conversion has to
    // saturate at UINT32_MAX instead.
    spec.fileSize = (std::uint64_t{1} << 32) + 5;
    // Header 1.01 makes the writer emit filler tile metadata although tileText is unknown, and
    // 1.02 leaves it out. ReadOld must end on the last byte in both layouts.
    for (const std::uint16_t header : {std::uint16_t{101}, std::uint16_t{102}})
    {
        OldGroundOverlayId_t id;
        OldGroundOverlay_t old;
        ASSERT_TRUE(ReadOld(Spelled(spec, 130, header), id, old, 130, header)) << header;
        const KmlGroundOverlay_t govl(old);
        EXPECT_EQ(KmlGroundOverlayId_t(id).Id(), "g1");
        EXPECT_EQ(govl.Name().Value(), L"Lake");
        EXPECT_EQ(govl.DrawOrder().Value(), 7);
        EXPECT_DOUBLE_EQ(govl.Rotation(), 30.0);
        EXPECT_DOUBLE_EQ(govl.LatLonBox().Value().North().Value(), 1.0);
        EXPECT_FALSE(govl.Address().IsKnown());
        EXPECT_FALSE(govl.Icon().IsKnown());
        EXPECT_EQ(govl.FilePath(), L"/kml/a.kml");
        EXPECT_EQ(govl.StoredImagePath(), L"images/a.png");
        EXPECT_TRUE(govl.ImagePathIsRelative());
        EXPECT_TRUE(govl.ImageIsDownloadable());
        EXPECT_EQ(govl.DownloadState(), 2);
        EXPECT_FLOAT_EQ(govl.ImageWidth(), 640);
        EXPECT_FLOAT_EQ(govl.ImageHeight(), 480);
        EXPECT_EQ(govl.ImageFileSize(), UINT32_MAX);
    }
}

TEST(OldOverlayRecords, AGroundOverlayWithMetadataBecomesAJnxTile)
{
    OldGroundOverlayId_t id;
    OldGroundOverlay_t old;
    ASSERT_TRUE(ReadOld(Spelled(TileSpec(), 140), id, old, 140));
    const JnxTile_t tile(old);
    // The key is narrowed with a question mark in place of U+00DC, whereas the tile text below
    // becomes UTF-8, where the same letter takes the two bytes C3 9C.
    EXPECT_EQ(JnxTileId_t(id).Id(), "t?1");
    EXPECT_EQ(tile.RelativeImagePath(), L"images/a.png");
    EXPECT_TRUE(tile.PathIsRelative());
    EXPECT_EQ(tile.DownloadState(), 4);
    EXPECT_EQ(tile.ImageFileSize(), 1234U);
    EXPECT_DOUBLE_EQ(tile.LevelScale(), 2.5);
    EXPECT_EQ(tile.LevelNumber(), 7U);
    EXPECT_EQ(tile.ImageWidth(), 256);
    EXPECT_EQ(tile.ImageHeight(), 128);
    // The literal is split because a hex escape swallows every hex digit after it, and the b and e
    // of "ber" are hex digits.
    EXPECT_EQ(tile.TileText(), "\xC3\x9C"
                               "ber");
    EXPECT_TRUE(tile.ClipBox().Equals(gcClipBox));
    EXPECT_TRUE(tile.ImageBox().Equals(gcMetadataBox));
    // The stored tile box comes out cut to the clip box: 0 to 1000 by 0 to 1000 shrinks to 0 to
    // 500 by 200 to 1000.
    EXPECT_TRUE(tile.TileBox().Equals(gcMetadataBox.Intersect(gcClipBox)));
}

TEST(OldOverlayRecords, JnxMetadataHasAFourthTextFrom127AndTheLaterOfTwoLayers)
{
    OldOvl_t spec;
    spec.jnx = true;
    spec.metadataBox = gcMetadataBox;
    spec.extraFlag = true;
    spec.time = glo::Time_t(5000L);
    spec.ids = {L"t1", L"t2"};
    // Two layers share the number 9, which is the key after conversion, so three layers become two
    // and the later one, starting with "d", wins.
    spec.layers = {{L"a", L"b", L"c", 9}, {L"d", L"e", L"f", 9}, {L"g", L"h", L"i", 2}};
    for (const auto& [version, fifth] : {std::pair{126, L""}, std::pair{127, L"Fourth"}})
    {
        const auto v = static_cast<std::uint16_t>(version);
        OldOverlayDataId_t id;
        OldOverlayData_t old;
        ASSERT_TRUE(ReadOld(Spelled(spec, v), id, old, v)) << version;
        const JnxOverlayData_t data(old);
        EXPECT_EQ(JnxOverlayDataId_t(id).Name(), L"Alps");
        // The folder supplies the first text, which shifts the metadata texts by one: "Third"
        // comes out as FourthText, and the text added in 1.27 as FifthText.
        EXPECT_EQ(data.FirstText(), L"alps");
        EXPECT_EQ(data.NameText(), L"Name");
        EXPECT_EQ(data.ProviderName(), L"Provider");
        EXPECT_EQ(data.FourthText(), L"Third");
        EXPECT_EQ(data.FifthText(), fifth) << version;
        EXPECT_EQ(data.SupplementalNumber(), 3);
        EXPECT_TRUE(data.Box().Equals(gcMetadataBox));
        ASSERT_EQ(data.ProviderLayers().size(), 2U);
        EXPECT_EQ(data.ProviderLayers().at(9).text1, L"d");
        EXPECT_EQ(data.DownloadState(), 4);
        EXPECT_EQ(data.Time().Value().Get(), 5000);
        EXPECT_EQ(data.TileIds().size(), 2U);
        // Stays 0 although two tile ids were read; the count is not taken from the id list.
        EXPECT_EQ(data.TileCount(), 0);
        EXPECT_EQ(data.LastNumber(), 30U);
    }
}

TEST(OldOverlayRecords, AnOverlayWithoutMetadataBecomesAKmlOverlay)
{
    OldOvl_t spec;
    spec.box = gcClipBox;
    spec.flags = 6;
    spec.extraFlag = true;
    spec.time = glo::Time_t(77L);
    spec.ids = {L"b", L"a"};
    OldOverlayDataId_t id;
    OldOverlayData_t old;
    ASSERT_TRUE(ReadOld(Spelled(spec, 130), id, old, 130));
    const KmlOverlayData_t data(old);
    EXPECT_EQ(KmlOverlayDataId_t(id).Name(), L"Alps");
    EXPECT_EQ(data.GroundOverlayIds().size(), 2U);
    // The ids were stored as "b", "a"; the converted container is sorted, so "a" comes first.
    EXPECT_EQ(data.GroundOverlayIds().begin()->Id(), "a");
    EXPECT_TRUE(data.Box().Equals(gcClipBox));
    EXPECT_EQ(data.FolderPath(), L"alps");
    EXPECT_EQ(data.DownloadableCount(), 6U);
    EXPECT_TRUE(data.AllDownloaded());
    EXPECT_EQ(data.CreationTime().Value().Get(), 77);
    EXPECT_EQ(data.DrawOrder(), 20);
}

TEST(OldOverlayRecords, DamagedBodiesFailAndLeaveTheRecord)
{
    OldOvl_t further;
    further.jnx = true;
    // Announces one entry that the writer never puts into the body.
    further.furtherEntries = 1;
    OldOverlayDataId_t id;
    OldOverlayData_t old;
    EXPECT_FALSE(ReadOld(Spelled(further, 130), id, old, 130));
    // The folder precedes the bad count in the body, so it would read "alps" if fields were stored
    // while reading. A failed read has to leave the record as it was.
    EXPECT_TRUE(old.folder.empty());

    OldGovl_t badLatitude;
    // Beyond the 90 degrees a latitude can have.
    badLatitude.north = 95;
    OldGroundOverlayId_t gid;
    OldGroundOverlay_t govl;
    EXPECT_FALSE(ReadOld(Spelled(badLatitude, 130), gid, govl, 130));
    EXPECT_FALSE(govl.latLonBox.IsKnown());

    OldOvl_t jnx = further;
    // With the count back at zero the whole body is well formed, so only the cutting below can
    // make a read fail.
    jnx.furtherEntries = 0;
    jnx.ids = {L"t"};
    const Bytes_t overlay = Spelled(jnx, 130);
    const Bytes_t tile = Spelled(TileSpec(), 130);
    for (const Bytes_t* bytes : {&overlay, &tile})
        for (std::size_t length = 0; length < bytes->size(); ++length)
        {
            // Takes each proper prefix, from no bytes at all to one byte short of the full body.
            const Bytes_t cut(bytes->begin(), bytes->begin() + length);
            OldOverlayData_t o;
            OldGroundOverlay_t g;
            const bool read =
                bytes == &overlay ? ReadOld(cut, id, o, 130) : ReadOld(cut, gid, g, 130);
            EXPECT_FALSE(read) << "cut at " << length;
            EXPECT_FALSE(o.jnxMetadata.IsKnown() || g.jnxTileMetadata.IsKnown());
        }
}
} // namespace
} // namespace odb
