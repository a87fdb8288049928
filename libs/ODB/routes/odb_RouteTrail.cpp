/*
 * Streams a route's trail to a document and passes it over a thread stack. A document gives the
 * fields back in the order written, whereas the stack gives back the last one pushed first. A new
 * field therefore goes at the same place in Read and Write, but at mirrored places in the two
 * stack operators.
 */
#include "ODB/routes/odb_RouteTrail.h"

#include "GLO/glo_Assert.h"
#include "ODB/core/odb_Stream.h"
#include "ODB/core/odb_String.h"

namespace odb
{
namespace
{
constexpr std::uint16_t gcTrailDataVersion = 152;
} // namespace

void RouteTrail_t::Read(doc::Input_t& in)
{
    String_t name;
    name.Read(in);
    RouteTrail_t read;
    in.Stream() >> read.mId >> read.mProductId;
    if (in.Stream().fail())
        return;
    read.mName = name.Str();
    *this = read;
}

void RouteTrail_t::Write(doc::Output_t& out) const
{
    // Only writing checks the version; Read's caller must already know that the record holds a
    // trail.
    glo::Assert(DataVersion(out) >= gcTrailDataVersion, __FILE__, __LINE__);
    String_t(mName).Write(out);
    out.Stream() << mId << mProductId;
}

thr::Stack_t& operator<<(thr::Stack_t& stack, const RouteTrail_t& trail)
{
    return stack << trail.Name() << trail.Id() << trail.ProductId();
}

thr::Stack_t& operator>>(thr::Stack_t& stack, RouteTrail_t& trail)
{
    unsigned productId = 0;
    unsigned id = 0;
    std::wstring name;
    stack >> productId >> id >> name;
    trail = RouteTrail_t(name, id, productId);
    return stack;
}
} // namespace odb
