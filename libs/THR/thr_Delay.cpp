/*
 * Converts milliseconds to seconds for Wait, 1500 becoming 1.5, and turns its result 0 into
 * glo::Terminate_t.
 */
#include "THR/thr_Delay.h"

#include "GLO/glo_Assert.h"

namespace thr
{
void Delay(unsigned long milliseconds, const CancelRequested_t& cancel)
{
    const int result =
        cancel.Wait(win::Duration_t::FromSeconds(static_cast<double>(milliseconds) / 1000.0));
    if (result == 0)
        throw glo::Terminate_t(__FILE__, __LINE__);
    glo::Assert(result == 1, __FILE__, __LINE__);
}
} // namespace thr
