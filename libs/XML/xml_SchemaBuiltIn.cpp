#include "XML/xml_SchemaBuiltIn.h"

#include "GLO/glo_String.h"

namespace xml
{
std::string NString(const SchemaBuiltIn_t<stringConverter_t>& value,
                    const win::StringEncoding_t& encoding)
{
    return glo::string(value.Value(), encoding);
}
} // namespace xml
