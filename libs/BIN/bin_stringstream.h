#pragma once
// A stream over an owned, growable byte buffer with separate get and put positions. The
// framed records derive from it.

#include "BIN/bin_iostream.h"
#include "GLO/glo_NonCopyable.h"

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace bin
{
class stringstream : private glo::NonCopyable_t, public iostream
{
public:
    stringstream() { Show(); }
    explicit stringstream(const std::vector<unsigned char>& bytes) : mBuffer(bytes) { Show(); }

    void ignore(std::uint32_t n) override;
    void ignore_string() override;
    int peek() override;
    // Leaves the end bit as it is: a reader that hit the end clears the state itself.
    void seekg(std::uint32_t pos) override;
    std::uint32_t tellg() override { return bad() ? gcNoPosition : mViewPos; }
    void BinInput(void* dst, std::uint32_t n) override;
    std::uint32_t RemainingSize() override { return Remaining(); }
    void StringInput(std::string& text) override;

    // Grows the buffer with 0 bytes to pos when needed, whatever the state.
    void seekp(std::uint32_t pos) override;
    std::uint32_t tellp() override { return mSinkPos; }
    // Overwrites at the put position, growing the buffer; leaves get and the end bit alone.
    void BinOutput(const void* src, std::uint32_t n) override;

    // The whole buffer, not only the unread part.
    std::string str() const { return std::string(mBuffer.begin(), mBuffer.end()); }
    std::vector<unsigned char>& Buffer() { return mBuffer; }
    const std::vector<unsigned char>& Buffer() const { return mBuffer; }

protected:
    void Positions(std::uint32_t get, std::uint32_t put)
    {
        mViewPos = get;
        mSinkPos = put;
    }

private:
    // The typed operators read and append straight from and to the buffer; the get and put
    // positions are the view and sink positions.
    void Show()
    {
        mView = &mBuffer;
        mViewIsAll = true;
        mSink = &mBuffer;
        mSinkLimit = std::numeric_limits<std::uint32_t>::max();
    }
    std::uint32_t Remaining() const
    {
        return mViewPos < mBuffer.size() ? static_cast<std::uint32_t>(mBuffer.size() - mViewPos)
                                         : 0;
    }
    // The NUL that ends the text at the get position; null, with the fail bit set, when
    // there is none.
    const unsigned char* TextEnd();
    // Moves get to pos and sets the end bit there.
    void Advance(std::size_t pos);

    std::vector<unsigned char> mBuffer;
};
} // namespace bin
