#pragma once
// The web addresses and linked file paths of a waypoint, route or track, in the order they
// were added; duplicates are kept.
//
// Stream form by data version: nothing below 1.06; from 1.06 to 1.08 the first link alone
// (an empty text for no link); from 1.09 on a 32-bit count and every link.

#include "DOC/doc_Input.h"
#include "DOC/doc_Output.h"

#include <string>
#include <vector>

namespace odb
{
class Links_t
{
public:
    Links_t() = default;
    explicit Links_t(const std::vector<std::wstring>& links) : mLinks(links) {}

    const std::vector<std::wstring>& Vector() const { return mLinks; }
    std::vector<std::wstring>& Vector() { return mLinks; }

    bool operator==(const Links_t&) const = default;

    // Builds the list aside; a failure part way leaves this list unchanged. A count beyond
    // the bytes left fails the stream before anything is reserved.
    void Read(doc::Input_t& in);
    void Write(doc::Output_t& out) const;

private:
    std::vector<std::wstring> mLinks;
};
} // namespace odb
