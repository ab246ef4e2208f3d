/*
 * Turns short value names into keys of the current profile and passes reads and writes to the
 * protected store. Single accesses build their key anew through KeyFor, while a Batch gathers
 * writes under one prefix and hands them over in Commit. Booleans travel through the int methods.
 */
#include "core/UserData.h"

#include "core/SavedKeys.h"
#include "platform/store/Preferences.h"

namespace {

store::KeyValueStore& Store() {
    return store::Preferences::Protected();
}

}  // namespace

std::string UserData::KeyFor(std::string_view name) {
    std::string key = UserName();
    key += '-';
    key += name;
    return key;
}

UserData::Batch& UserData::Batch::SetString(std::string_view name, std::string_view data) {
    // The prefix was fixed when the batch was created, so a profile change before Commit does not
    // redirect these writes.
    batch_.SetString(prefix_ + std::string(name), data);
    return *this;
}

UserData::Batch& UserData::Batch::SetInt(std::string_view name, int32_t data) {
    batch_.SetInt(prefix_ + std::string(name), data);
    return *this;
}

UserData::Batch& UserData::Batch::SetBool(std::string_view name, bool data) {
    return SetInt(name, data ? 1 : 0);
}

bool UserData::Batch::Commit() {
    return Store().Write(batch_);
}

std::string UserData::UserName() {
    return Store().GetString(SavedKeys::UserName, "");
}

bool UserData::SetUserName(std::string_view userName) {
    // Written under its own key, not through KeyFor, which needs this name to build a key.
    return Store().SetString(SavedKeys::UserName, userName);
}

bool UserData::LoadUser(std::string_view username) {
    // No values are moved or loaded; later calls simply use other keys.
    return SetUserName(username);
}

bool UserData::SetString(std::string_view name, std::string_view data) {
    return Store().SetString(KeyFor(name), data);
}

std::string UserData::GetString(std::string_view name, std::string_view defaultValue) {
    return Store().GetString(KeyFor(name), defaultValue);
}

bool UserData::SetInt(std::string_view name, int32_t data) {
    return Store().SetInt(KeyFor(name), data);
}

int32_t UserData::GetInt(std::string_view name, int32_t defaultValue) {
    return Store().GetInt(KeyFor(name), defaultValue);
}

bool UserData::SetBool(std::string_view name, bool data) {
    return SetInt(name, data ? 1 : 0);
}

bool UserData::GetBool(std::string_view name, bool defaultValue) {
    return GetInt(name, defaultValue ? 1 : 0) == 1;
}

bool UserData::IsUnreadable(std::string_view name) {
    return Store().IsUnreadable(KeyFor(name));
}
