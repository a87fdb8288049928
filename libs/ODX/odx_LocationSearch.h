#pragma once
// The search both location resolvers share.

#include <string>
#include <vector>

namespace odx
{
class DeviceXferIntf_t;

namespace detail
{
// Appends the files each pattern finds (recursively, in pattern order). When none is found,
// appends the first pattern with its first "*" replaced by the default name, or unchanged
// when it holds no "*". Nothing happens without patterns.
void FindOrDefault(const DeviceXferIntf_t& xfer, const std::vector<std::wstring>& patterns,
                   const std::wstring& defaultName, std::vector<std::wstring>& locations);
} // namespace detail
} // namespace odx
