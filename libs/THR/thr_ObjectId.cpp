/*
 * Wraps a GUID text as an id, fresh by default or popped from a stack as one text.
 */
#include "THR/thr_ObjectId.h"

#include "WIN/win_Guid.h"

namespace thr
{
ObjectId_t::ObjectId_t() : mText(win::CreateGUID()) {}

ObjectId_t::ObjectId_t(Stack_t& stack)
{
    Pop(stack);
}

void ObjectId_t::Push(Stack_t& stack) const
{
    stack << mText;
}

void ObjectId_t::Pop(Stack_t& stack)
{
    stack >> mText;
}
} // namespace thr
