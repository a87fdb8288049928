#include "NET/net_Download.h"

#include "THR/thr_Stack.h"

#include <algorithm>

namespace net
{
Download_t::Download_t(std::uint32_t expectedSize, const std::wstring& url,
                       const glo::Optional_t<std::wstring>& localPath,
                       const glo::Optional_t<std::wstring>& md5, std::uint32_t attempts,
                       const glo::Optional_t<std::wstring>& user,
                       const glo::Optional_t<std::wstring>& password,
                       const glo::Optional_t<std::wstring>& entityTagSent,
                       const glo::Optional_t<unsigned int>& connectionTimeout,
                       const glo::Optional_t<unsigned int>& sendReceiveTimeout)
    : mExpectedSize(expectedSize), mUrl(url), mLocalPath(localPath), mMd5(md5), mAttempts(attempts),
      mUser(user), mPassword(password), mEntityTagSent(entityTagSent),
      mConnectionTimeout(connectionTimeout), mSendReceiveTimeout(sendReceiveTimeout)
{
}

Download_t::Download_t(const std::wstring& url, const std::wstring& localPath,
                       const MultipartFormPost_t& form, std::uint32_t attempts,
                       const glo::Optional_t<std::wstring>& user,
                       const glo::Optional_t<std::wstring>& password,
                       const glo::Optional_t<unsigned int>& connectionTimeout,
                       const glo::Optional_t<unsigned int>& sendReceiveTimeout)
    : mUrl(url), mLocalPath(localPath), mAttempts(attempts), mForm(form), mUser(user),
      mPassword(password), mConnectionTimeout(connectionTimeout),
      mSendReceiveTimeout(sendReceiveTimeout)
{
}

bool Download_t::Equals(const Download_t& other) const
{
    return mUrl == other.mUrl && mLocalPath.IsKnown() == other.mLocalPath.IsKnown() &&
           (!mLocalPath.IsKnown() || mLocalPath.Value() == other.mLocalPath.Value());
}

bool Download_t::LessThan(const Download_t& other) const
{
    if (mUrl != other.mUrl)
        return mUrl < other.mUrl;
    if (mLocalPath.IsKnown() != other.mLocalPath.IsKnown())
        return !mLocalPath.IsKnown();
    return mLocalPath.IsKnown() && mLocalPath.Value() < other.mLocalPath.Value();
}

void Download_t::Push(thr::Stack_t& stack) const
{
    stack << mExpectedSize << mUrl << mLocalPath << mMd5 << mAttempts;
    if (mForm.IsKnown())
        stack << mForm.Value().mFields;
    stack << static_cast<std::uint8_t>(mForm.IsKnown() ? 1 : 0);
    stack << mUser << mPassword << mEntityTagSent << mEntityTagReceived << mStatus << mError
          << mConnectionTimeout << mSendReceiveTimeout << mMaxBytes;
}

void Download_t::Pop(thr::Stack_t& stack)
{
    stack >> mMaxBytes >> mSendReceiveTimeout >> mConnectionTimeout >> mError >> mStatus >>
        mEntityTagReceived >> mEntityTagSent >> mPassword >> mUser;
    std::uint8_t hasForm = 0;
    stack >> hasForm;
    if (hasForm == 1)
    {
        MultipartFormPost_t form;
        stack >> form.mFields;
        mForm.Value(form);
    }
    else
    {
        mForm.MakeUnknown();
    }
    stack >> mAttempts >> mMd5 >> mLocalPath >> mUrl >> mExpectedSize;
}

void RemoveDownloadsFromDownloadList(const std::vector<Download_t>& remove,
                                     std::vector<Download_t>& list)
{
    std::erase_if(list,
                  [&](const Download_t& download)
                  {
                      return std::any_of(remove.begin(), remove.end(),
                                         [&](const Download_t& gone)
                                         { return gone.Equals(download); });
                  });
}
} // namespace net

namespace thr
{
Stack_t& operator<<(Stack_t& stack, const net::Download_t& download)
{
    download.Push(stack);
    return stack;
}

Stack_t& operator>>(Stack_t& stack, net::Download_t& download)
{
    download.Pop(stack);
    return stack;
}
} // namespace thr
