#pragma once
// The phases of the HTTP client's progress (thr::PhasedProgress_t<net::Phase_t>).
namespace net
{
enum Phase_t
{
    // A progress starts here, with no total known.
    ePhaseStart = 0,
    ePhaseUnused = 1,
    // Receiving a body; the total is its length in bytes.
    ePhaseReceiving = 2,
    // The answer's stream ended or failed; total 0.
    ePhaseEnded = 3
};
} // namespace net
