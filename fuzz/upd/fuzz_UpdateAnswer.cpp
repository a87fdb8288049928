// Reads arbitrary bytes as a PC and as a unit update answer, validated against the schemas
// of both protocols, and turns each Response into the update client's records, which are
// written back. The same bytes are also bound without validation, so that the readers and
// the records see documents the schemas would refuse: every failure must surface as the XML
// runtime's exception, glo::OutOfRange_t or upd::InvalidResponse_t.
#include "fuzz_Target.h"

#include "UPD/upd_Exception.h"
#include "UPD/upd_UnitFirmwareUpdate.h"
#include "UPD/upd_Update.h"

#include "XML/xml_Document.h"
#include "XML/xml_Exception.h"
#include "XML/xml_IStream.h"
#include "XML/xml_OutputStream.h"
#include "XML/xml_Reader.h"

#include <xercesc/dom/DOMElement.hpp>

#include <cstdint>
#include <cstdlib>
#include <string>

namespace
{
const xml::Namespaces_t& Tables()
{
    static const xml::Namespaces_t tables = []
    {
        xml::Namespaces_t both = updpc2::Namespaces(win::ResourceId_t(L"PcSoftwareUpdatev2.xsd"));
        both.merge(updunit3::Namespaces(win::ResourceId_t(L"UnitSoftwareUpdatev3.xsd")));
        return both;
    }();
    return tables;
}

template <class Record> void Write(const Record& record)
{
    xml::OStringStream_t text;
    record.Write(text);
}

void Use(const xml::WildcardPtr_t& root)
{
    if (const auto* pc = dynamic_cast<const updpc2::Responses_t*>(root.Get()))
        for (const updpc2::Response_t& response : pc->Response)
            Write(upd::Update_t(response, response.RequestedPartNumber.Value()));
    if (const auto* unit = dynamic_cast<const updunit3::Responses_t*>(root.Get()))
        for (const updunit3::Response_t& response : unit->Response)
        {
            upd::UnitFirmwareUpdate_t update(
                response, {upd::UnitProduct_t(L"alias", L"unit",
                                              response.RequestedPartNumber.Value(), L"Card")});
            update.MakeRegionPathsRelative(L"/fw/");
            Write(update);
        }
}

template <class Read> void Guarded(Read read)
{
    try
    {
        read();
    }
    catch (const xml::Exception_t&)
    {
    }
    catch (const glo::OutOfRange_t&)
    {
    }
    catch (const upd::InvalidResponse_t&)
    {
    }
}
} // namespace

KELVANE_FUZZ_TARGET(UpdateAnswer, data, size)
{
    setenv("KELVANE_RESOURCES", KELVANE_RESOURCES_DIR, 0);
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    Guarded(
        [&]
        {
            xml::IStringStream_t stream(bytes, Tables());
            xml::Document_t document;
            document.Read(stream);
            Use(document.Root());
        });
    Guarded(
        [&]
        {
            xml::IStringStream_t stream(bytes, Tables());
            xml::Reader_t reader(stream.InputSource(), xml::Namespaces_t());
            Use(stream.Wildcard(reader.Node().Get()));
        });
    return 0;
}
