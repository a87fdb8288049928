#pragma once
// The keys of the overlay tables: KML overlays and JNX overlays by record name, ground
// overlays and JNX tiles by a narrow text compared byte-wise.

#include "ODB/core/odb_Key.h"
#include "ODB/core/odb_Name.h"

#include <string>

namespace odb
{
class OldGroundOverlayId_t;
class OldOverlayDataId_t;

// A narrow text ordered byte-wise as unsigned bytes, a proper prefix first.
class NarrowId_t : public Key_t
{
public:
    NarrowId_t() = default;
    explicit NarrowId_t(const std::string& id) : mId(id) {}

    const std::string& Id() const { return mId; }
    // The id widened byte for byte (ASCII).
    std::wstring Name() const override;

    bool LessThan(const NarrowId_t& other) const { return mId < other.mId; }

    // One narrow string, assigned only when the stream has not failed.
    void Read(doc::Input_t& in);
    void Write(doc::Output_t& out) const;

private:
    std::string mId;
};

class KmlGroundOverlayId_t : public NarrowId_t
{
public:
    using NarrowId_t::NarrowId_t;
    // The old key's text in ASCII.
    explicit KmlGroundOverlayId_t(const OldGroundOverlayId_t& old);
    // "KML ground overlay: " and the id.
    std::wstring String() const override;
    bool operator<(const KmlGroundOverlayId_t& other) const { return LessThan(other); }
    bool operator==(const KmlGroundOverlayId_t& other) const { return Id() == other.Id(); }
};

class JnxTileId_t : public NarrowId_t
{
public:
    using NarrowId_t::NarrowId_t;
    // The old key's text in ASCII.
    explicit JnxTileId_t(const OldGroundOverlayId_t& old);
    // "JNX Tile: " and the id.
    std::wstring String() const override;
    bool operator<(const JnxTileId_t& other) const { return LessThan(other); }
    bool operator==(const JnxTileId_t& other) const { return Id() == other.Id(); }
};

// A key that is one record name; keys compare as names do.
class NamedOverlayId_t : public Key_t
{
public:
    NamedOverlayId_t() = default;
    explicit NamedOverlayId_t(const Name_t& name) : mName(name) {}

    std::wstring Name() const override { return mName.Str(); }
    const Name_t& GetName() const { return mName; }
    void SetName(const std::wstring& text) { mName.Str(text); }
    bool LessThan(const NamedOverlayId_t& other) const { return mName.LessThan(other.mName); }

    // The name, assigned only when the stream has not failed.
    void Read(doc::Input_t& in, NameTable_t* names = nullptr) { mName.Read(in, names); }
    void Write(doc::Output_t& out) const { mName.Write(out); }

private:
    Name_t mName;
};

class KmlOverlayDataId_t : public NamedOverlayId_t
{
public:
    using NamedOverlayId_t::NamedOverlayId_t;
    explicit KmlOverlayDataId_t(const OldOverlayDataId_t& old);
    // "KML overlay: " and the name.
    std::wstring String() const override;
    bool operator<(const KmlOverlayDataId_t& other) const { return LessThan(other); }
};

class JnxOverlayDataId_t : public NamedOverlayId_t
{
public:
    using NamedOverlayId_t::NamedOverlayId_t;
    explicit JnxOverlayDataId_t(const OldOverlayDataId_t& old);
    // "KML overlay: " and the name, as the KML overlay key says it: key errors show this text.
    std::wstring String() const override;
    bool operator<(const JnxOverlayDataId_t& other) const { return LessThan(other); }
};

// The key named with the number appended after a blank ("Alps" and 2 give "Alps 2").
KmlOverlayDataId_t NumberedKovlKey(const KmlOverlayDataId_t& key, int number);
JnxOverlayDataId_t NumberedJovlKey(const JnxOverlayDataId_t& key, int number);
} // namespace odb
