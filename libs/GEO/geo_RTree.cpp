/*
 * Writes one flushed line and returns, so the calling traversal carries on.
 */
#include "GEO/geo_RTree.h"

#include <iostream>

namespace geo
{
void WarnBranchMismatch()
{
    std::cout << "WARNING: branch doesn't match parent node." << std::endl;
}
} // namespace geo
