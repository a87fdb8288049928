#pragma once
// What asks the user for a missing medium (a card, a disc) while an image is opened. The
// disk layer only passes it on; whoever keeps it owns it.

namespace dsk
{
class MediaPrompterIntf_t
{
public:
    virtual ~MediaPrompterIntf_t() = default;
};
} // namespace dsk
