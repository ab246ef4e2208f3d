#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/store/KeyValueStore.h"

// The player's saved progress and wallet, in the protected preferences store. Every value is
// kept under "<profile name>-<name>"; the profile name is itself stored under "UD-UserName".
// Nothing is cached: each access reads the profile name and then reads or writes the value,
// so a change of profile or of the installed store takes effect at once. Every write says
// whether it was kept.
class UserData {
public:
    UserData() = delete;

    // Values of the profile that belong together, kept as one transaction: after a crash or a
    // kill the store holds all of them or none.
    class Batch {
    public:
        Batch& SetString(std::string_view name, std::string_view data);
        Batch& SetInt(std::string_view name, int32_t data);
        Batch& SetBool(std::string_view name, bool data);
        // True when all were kept; on false none was.
        bool Commit();

    private:
        std::string prefix_ = UserName() + "-";
        store::WriteBatch batch_;
    };

    // The physical key of `name` for the current profile: "<profile name>-<name>".
    static std::string KeyFor(std::string_view name);
    static std::string UserName();
    static bool SetUserName(std::string_view userName);
    static bool LoadUser(std::string_view username);

    static bool SetString(std::string_view name, std::string_view data);
    static std::string GetString(std::string_view name, std::string_view defaultValue);
    static bool SetInt(std::string_view name, int32_t data);
    static int32_t GetInt(std::string_view name, int32_t defaultValue);
    // Stored as 1 or 0; any stored value other than 1 reads as false.
    static bool SetBool(std::string_view name, bool data);
    static bool GetBool(std::string_view name, bool defaultValue);
    // The value is there but cannot be read (damaged or edited bytes); it reads as the default.
    static bool IsUnreadable(std::string_view name);
};
