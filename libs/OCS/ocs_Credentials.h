#pragma once
// The account records of the connected services. They hold the account's password and its
// service tokens: never write them, or any of their fields, to a log.
#include <string>

namespace ocs
{
// The signed-in account: copied whole wherever it goes.
struct Credentials_t
{
    // The account name, upper case.
    std::wstring mUserName;
    // As the user typed it.
    std::wstring mPassword;
    // The service tokens that authorize requests.
    std::wstring mTokenUserName;
    std::wstring mTokenPassword;
    // The user's public name.
    std::wstring mDisplayName;
    // Two further strings of the record that nothing fills.
    std::wstring mSpare1;
    std::wstring mSpare2;
};

// The token pair that authorizes the signed-in account's requests.
struct TokenCredentials_t
{
    std::wstring mTokenUserName;
    std::wstring mTokenPassword;
};

// The user name and password as typed in the login window.
struct LoginCredentials_t
{
    std::wstring mUserName;
    std::wstring mPassword;
};
} // namespace ocs
