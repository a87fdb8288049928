/*
 * Builds ids from a name and an optional section; an id made without one equals one given an empty
 * section.
 */
#include "WIN/win_ResourceId.h"

namespace win
{
ResourceId_t::ResourceId_t(const std::wstring& name) : mName(name) {}

ResourceId_t::ResourceId_t(const std::wstring& name, const std::wstring& section)
    : mName(name), mSection(section)
{
}

bool operator==(const ResourceId_t& left, const ResourceId_t& right)
{
    return left.Name() == right.Name() && left.Section() == right.Section();
}
} // namespace win
