#pragma once
// The receiving side of one object's calls: pops the operation number and dispatches. Each
// interface family derives one, whose Call pops the arguments and calls the object.

#include "THR/thr_ObjectId.h"

#include <cstdint>
#include <string>

namespace thr
{
class Object_t;

class LocalReference_t
{
public:
    explicit LocalReference_t(const Object_t& object) : mObject(object) {}
    virtual ~LocalReference_t() = default;
    LocalReference_t(const LocalReference_t&) = delete;
    LocalReference_t& operator=(const LocalReference_t&) = delete;

    virtual const ObjectId_t& ObjectId() const;
    // The interface's own operations (4 and up); pops the arguments, requires the stack to be
    // empty then, pushes a query's result. An unknown number throws Exception_t.
    virtual void Call(const Function_t& function, Stack_t& stack) = 0;
    // The reference class's full name.
    virtual std::string Name() const = 0;

    // 0 requests cancel, 1 releases, 2 retains, others go to Call. On the main thread the
    // call is noted in the black box. A std::exception leaves as a glo::Exception_t.
    void CallAsync(Stack_t& stack);
    // Call, then the number pushed again for the caller to check.
    void CallSync(Stack_t& stack);

protected:
    // Throws Exception_t, naming the reference's source, when arguments are left over.
    static void RequireEmpty(const Stack_t& stack, const char* file, std::uint16_t line);

private:
    void Dispatch(Function_t function, Stack_t& stack, bool noteFailure);

    const Object_t& mObject;
};
} // namespace thr
