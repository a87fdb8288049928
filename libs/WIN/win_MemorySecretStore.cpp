/*
 * Keeps secrets in a list guarded by one mutex and overwrites them before they are dropped or
 * replaced. Store, Lookup and Clear build the attribute set of the program's own items and match
 * it exactly, while Search accepts an item that has further attributes too. Find takes no lock
 * itself; its callers hold the mutex while they use the iterator.
 */
#include "WIN/win_MemorySecretStore.h"

#include <algorithm>

namespace win
{
namespace
{
SecretAttributes_t OwnItem(const std::string& service, const std::string& account)
{
    return {{"account", account}, {"service", service}};
}
} // namespace

MemorySecretStore_t::~MemorySecretStore_t()
{
    for (SecretItem_t& item : mItems)
        WipeSecret(item.mSecret);
}

bool MemorySecretStore_t::Store(const std::string& service, const std::string& account,
                                const std::string& secret)
{
    // Add takes the lock. Locking here as well would block for ever, as std::mutex is not
    // recursive.
    Add(OwnItem(service, account), secret);
    return true;
}

std::optional<std::string> MemorySecretStore_t::Lookup(const std::string& service,
                                                       const std::string& account)
{
    const std::lock_guard lock(mMutex);
    const auto item = Find(OwnItem(service, account));
    if (item == mItems.end())
        return std::nullopt;
    return item->mSecret;
}

bool MemorySecretStore_t::Clear(const std::string& service, const std::string& account)
{
    const std::lock_guard lock(mMutex);
    const auto item = Find(OwnItem(service, account));
    if (item == mItems.end())
        return false;
    WipeSecret(item->mSecret);
    mItems.erase(item);
    return true;
}

std::optional<SecretItem_t> MemorySecretStore_t::Search(const SecretAttributes_t& attributes)
{
    const std::lock_guard lock(mMutex);
    // std::includes needs both attribute sequences sorted. An empty request matches the first
    // item.
    for (const SecretItem_t& item : mItems)
        if (std::includes(item.mAttributes.begin(), item.mAttributes.end(), attributes.begin(),
                          attributes.end()))
            return item;
    return std::nullopt;
}

void MemorySecretStore_t::Add(const SecretAttributes_t& attributes, const std::string& secret)
{
    const std::lock_guard lock(mMutex);
    const auto item = Find(attributes);
    if (item == mItems.end())
        mItems.push_back({attributes, secret});
    else
    {
        // Wiped before the assignment, which may free the old buffer and leave its text in memory.
        WipeSecret(item->mSecret);
        item->mSecret = secret;
    }
}

std::list<SecretItem_t>::iterator MemorySecretStore_t::Find(const SecretAttributes_t& attributes)
{
    return std::find_if(mItems.begin(), mItems.end(),
                        [&](const SecretItem_t& item) { return item.mAttributes == attributes; });
}
} // namespace win
