// Reads arbitrary bytes as an embedded image (count, then the bytes) and as an image of the
// bytes' own length. The bytes are held by a stream that knows their size: a stream over
// memory of no known size would trust any count.
#include "fuzz_Target.h"

#include "GDI/gdi_CoreGraphicsImage.h"
#include "GDI/gdi_Exception.h"

#include "BIN/bin_stringstream.h"

#include <cstdint>
#include <vector>

KELVANE_FUZZ_TARGET(ImageStream, data, size)
{
    const std::vector<unsigned char> bytes(data, data + size);
    try
    {
        bin::stringstream stream(bytes);
        const gdi::CoreGraphicsImage_t image(stream);
    }
    catch (const gdi::BadImageStream_t&)
    {
    }
    catch (const gdi::InvalidImage_t&)
    {
    }
    try
    {
        bin::stringstream stream(bytes);
        gdi::ImageFromStream(stream, static_cast<std::uint32_t>(size));
    }
    catch (const gdi::BadImageStream_t&)
    {
    }
    catch (const gdi::InvalidImage_t&)
    {
    }
    return 0;
}
