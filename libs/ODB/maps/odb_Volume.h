#pragma once
// The label of the storage volume the map set is meant for: given by the user, or built
// from the names of the maps when the automatic-label flag is set.
//
// Stream form: the label, then the flag byte.

#include "DOC/doc_Input.h"
#include "DOC/doc_Output.h"
#include "ODB/maps/odb_Map.h"

#include <cstddef>
#include <set>
#include <string>

namespace odb
{
class Volume_t
{
public:
    static constexpr std::size_t gcMaxLabelLength = 50;

    Volume_t() = default;
    // The first 50 characters of the label; the flag is clear.
    explicit Volume_t(const std::wstring& label) { Label(label); }

    const std::wstring& Label() const { return mLabel; }
    // The first 50 characters of the label; clears the flag.
    void Label(const std::wstring& label);
    bool AutomaticLabel() const { return mAutomaticLabel; }
    void AutomaticLabel(bool automatic) { mAutomaticLabel = automatic; }

    // When the flag is set: the map names in the set's order joined by ", ", no name added
    // once the label holds more than 49 characters, cut to 50.
    void AutoLabel(const std::set<Map_t>& maps);

    bool operator==(const Volume_t&) const = default;

    // Assigns both only when the stream has not failed after the flag.
    void Read(doc::Input_t& in);
    void Write(doc::Output_t& out) const;

private:
    std::wstring mLabel;
    bool mAutomaticLabel = false;
};
} // namespace odb
