#include "JNX/jnx_Records.h"

#include "JNX/jnx_FileReader.h"
#include "JNX/jnx_FileWriter.h"

#include "GEO/geo_GreatCircle.h"
#include "GEO/geo_Stream.h"
#include "GLO/glo_Assert.h"

namespace jnx
{
namespace
{
// Metres per semicircle on the equator.

void WriteCorners(bin::ostream& out, const geo::Box_t& box)
{
    out << box.NE() << box.SW();
}

// North, east, south, west; the box stays as it was when the stream fails.
void ReadCorners(bin::istream& in, geo::Box_t& box)
{
    geo::Position_t ne;
    geo::Position_t sw;
    in >> ne >> sw;
    if (!in.fail())
        box = geo::Box_t(ne, sw);
}
} // namespace

void Header_t::Write(FileWriter_t& writer) const
{
    bin::ostream& out = writer.Stream();
    out.seekp(0);
    out << version << reserved;
    WriteCorners(out, box);
    out << levelCount;
    for (const std::uint32_t word : reservedWords)
        out << word;
    if (writer.Version() >= 4)
        out << drawOrder;
}

void Header_t::Read(FileReader_t& reader)
{
    bin::istream& in = reader.Stream();
    in >> version;
    if (in.fail())
        return;
    reader.Version(version);
    in >> reserved;
    ReadCorners(in, box);
    in >> levelCount;
    for (std::uint32_t& word : reservedWords)
        in >> word;
    if (version >= 4)
        in >> drawOrder;
}

Layer_t::Layer_t(std::uint32_t tileCount, std::uint32_t scale, std::uint32_t levelId,
                 ImageryType_t imageryType, const std::wstring& text)
    : tileCount(tileCount), scale(scale), levelId(levelId), imageryType(imageryType), text(text)
{
    CalculateSemisPerPixel();
}

void Layer_t::CalculateSemisPerPixel()
{
    semisPerPixel = scale * 0.001 / geo::gcMetresPerSemicircle;
}

void Layer_t::Write(FileWriter_t& writer)
{
    bin::ostream& out = writer.Stream();
    position = out.tellp();
    out << tileCount << tileTableOffset << scale;
    if (writer.Version() >= 4)
        out << imageryType << text;
}

void Layer_t::Read(FileReader_t& reader)
{
    bin::istream& in = reader.Stream();
    position = in.tellg();
    in >> tileCount >> tileTableOffset >> scale;
    if (reader.Version() >= 4)
        in >> imageryType >> text;
    CalculateSemisPerPixel();
}

void TileMetadata_t::BoundingBox(const geo::Box_t& value)
{
    glo::Assert(!value.IsEmpty(), __FILE__, __LINE__);
    box = value;
}

void TileMetadata_t::Write(FileWriter_t& writer)
{
    bin::ostream& out = writer.Stream();
    position = out.tellp();
    WriteCorners(out, box);
    out << width << height << dataSize << dataOffset;
}

void TileMetadata_t::Read(FileReader_t& reader)
{
    bin::istream& in = reader.Stream();
    position = in.tellg();
    ReadCorners(in, box);
    in >> width >> height >> dataSize >> dataOffset;
}

TileInfo_t::TileInfo_t(std::uint32_t index, DownloadState_t state, const std::string& source,
                       const geo::Box_t& imageBox, const geo::Box_t& clipBox)
    : index(index), state(state), source(source), imageBox(imageBox), clipBox(clipBox)
{
}

void TileInfo_t::Write(FileWriter_t& writer)
{
    bin::ostream& out = writer.Stream();
    position = out.tellp();
    out << index << state << source << geo::BoxWithAlt_t(imageBox) << geo::BoxWithAlt_t(clipBox);
}

void TileInfo_t::Read(FileReader_t& reader)
{
    bin::istream& in = reader.Stream();
    position = in.tellg();
    in >> index;
    if (in.fail())
        return;
    geo::BoxWithAlt_t image;
    geo::BoxWithAlt_t clip;
    in >> state >> source >> image >> clip;
    if (in.fail())
        return;
    imageBox = geo::Box_t(image);
    clipBox = geo::Box_t(clip);
}
} // namespace jnx
