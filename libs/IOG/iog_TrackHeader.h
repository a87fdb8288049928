#pragma once
// The track header record (packet 99) that opens each track of A301 and A302: D310 (display
// flag, colour, identifier), D311 (a track index) or D312 (as D310 with the wider colour set).

#include "IOA/ioa_Protocols.h"
#include "IOG/iog_Colors.h"
#include "IOG/iog_Record.h"
#include "ODB/tracks/odb_Track.h"
#include "ODB/tracks/odb_TrackId.h"

#include <cstdint>
#include <memory>
#include <string>

namespace iog
{
class TrackHeaderInterface_t
{
public:
    virtual ~TrackHeaderInterface_t() = default;
};

class TrackHeader_t : public TrackHeaderInterface_t, public Record_t
{
public:
    static constexpr std::uint16_t gcPacketId = 99;

    // Fills the header from a track and its key before sending.
    virtual void AcceptOdbTrack(const odb::TrackId_t& id, const odb::Track_t& track) = 0;
    // Resets the key (empty name, user track) and the track, sets the track attributes the
    // header carries and hands back the track's name as narrow text.
    virtual void ProduceOdbTrack(std::string& text, odb::TrackId_t& id,
                                 odb::Track_t& track) const = 0;

    // The name of a track whose header carries none: "Track" of the string table "ODB" in
    // the application's encoding, looked up once.
    const std::string& DefaultTrackName() const;

protected:
    TrackHeader_t() : Record_t(gcPacketId) {}
};

// Display flag and colour of D310 and D312, and the identifier: raw bytes, NUL-ended, that
// the conversions take as the system encoding. Color is Color108_t or Color110_t.
template <class Color> class ColoredTrkHdr_t : public TrackHeader_t
{
public:
    std::uint8_t Display() const { return mDisplay; }
    const Color& TrackColor() const { return mColor; }
    const std::string& Ident() const { return mIdent; }

    // Dark gray for a header without colour.
    void AcceptOdbTrack(const odb::TrackId_t& id, const odb::Track_t& track) override;
    void ProduceOdbTrack(std::string& text, odb::TrackId_t& id, odb::Track_t& track) const override;

    void Write(bin::ostream& out) const override;

protected:
    ColoredTrkHdr_t() = default;

    std::uint8_t mDisplay = 0;
    Color mColor;
    std::string mIdent;
};

extern template class ColoredTrkHdr_t<Color108_t>;
extern template class ColoredTrkHdr_t<Color110_t>;

// 3 bytes and more: a colour code outside 0 to 15 and 255 fails the stream.
class D310TrkHdr_t : public ColoredTrkHdr_t<Color108_t>
{
public:
    void Read(bin::istream& in) override;
};

// 2 bytes: the track index, sent as 0 unless a received header set it; received it names the
// track in decimal.
class D311TrkHdr_t : public TrackHeader_t
{
public:
    std::uint16_t Index() const { return mIndex; }

    void AcceptOdbTrack(const odb::TrackId_t& id, const odb::Track_t& track) override;
    void ProduceOdbTrack(std::string& text, odb::TrackId_t& id, odb::Track_t& track) const override;

    void Read(bin::istream& in) override;
    void Write(bin::ostream& out) const override;

private:
    std::uint16_t mIndex = 0;
};

// 3 bytes and more: a colour code outside 0 to 16 and 255 is stored as 255.
class D312TrkHdr_t : public ColoredTrkHdr_t<Color110_t>
{
public:
    void Read(bin::istream& in) override;
};

// D310, D311 or D312. Any other data type, and an entry that is no data type (tag 'D'),
// throws ioa::DataTypeNotFound_t.
std::unique_ptr<TrackHeader_t> MakeTrackHeader(const ioa::Protocol_t& dataType);
} // namespace iog
