#include "IOL/iol_Link.h"

#include "GLO/glo_Exception.h"
#include "IOL/iol_Exception.h"

namespace iol
{
void Link_t::Receive(Packet_t& record)
{
    const Frame_t frame = Receive();
    if (frame.Id() != record.PacketId())
        throw BadFrame_t(frame, __FILE__, __LINE__);
    record.AcceptFrame(frame);
}

void Link_t::CheckCancel() const
{
    if (mCancel())
        throw glo::Terminate_t(__FILE__, __LINE__);
}
} // namespace iol
