/*
 * Streams one adventure record; both operator chains must name the same fields in the same order,
 * or a stored record reads back shifted.
 */
#include "ODB/waypoints/odb_AdventureMetadata.h"

namespace odb
{
void AdventureMetadata_t::Read(doc::Input_t& in)
{
    AdventureMetadata_t read;
    in.Stream() >> read.mId >> read.mDescription >> read.mTitle >> read.mType >> read.mDifficulty;
    if (!in.Stream().fail())
        *this = read;
}

void AdventureMetadata_t::Write(doc::Output_t& out) const
{
    out.Stream() << mId << mDescription << mTitle << mType << mDifficulty;
}
} // namespace odb
