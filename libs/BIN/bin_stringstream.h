#pragma once
// A stream over an owned, growable byte buffer with separate get and put positions. The
// framed records derive from it.

#include "BIN/bin_iostream.h"
#include "GLO/glo_NonCopyable.h"

#include <cstdint>
#include <string>
#include <vector>

namespace bin
{
class stringstream : private glo::NonCopyable_t, public iostream
{
public:
    stringstream() = default;
    explicit stringstream(const std::vector<unsigned char>& bytes) : mBuffer(bytes) {}

    void ignore(std::uint32_t n) override;
    void ignore_string() override;
    int peek() override;
    // Leaves the end bit as it is: a reader that hit the end clears the state itself.
    void seekg(std::uint32_t pos) override;
    std::uint32_t tellg() override { return bad() ? gcNoPosition : mGet; }
    void BinInput(void* dst, std::uint32_t n) override;
    std::uint32_t RemainingSize() override { return Remaining(); }
    void StringInput(std::string& text) override;

    // Grows the buffer with 0 bytes to pos when needed, whatever the state.
    void seekp(std::uint32_t pos) override;
    std::uint32_t tellp() override { return mPut; }
    // Overwrites at the put position, growing the buffer; leaves get and the end bit alone.
    void BinOutput(const void* src, std::uint32_t n) override;

    // The whole buffer, not only the unread part.
    std::string str() const { return std::string(mBuffer.begin(), mBuffer.end()); }
    std::vector<unsigned char>& Buffer() { return mBuffer; }
    const std::vector<unsigned char>& Buffer() const { return mBuffer; }

protected:
    void Positions(std::uint32_t get, std::uint32_t put)
    {
        mGet = get;
        mPut = put;
    }

private:
    std::uint32_t Remaining() const
    {
        return mGet < mBuffer.size() ? static_cast<std::uint32_t>(mBuffer.size() - mGet) : 0;
    }
    // The NUL that ends the text at the get position; null, with the fail bit set, when
    // there is none.
    const unsigned char* TextEnd();
    // Moves get to pos and sets the end bit there.
    void Advance(std::size_t pos);

    std::vector<unsigned char> mBuffer;
    std::uint32_t mGet = 0;
    std::uint32_t mPut = 0;
};
} // namespace bin
