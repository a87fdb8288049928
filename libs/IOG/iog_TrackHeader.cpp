/*
 * Carries the opening record of a track between the wire and the database track. MakeTrackHeader
 * picks the layout; on receipt Read fills the fields and ProduceOdbTrack turns them into a track,
 * on sending AcceptOdbTrack fills them and Write streams them. The two coloured layouts share all
 * but Read, because they treat an unlisted colour code differently.
 */
#include "IOG/iog_TrackHeader.h"

#include "GLO/glo_String.h"
#include "IOA/ioa_Exception.h"
#include "WIN/win_Encoding.h"
#include "WIN/win_ResourceString.h"

namespace iog
{
namespace
{
void Reset(std::string& text, odb::TrackId_t& id, odb::Track_t& track)
{
    text.clear();
    id = odb::TrackId_t(odb::Name_t(), odb::TrackType_t::UserTrack);
    track = odb::Track_t();
}
} // namespace

const std::string& TrackHeader_t::DefaultTrackName() const
{
    // The static is built on the first call, so a later change of language or encoding does not
    // reach the name.
    static const std::string name = glo::string(
        win::WResourceString_t(win::ResourceId_t(L"Track", L"ODB"), __FILE__, __LINE__).Str(),
        win::AppEncoding());
    return name;
}

template <class Color>
void ColoredTrkHdr_t<Color>::AcceptOdbTrack(const odb::TrackId_t& id, const odb::Track_t& track)
{
    mDisplay = track.Display() ? 1 : 0;
    mColor.Value(track.Color());
    mIdent = glo::string(id.Name(), win::SystemEncoding());
}

template <class Color>
void ColoredTrkHdr_t<Color>::ProduceOdbTrack(std::string& text, odb::TrackId_t& id,
                                             odb::Track_t& track) const
{
    // Must come first: it replaces the whole track, so a flag or colour set earlier would be lost.
    Reset(text, id, track);
    track.Display(mDisplay != 0);
    const odb::Color_t color = mColor.Value();
    track.Color(color == 0 ? odb::gcDefaultColor : color);
    text = mIdent.empty() ? DefaultTrackName() : mIdent;
}

template <class Color> void ColoredTrkHdr_t<Color>::Write(bin::ostream& out) const
{
    out << mDisplay;
    mColor.Write(out);
    out << mIdent;
}

// The template bodies are visible only here and the header declares both instances extern; a
// further colour type needs a line in both places to link.
template class ColoredTrkHdr_t<Color108_t>;
template class ColoredTrkHdr_t<Color110_t>;

void D310TrkHdr_t::Read(bin::istream& in)
{
    in >> mDisplay;
    mColor.Read(in);
    in >> mIdent;
}

void D311TrkHdr_t::AcceptOdbTrack(const odb::TrackId_t&, const odb::Track_t&) {}

void D311TrkHdr_t::ProduceOdbTrack(std::string& text, odb::TrackId_t& id, odb::Track_t& track) const
{
    Reset(text, id, track);
    // Index 7 gives the name "7", and index 0 gives "0" rather than the default name.
    text = std::to_string(mIndex);
}

void D311TrkHdr_t::Read(bin::istream& in)
{
    in >> mIndex;
}

void D311TrkHdr_t::Write(bin::ostream& out) const
{
    out << mIndex;
}

void D312TrkHdr_t::Read(bin::istream& in)
{
    in >> mDisplay;
    std::uint8_t code = 0;
    in >> code;
    // Checking the row before building the colour lets an unlisted code such as 200 pass without
    // failing the stream, so the identifier behind it is still read.
    if (!in.fail())
        mColor = Color110_t(Color110_t::HasRow(code) ? code : Color110_t::gcDefaultCode);
    in >> mIdent;
}

std::unique_ptr<TrackHeader_t> MakeTrackHeader(const ioa::Protocol_t& dataType)
{
    if (dataType.mTag != 'D')
        throw ioa::DataTypeNotFound_t(__FILE__, __LINE__);
    switch (dataType.mNumber)
    {
    case 310:
        return std::make_unique<D310TrkHdr_t>();
    case 311:
        return std::make_unique<D311TrkHdr_t>();
    case 312:
        return std::make_unique<D312TrkHdr_t>();
    default:
        throw ioa::DataTypeNotFound_t(__FILE__, __LINE__);
    }
}
} // namespace iog
