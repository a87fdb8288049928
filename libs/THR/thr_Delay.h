#pragma once
// A delay between exchanges with slow devices.

#include "THR/thr_CancelRequested.h"

namespace thr
{
// Waits through the cancellation test's Wait; throws glo::Terminate_t when it reports a
// cancel.
void Delay(unsigned long milliseconds, const CancelRequested_t& cancel);
} // namespace thr
