#include "OCS/ocs_CredentialsStorer.h"

#include "GLO/glo_Case.h"
#include "GLO/glo_String.h"
#include "WIN/linux/secret/win_Keychain.h"
#include "WIN/win_DebugServer.h"
#include "WIN/win_Encoding.h"
#include "WIN/win_SecretStore.h"
#include "WIN/win_UserDefaults.h"

#include <optional>

namespace ocs
{
namespace
{
constexpr wchar_t gcUserNameKey[] = L"MyOrveltUserName";
constexpr wchar_t gcDisplayNameKey[] = L"MyOrveltDisplayName";
constexpr wchar_t gcTidewickUserNameKey[] = L"TidewickUserName";
constexpr char gcService[] = "MyOrvelt";
constexpr char gcTidewickService[] = "Tidewick";

// The account of the keychain item: the full upper case of the user name, UTF-8.
std::string KeychainAccount(const std::wstring& userName)
{
    return glo::Utf8(glo::toupperstr(userName, win::gcEncodingUtf8));
}

// Each field as "<length>:<characters>", the length in characters. The UTF-8 form of a text
// ends at its first NUL, so a field is counted up to there.
std::wstring PackSecrets(const Credentials_t& credentials)
{
    std::wstring packed;
    for (const std::wstring* field :
         {&credentials.mPassword, &credentials.mTokenUserName, &credentials.mTokenPassword})
    {
        const std::wstring::size_type length = field->find(L'\0');
        const std::wstring text = field->substr(0, length);
        packed += std::to_wstring(text.size()) + L':' + text;
    }
    return packed;
}

// The three fields of a packed text, exactly: false for anything else.
bool UnpackSecrets(const std::wstring& packed, Credentials_t& credentials)
{
    std::wstring fields[3];
    std::size_t at = 0;
    for (std::wstring& field : fields)
    {
        std::size_t length = 0;
        const std::size_t digits = at;
        // A length beyond what is left is refused before it can overflow.
        while (at < packed.size() && packed[at] >= L'0' && packed[at] <= L'9' &&
               length <= packed.size())
            length = length * 10 + static_cast<std::size_t>(packed[at++] - L'0');
        if (at == digits || at >= packed.size() || packed[at] != L':' ||
            length > packed.size() - at - 1)
            return false;
        field = packed.substr(at + 1, length);
        at += 1 + length;
    }
    if (at != packed.size())
        return false;
    credentials.mPassword = fields[0];
    credentials.mTokenUserName = fields[1];
    credentials.mTokenPassword = fields[2];
    for (std::wstring& field : fields)
        win::WipeSecret(field);
    return true;
}

// A store the keychain refused (locked, access refused): the user defaults then name no
// account of the service, neither this one, which has no secret, nor the one remembered
// before, which is no longer the one signed in.
void RefusedByKeychain(const wchar_t* service, const std::wstring& userName,
                       const wchar_t* userNameKey)
{
    win::Log(L"The keychain refused to keep the " + std::wstring(service) + L" account " +
             userName + L"; it is not remembered.");
    win::RemoveUserDefault(userNameKey);
}

// The keychain item's text, the data wiped; unknown when there is none. Data that is not
// UTF-8 gives an empty text and clears the flag.
std::optional<std::wstring> KeychainText(const char* service, const std::string& account,
                                         bool& utf8)
{
    std::optional<std::string> data = win::SecretStore().Lookup(service, account);
    if (!data)
        return std::nullopt;
    std::wstring text = glo::FromUtf8(*data);
    utf8 = !text.empty() || data->empty();
    win::WipeSecret(*data);
    return text;
}
} // namespace

glo::Optional_t<Credentials_t> CredentialsStorer_t::RetrieveStoredCredentials()
{
    const std::optional<std::wstring> userName = win::UserDefaultString(gcUserNameKey);
    const std::optional<std::wstring> displayName = win::UserDefaultString(gcDisplayNameKey);
    if (!userName || !displayName)
        return glo::Optional_t<Credentials_t>();
    Credentials_t credentials;
    credentials.mUserName = glo::toupperstr(*userName, win::gcEncodingUtf8);
    credentials.mDisplayName = *displayName;

    bool utf8 = true;
    std::optional<std::wstring> packed =
        KeychainText(gcService, glo::Utf8(credentials.mUserName), utf8);
    if (!packed)
        return glo::Optional_t<Credentials_t>();
    const bool unpacked = utf8 && UnpackSecrets(*packed, credentials);
    win::WipeSecret(*packed);
    if (!unpacked)
    {
        if (win::DebugServer().Enabled())
            win::DebugServer().PrintStr(
                (L"Failed to parse myOrvelt password for user: " + credentials.mUserName + L"\n")
                    .c_str());
        return glo::Optional_t<Credentials_t>();
    }
    return credentials;
}

glo::Optional_t<Credentials_t> CredentialsStorer_t::RetrieveStoredTidewickCredentials()
{
    const std::optional<std::wstring> userName = win::UserDefaultString(gcTidewickUserNameKey);
    if (!userName)
        return glo::Optional_t<Credentials_t>();
    bool utf8 = true;
    std::optional<std::wstring> password =
        KeychainText(gcTidewickService, glo::Utf8(*userName), utf8);
    if (!password)
        return glo::Optional_t<Credentials_t>();
    Credentials_t credentials;
    credentials.mUserName = *userName;
    credentials.mPassword = *password;
    win::WipeSecret(*password);
    return credentials;
}

void CredentialsStorer_t::ClearStoredCredentials()
{
    const std::optional<std::wstring> userName = win::UserDefaultString(gcUserNameKey);
    if (!userName)
        return;
    win::SecretStore().Clear(gcService, KeychainAccount(*userName));
    win::RemoveUserDefault(gcUserNameKey);
}

void CredentialsStorer_t::ClearStoredTidewickCredentials()
{
    const std::optional<std::wstring> userName = win::UserDefaultString(gcTidewickUserNameKey);
    if (!userName)
        return;
    win::SecretStore().Clear(gcTidewickService, glo::Utf8(*userName));
    win::RemoveUserDefault(gcTidewickUserNameKey);
}

void CredentialsStorer_t::StoreCredentials(const Credentials_t& credentials)
{
    std::wstring packed = PackSecrets(credentials);
    std::string data = glo::Utf8(packed);
    win::WipeSecret(packed);
    const bool stored =
        win::SecretStore().Store(gcService, KeychainAccount(credentials.mUserName), data);
    win::WipeSecret(data);
    if (!stored)
    {
        RefusedByKeychain(L"myOrvelt", credentials.mUserName, gcUserNameKey);
        return;
    }
    win::SetUserDefaultString(gcUserNameKey, credentials.mUserName);
    win::SetUserDefaultString(gcDisplayNameKey, credentials.mDisplayName);
}

void CredentialsStorer_t::StoreTidewickCredentials(const Credentials_t& credentials)
{
    std::string data = glo::Utf8(credentials.mPassword);
    const bool stored =
        win::SecretStore().Store(gcTidewickService, glo::Utf8(credentials.mUserName), data);
    win::WipeSecret(data);
    if (!stored)
    {
        RefusedByKeychain(L"Tidewick", credentials.mUserName, gcTidewickUserNameKey);
        return;
    }
    win::SetUserDefaultString(gcTidewickUserNameKey, credentials.mUserName);
}

glo::AutoPtr<CredentialsStorerIntf_t> CreateCredentialsStorer()
{
    return glo::AutoPtr<CredentialsStorerIntf_t>(new CredentialsStorer_t);
}
} // namespace ocs
