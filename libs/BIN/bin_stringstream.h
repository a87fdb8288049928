#pragma once
// A stream over an owned, growable byte buffer with separate get and put positions. The
// framed records derive from it.

#include "BIN/bin_iostream.h"
#include "GLO/glo_NonCopyable.h"

#include <cstdint>
#include <limits>
#include <span>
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
    std::uint32_t RemainingSize() override
    {
        CloseRoom();
        return Remaining();
    }
    void StringInput(std::string& text) override;

    // Grows the buffer with 0 bytes to pos when needed, whatever the state.
    void seekp(std::uint32_t pos) override;
    std::uint32_t tellp() override { return mPut != nullptr ? PutOffset() : mPutPos; }
    // Overwrites at the put position, growing the buffer; leaves get and the end bit alone.
    void BinOutput(const void* src, std::uint32_t n) override;

    // The whole buffer, not only the unread part.
    std::string str() const
    {
        const std::vector<unsigned char>& bytes = Buffer();
        return std::string(bytes.begin(), bytes.end());
    }
    std::vector<unsigned char>& Buffer()
    {
        CloseRoom();
        return mBuffer;
    }
    // Closing the room changes what the buffer holds beyond the bytes written, never them.
    const std::vector<unsigned char>& Buffer() const
    {
        return const_cast<stringstream&>(*this).Buffer();
    }
    // The whole buffer, as Buffer() gives it, leaving the room for further writes open.
    std::span<const unsigned char> Written() const
    {
        return {mBuffer.data(), mPut != nullptr ? PutOffset() : mBuffer.size()};
    }
    // Drops every byte but keeps the buffer's memory, so that bodies written one after another
    // into one stream allocate nothing each; get and put go to 0, the state stays.
    void Empty();

protected:
    void Positions(std::uint32_t get, std::uint32_t put)
    {
        CloseRoom();
        mViewPos = get;
        mPutPos = put;
    }

private:
    // The typed operators read straight from the buffer, the get position being the view
    // position, and append straight to it in the room that BinOutput opens at its end.
    void Show()
    {
        mView = &mBuffer;
        mViewIsAll = true;
    }
    // While the room is open, the buffer goes on past the bytes written, with bytes of no
    // meaning up to the room's end, hidden from the typed reads; the put position is mPut.
    void OpenRoom();
    // Takes the bytes past the put position off the buffer and shows it again.
    void CloseRoom()
    {
        if (mPut == nullptr)
            return;
        mPutPos = PutOffset();
        mRoomStreak = mPutPos - mRoomStart;
        mBuffer.resize(mPutPos);
        mPut = nullptr;
        mPutEnd = nullptr;
        Show();
    }
    std::uint32_t PutOffset() const { return static_cast<std::uint32_t>(mPut - mBuffer.data()); }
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
    // The put position while the room is closed.
    std::uint32_t mPutPos = 0;
    // Where the room opened last, and how many bytes were written in the room before.
    std::uint32_t mRoomStart = 0;
    std::uint32_t mRoomStreak = 0;
};
} // namespace bin
