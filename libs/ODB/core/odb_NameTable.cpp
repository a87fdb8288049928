#include "ODB/core/odb_NameTable.h"

#include "ODB/core/odb_String.h"

namespace odb
{
void NameTable_t::Read(doc::Input_t& in, Name_t& name)
{
    ReadString(in, mText);
    if (in.Stream().fail())
        return;
    // A text that is a name's display text as it stands gives that name: trimming it again
    // changes nothing, so its key is that name's too.
    if (mNext < mNames.size() && mNames[mNext].Str() == mText)
    {
        name = mNames[mNext++];
        return;
    }
    const auto [place, added] = mPlaces.try_emplace(mText, mNames.size());
    if (added)
        mNames.emplace_back(mText);
    name = mNames[place->second];
    mNext = place->second + 1;
}
} // namespace odb
