/*
 * Turns a version in hundredths into text, padding the fraction: 205 becomes "2.05".
 */
#include "TDB/tdb_Version.h"

#include <cwchar>

namespace tdb
{
std::wstring Version_t::String() const
{
    wchar_t text[16];
    std::swprintf(text, sizeof text / sizeof text[0], L"%u.%02u", unsigned(mValue / 100),
                  unsigned(mValue % 100));
    return text;
}
} // namespace tdb
