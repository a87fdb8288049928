#pragma once
// The kinds of column that a recording's column index holds.

namespace snr
{
enum SonarColumnType_t
{
    DataColumn = 0,    // a ping: a chunk of state 2
    GapColumn = 1,     // a chunk of state 3, replaced or removed while the index is built
    PaddingColumn = 2, // no data: keeps the channels of a recording aligned in time
    IgnoredColumn = 3  // a chunk of any other state; never indexed
};
} // namespace snr
