// Parses arbitrary bytes with the test track schema of the resources and without a schema;
// a rejected document must surface as the runtime's exception, nothing else.
#include "fuzz_Target.h"

#include "XML/xml_Exception.h"
#include "XML/xml_IStream.h"
#include "XML/xml_Reader.h"

#include <cstdint>
#include <cstdlib>
#include <string>

KELVANE_FUZZ_TARGET(XmlReader, data, size)
{
    setenv("KELVANE_RESOURCES", KELVANE_RESOURCES_DIR, 0);
    static const xml::Namespaces_t namespaces = []
    {
        xml::Namespaces_t table;
        table[u"http://orvelt.example/xml/test/track"].schema = win::ResourceId_t(L"TestTrack.xsd");
        return table;
    }();
    static const xml::Namespaces_t none;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    // With the schema, and only checked to be well formed.
    for (const xml::Namespaces_t* table : {&namespaces, &none})
    {
        try
        {
            xml::IStringStream_t stream(bytes, *table);
            xml::Reader_t reader(stream.InputSource(), *table);
            reader.Encoding();
        }
        catch (const xml::Exception_t&)
        {
        }
    }
    return 0;
}
