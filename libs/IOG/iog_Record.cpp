/*
 * Converts between frames and record fields, leaving the layout to the Read and Write of the
 * derived class and checking the stream once afterwards.
 */
#include "IOG/iog_Record.h"

#include "GLO/glo_Assert.h"
#include "IOL/iol_Exception.h"

namespace iog
{
void Record_t::AcceptFrame(const iol::Frame_t& frame)
{
    glo::Assert(frame.Id() == PacketId(), __FILE__, __LINE__);
    iol::FrameStream_t in(frame.Data());
    Read(in);
    if (in.fail())
        throw iol::BadFrame_t(frame, __FILE__, __LINE__);
}

iol::Frame_t Record_t::ProduceFrame() const
{
    iol::FrameStream_t out;
    Write(out);
    // Failed writing halts, whereas failed reading throws, since received bytes come from outside
    // the program.
    glo::Assert(out.good(), __FILE__, __LINE__);
    return iol::Frame_t(PacketId(), out);
}
} // namespace iog
