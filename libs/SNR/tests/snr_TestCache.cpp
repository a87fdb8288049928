// The cache folder of this test program: a scratch folder, named before any test asks for it.

#include "TST/tst_ScratchFolder.h"

#include <cstdlib>

namespace
{
const tst::ScratchFolder_t scCacheHome;
const bool scCacheHomeSet = setenv("XDG_CACHE_HOME", scCacheHome.Path().c_str(), 1) == 0;
} // namespace
