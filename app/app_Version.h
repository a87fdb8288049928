#pragma once
// What `kelvane --version` prints: the product name and version, and the resource folder the
// program reads, which proves an installed or moved program finds its resources.

#include <string>

namespace app
{
struct VersionReport_t
{
    std::string mText;
    // The resource folder was found and its application facts read.
    bool mResourcesFound = false;
};

VersionReport_t VersionReport();
} // namespace app
