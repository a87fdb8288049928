#include "ODB/core/odb_NameTable.h"

#include "ODB/core/odb_String.h"

namespace odb
{
void NameTable_t::Read(doc::Input_t& in, Name_t& name)
{
    ReadString(in, mText);
    if (in.Stream().fail())
        return;
    auto found = mNames.find(mText);
    if (found == mNames.end())
        found = mNames.emplace(mText, Name_t(mText)).first;
    name = found->second;
}
} // namespace odb
