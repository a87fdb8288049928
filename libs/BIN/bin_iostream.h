#pragma once
// A stream that reads and writes, with one shared state word.

#include "BIN/bin_istream.h"
#include "BIN/bin_ostream.h"

namespace bin
{
class iostream : public istream, public ostream
{
public:
    ~iostream() override = default;

protected:
    iostream() = default;
};
} // namespace bin
