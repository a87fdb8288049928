#include "OCS/ocs_DebugText.h"

#include "OCS/transaction.pb.h"

#include <google/protobuf/text_format.h>

namespace ocs
{
namespace
{
class MaskedValue_t : public google::protobuf::TextFormat::FastFieldValuePrinter
{
public:
    void PrintString(const std::string&,
                     google::protobuf::TextFormat::BaseTextGenerator* generator) const override
    {
        generator->PrintLiteral(gcMaskedValue);
    }
    void PrintBytes(const std::string& value,
                    google::protobuf::TextFormat::BaseTextGenerator* generator) const override
    {
        PrintString(value, generator);
    }
};

const google::protobuf::FieldDescriptor* const* SecretFields()
{
    static const google::protobuf::FieldDescriptor* const fields[] = {
        VIZ::Proto::TransactionRequest::descriptor()->FindFieldByName("transaction_key"),
        VIZ::Proto::Auth::AuthorizeResponse::descriptor()->FindFieldByName("txn_key"),
        VIZ::Proto::AdventureAuthentication::RequestCredentialsResponse::descriptor()
            ->FindFieldByName("username"),
        VIZ::Proto::AdventureAuthentication::RequestCredentialsResponse::descriptor()
            ->FindFieldByName("password"),
        nullptr};
    return fields;
}
} // namespace

std::string DebugText(const google::protobuf::Message& message)
{
    google::protobuf::TextFormat::Printer printer;
    for (const google::protobuf::FieldDescriptor* const* field = SecretFields(); *field != nullptr;
         ++field)
        printer.RegisterFieldValuePrinter(*field, new MaskedValue_t);
    std::string text;
    printer.PrintToString(message, &text);
    return text;
}
} // namespace ocs
