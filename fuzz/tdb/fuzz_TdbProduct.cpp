// Reads arbitrary bytes as a map product's records: the first byte picks the reader (its value
// modulo 3: a product file, the product half or the family half of a card product record)
// and, with bit 7, keeps the map tiles' file details. Nothing may crash, hang or reserve
// more than the bytes hold; only exceptions of the catalogue and the foundation may leave.
#include "fuzz_Target.h"

#include "TDB/tdb_Exception.h"
#include "TDB/tdb_Family.h"
#include "TDB/tdb_Product.h"

#include "BIN/bin_stringstream.h"

#include <cstddef>
#include <cstdint>
#include <vector>

KELVANE_FUZZ_TARGET(TdbProduct, data, size)
{
    if (size == 0)
        return 0;
    tdb::AllowMapInstallation((data[0] & 0x80) != 0);
    bin::stringstream in(std::vector<unsigned char>(data + 1, data + size));
    try
    {
        switch (data[0] % 3)
        {
        case 0:
        {
            tdb::Product_t product(L"Fuzz", L"/maps/p/", L"/maps/b/", L"", {}, {}, {}, false, 0,
                                   tdb::eBundle, {}, false);
            product.Read(in);
            break;
        }
        case 1:
        {
            tdb::Product_t product(0);
            product.ReadCardProduct(in, L"/maps/b/");
            break;
        }
        default:
        {
            tdb::Family_t family;
            family.ReadCardProduct(in);
        }
        }
    }
    catch (const tdb::Exception_t&)
    {
    }
    catch (const glo::Exception_t&)
    {
    }
    return 0;
}
