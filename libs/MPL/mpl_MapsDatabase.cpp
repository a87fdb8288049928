/*
 * Answers where a maps database lies, with empty text for an empty handle.
 */
#include "MPL/mpl_MapsDatabase.h"

namespace mpl
{
std::wstring MapsDatabase_t::Path() const
{
    return IsOpen() ? mDatabase->Path() : std::wstring();
}
} // namespace mpl
