#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The player's saved progress and wallet, in the protected preferences store. Every value is
// kept under "<profile name>-<name>"; the profile name is itself stored under "UD-UserName".
// Nothing is cached: each access reads the profile name and then reads or writes the value,
// so a change of profile or of the installed store takes effect at once.
class UserData {
public:
    UserData() = delete;

    static std::string UserName();
    static void SetUserName(std::string_view userName);
    static void LoadUser(std::string_view username);

    static void SetString(std::string_view name, std::string_view data);
    static std::string GetString(std::string_view name, std::string_view defaultValue);
    static void SetInt(std::string_view name, int32_t data);
    static int32_t GetInt(std::string_view name, int32_t defaultValue);
    // Stored as 1 or 0; any stored value other than 1 reads as false.
    static void SetBool(std::string_view name, bool data);
    static bool GetBool(std::string_view name, bool defaultValue);
};
