#pragma once
// The text form of a protocol message for the debug log, with the values of the secret fields
// masked: the transaction key of a request, the key an authorize answer brings and the token
// pair of a credentials answer.
#include <string>

namespace google::protobuf
{
class Message;
}

namespace ocs
{
// Written in place of a secret value.
inline constexpr char gcMaskedValue[] = "\"(masked)\"";

std::string DebugText(const google::protobuf::Message& message);
} // namespace ocs
