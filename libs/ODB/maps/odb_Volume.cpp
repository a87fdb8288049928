/*
 * Sets, builds and stores the volume label, where a label given by hand switches automatic
 * labelling off.
 */
#include "ODB/maps/odb_Volume.h"

#include "ODB/core/odb_String.h"

namespace odb
{
void Volume_t::Label(const std::wstring& label)
{
    mLabel = label.substr(0, gcMaxLabelLength);
    mAutomaticLabel = false;
}

void Volume_t::AutoLabel(const std::set<Map_t>& maps)
{
    if (!mAutomaticLabel)
        return;
    mLabel.clear();
    for (const Map_t& map : maps)
    {
        // Tested before each name only, so a long name can still overshoot: 45 characters plus ",
        // " and a name of 10 make 57, which the resize below cuts to 50.
        if (mLabel.size() >= gcMaxLabelLength)
            break;
        if (&map != &*maps.begin())
            mLabel += L", ";
        mLabel += map.Name();
    }
    mLabel.resize(std::min(mLabel.size(), gcMaxLabelLength));
}

void Volume_t::Read(doc::Input_t& in)
{
    String_t label;
    bool automatic = false;
    label.Read(in);
    in.Stream() >> automatic;
    if (in.Stream().fail())
        return;
    mLabel = label.Str();
    mAutomaticLabel = automatic;
}

void Volume_t::Write(doc::Output_t& out) const
{
    String_t(mLabel).Write(out);
    out.Stream() << mAutomaticLabel;
}
} // namespace odb
