#pragma once
// The named road (trail) a route follows: its name, id and product id.
//
// Record form from data version 1.52: the name as a stored text, the id and the product id
// (uint32 each).

#include "DOC/doc_Input.h"
#include "DOC/doc_Output.h"
#include "THR/thr_Stack.h"

#include <cstdint>
#include <string>

namespace odb
{
class RouteTrail_t
{
public:
    RouteTrail_t() = default;
    RouteTrail_t(const std::wstring& name, const unsigned& id, const unsigned& productId)
        : mName(name), mId(id), mProductId(productId)
    {
    }

    const std::wstring& Name() const { return mName; }
    std::uint32_t Id() const { return mId; }
    std::uint32_t ProductId() const { return mProductId; }

    // All three equal; the name case-sensitively.
    bool equals(const RouteTrail_t& other) const
    {
        return mName == other.mName && mId == other.mId && mProductId == other.mProductId;
    }

    // Reading assigns only when the stream has not failed. Writing below data version 1.52
    // is an assertion.
    void Read(doc::Input_t& in);
    void Write(doc::Output_t& out) const;

private:
    std::wstring mName;
    std::uint32_t mId = 0;
    std::uint32_t mProductId = 0;
};

// The name, the id, then the product id; popped in the reverse order.
thr::Stack_t& operator<<(thr::Stack_t& stack, const RouteTrail_t& trail);
thr::Stack_t& operator>>(thr::Stack_t& stack, RouteTrail_t& trail);
} // namespace odb
