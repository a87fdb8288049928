#include "THR/thr_ObjectId.h"

#include <uuid/uuid.h>

namespace thr
{
ObjectId_t::ObjectId_t()
{
    uuid_t uuid;
    uuid_generate(uuid);
    char text[37];
    uuid_unparse_upper(uuid, text);
    mText = text;
}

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
