#include "core/UserData.h"

#include "core/SavedKeys.h"
#include "platform/store/Preferences.h"

namespace {

store::KeyValueStore& Store() {
    return store::Preferences::Protected();
}

std::string KeyFor(std::string_view name) {
    std::string key = UserData::UserName();
    key += '-';
    key += name;
    return key;
}

}  // namespace

std::string UserData::UserName() {
    return Store().GetString(SavedKeys::UserName, "");
}

void UserData::SetUserName(std::string_view userName) {
    Store().SetString(SavedKeys::UserName, userName);
}

void UserData::LoadUser(std::string_view username) {
    SetUserName(username);
}

void UserData::SetString(std::string_view name, std::string_view data) {
    Store().SetString(KeyFor(name), data);
}

std::string UserData::GetString(std::string_view name, std::string_view defaultValue) {
    return Store().GetString(KeyFor(name), defaultValue);
}

void UserData::SetInt(std::string_view name, int32_t data) {
    Store().SetInt(KeyFor(name), data);
}

int32_t UserData::GetInt(std::string_view name, int32_t defaultValue) {
    return Store().GetInt(KeyFor(name), defaultValue);
}

void UserData::SetBool(std::string_view name, bool data) {
    SetInt(name, data ? 1 : 0);
}

bool UserData::GetBool(std::string_view name, bool defaultValue) {
    return GetInt(name, defaultValue ? 1 : 0) == 1;
}
