// The mounted volumes that a device benchmark shows the volume queries instead of the kernel's.
#pragma once

#include "ODX/linux/iom_VolumeSource.h"

#include <vector>

namespace bench
{
class Volumes_t : public iom::VolumeSource_t
{
public:
    std::vector<iom::Volume_t> Volumes() const override { return volumes; }
    std::vector<iom::Volume_t> volumes;
};
} // namespace bench
