#pragma once
// MD5 digests of files, streams and texts, as 32 lower-case hexadecimal digits.

#include <istream>
#include <string>

namespace thr
{
class CancelRequested_t;
}

namespace win
{
// Told the size of each block of a file digest as it is read; does nothing by
// default.
class BytesProcessedIntf_t
{
public:
    virtual ~BytesProcessedIntf_t() = default;
    virtual void BytesProcessed(unsigned long long bytes);
};

std::wstring CreateMD5Sum(const std::wstring& path);
// Reports 0 first, then each block; throws glo::Terminate_t after the block in
// hand when `cancel` requests a stop. The file layer's failures pass on.
std::wstring CreateMD5Sum(const std::wstring& path, BytesProcessedIntf_t& progress,
                          const thr::CancelRequested_t& cancel);
// The bytes read from the stream until it yields no more.
std::wstring CreateMD5Sum(std::istream& stream);
// The digest of the text's UTF-8 form with its ASCII letters rotated by 13
// places; upper-case letters come out lower-case.
std::string Rotate13AndCreateMD5Sum(const std::wstring& text);
} // namespace win
