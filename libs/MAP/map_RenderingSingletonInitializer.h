#pragma once
// The start-up of map drawing: making the object builds every process-wide table, setting
// and filter that views on several threads share, in a fixed order. Each step gets or makes
// a one-time object, so only the first construction builds anything; make one on one thread
// before views start on others. Failures of a step (a settings store that cannot be read)
// pass to the caller.

namespace map
{
class RenderingSingletonInitializer_t
{
public:
    RenderingSingletonInitializer_t();
};
} // namespace map
