#pragma once
// File access on a device that answers later, on another thread. No device kind of this
// program offers it yet: the holders that Device_t::GetAsyncFileXferIntf returns stay empty.

namespace odx
{
class AsyncDeviceXferIntf_t
{
public:
    virtual ~AsyncDeviceXferIntf_t() = default;
};
} // namespace odx
