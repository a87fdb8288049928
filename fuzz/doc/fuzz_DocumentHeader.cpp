// Reads a document header and the framed records after it from arbitrary bytes: nothing
// may crash, hang or allocate more than the input holds.
#include "fuzz_Target.h"

#include "BIN/bin_record.h"
#include "DOC/doc_Exception.h"
#include "DOC/doc_Input.h"

#include <cstdint>
#include <vector>

KELVANE_FUZZ_TARGET(DocumentHeader, data, size)
{
    bin::stringstream file(std::vector<unsigned char>(data, data + size));
    try
    {
        doc::Input_t input(file);
    }
    catch (const doc::InvalidRecordTypeException_t&)
    {
    }
    file.clear();
    while (!file.fail())
    {
        bin::record_t record(0);
        file >> record;
        record.encodingg(win::gcEncodingUtf8);
        std::uint32_t number = 0;
        std::wstring text;
        double real = 0;
        record >> number >> text >> real;
        bin::oldrecord_t old(0);
        record >> old;
    }
    return 0;
}
