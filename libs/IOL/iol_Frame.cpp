#include "IOL/iol_Frame.h"

#include <utility>

namespace iol
{
Frame_t::Frame_t(std::uint16_t id, Bytes_t data)
    : mId(id), mData(std::make_shared<const Bytes_t>(std::move(data)))
{
}

Frame_t::Frame_t(unsigned short id, FrameStream_t& stream) : Frame_t(id, stream.Buffer()) {}

Frame_t U16Frame(std::uint16_t id, std::uint16_t value)
{
    FrameStream_t body;
    body << value;
    return Frame_t(id, body);
}
} // namespace iol
