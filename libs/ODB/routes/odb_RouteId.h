#pragma once
// The key of the route table: a record name and the automatic-name flag (set when the
// database chooses the route's name). Identifiers order by the name alone.

#include "ODB/core/odb_Key.h"
#include "ODB/core/odb_Name.h"

namespace odb
{
class RouteId_t : public Key_t
{
public:
    // An empty name that the database is to choose.
    RouteId_t() = default;
    RouteId_t(const Name_t& name, bool autoName) : mName(name), mAutoName(autoName) {}

    std::wstring Name() const override { return mName.Str(); }
    bool AutoName() const { return mAutoName; }
    // "Route: " and the name.
    std::wstring String() const override;

    bool LessThan(const RouteId_t& other) const { return mName.LessThan(other.mName); }
    bool operator<(const RouteId_t& other) const { return LessThan(other); }

    // The name, then the flag byte; reading assigns both only when the stream has not failed
    // after the flag.
    void Read(doc::Input_t& in, NameTable_t* names = nullptr);
    void Write(doc::Output_t& out) const;

private:
    Name_t mName;
    bool mAutoName = true;
};
} // namespace odb
