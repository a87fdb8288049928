#pragma once
// An input iterator over the values of a binary input stream.

#include "BIN/bin_istream.h"

#include <cstddef>
#include <iterator>

namespace bin
{
// Reads one value ahead, so an attached iterator reaches the end iterator when a read
// fails. The end bit alone does not end it: it is set by the read of the last value, which
// is still to be yielded.
template <typename T> class istream_iterator
{
public:
    using iterator_category = std::input_iterator_tag;
    using value_type = T;
    using difference_type = std::ptrdiff_t;
    using pointer = const T*;
    using reference = const T&;

    // The end iterator.
    istream_iterator() = default;
    explicit istream_iterator(istream& stream) : mStream(&stream) { Next(); }

    const T& operator*() const { return mValue; }
    istream_iterator& operator++()
    {
        Next();
        return *this;
    }
    istream_iterator operator++(int)
    {
        istream_iterator previous = *this;
        Next();
        return previous;
    }

    // Two attached iterators never compare equal.
    bool equals(const istream_iterator& other) const
    {
        return !(mStream != nullptr && other.mStream != nullptr) && AtEnd() && other.AtEnd();
    }
    friend bool operator==(const istream_iterator& a, const istream_iterator& b)
    {
        return a.equals(b);
    }

private:
    bool AtEnd() const { return mStream == nullptr || mStream->fail(); }
    void Next() { *mStream >> mValue; }

    istream* mStream = nullptr;
    T mValue{};
};
} // namespace bin
