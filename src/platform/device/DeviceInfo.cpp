/*
 * Keeps the facts about this install in one process-wide State and finds or makes the id that is
 * stored on disk. LoadUniqueIdentifier returns the id without putting it in State, so
 * UniqueIdentifier shows it only after SetUniqueIdentifier is called with it. The accessors hand
 * out references into State, so a later setter or Reset changes what they show. State has no lock.
 */
#include "platform/device/DeviceInfo.h"

#include <sodium.h>

#include <fstream>
#include <system_error>

#include "platform/engine/Log.h"
#include "platform/store/SaveStatus.h"

#ifndef KOOCHEH_VERSION
#define KOOCHEH_VERSION "1.0.0"
#endif
#ifndef KOOCHEH_APP_ID
#define KOOCHEH_APP_ID "ir.koocheh.game"
#endif

namespace device {

namespace {

constexpr const char* kIdFile = "device-id";
constexpr std::size_t kIdBytes = 16;

struct State {
    std::string id;
    std::string version = KOOCHEH_VERSION;
    bool reachable = false;
};

State& S() {
    static State state;
    return state;
}

bool IsIdText(const std::string& text) {
    // A stored id is 32 lower-case hex digits, two for each of the 16 bytes; a line that fails
    // this is replaced by a new id.
    if (text.size() != kIdBytes * 2) return false;
    for (const char c : text) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

std::string NewId() {
    // sodium_init returns 1 when the library is already set up, so only a negative result counts
    // as failure.
    if (sodium_init() < 0) return {};
    unsigned char bytes[kIdBytes];
    randombytes_buf(bytes, sizeof bytes);
    char hex[kIdBytes * 2 + 1];
    sodium_bin2hex(hex, sizeof hex, bytes, sizeof bytes);
    return hex;
}

}  // namespace

const std::string& DeviceInfo::UniqueIdentifier() {
    return S().id;
}

void DeviceInfo::SetUniqueIdentifier(std::string id) {
    S().id = std::move(id);
}

std::string DeviceInfo::LoadUniqueIdentifier(const std::filesystem::path& folder) {
    if (!folder.empty()) {
        std::ifstream in(folder / kIdFile);
        std::string text;
        if (in && std::getline(in, text) && IsIdText(text)) return text;
    }
    std::string id = NewId();
    if (folder.empty()) {
        engine::Log::Error("Device id: no data folder; this run has an id of its own");
        return id;
    }
    // Written beside and renamed, so a kill never leaves half an id.
    const auto temp = folder / (std::string(kIdFile) + ".new");
    std::error_code ec;
    {
        std::ofstream out(temp, std::ios::trunc);
        out << id << '\n';
        if (!out.flush()) ec = std::make_error_code(std::errc::io_error);
    }
    // The inner scope has closed the file by now, so the rename moves a finished one over the old
    // id.
    if (!ec) std::filesystem::rename(temp, folder / kIdFile, ec);
    if (ec) {
        engine::Log::Error("Device id: cannot keep it in the data folder: " + ec.message());
    } else {
        // A data folder that is not durable by itself (a browser's) is flushed for it.
        store::SaveStatus::ReportCommitted();
    }
    return id;
}

const std::string& DeviceInfo::AppVersion() {
    return S().version;
}

const std::string& DeviceInfo::AppIdentifier() {
    static const std::string identifier = KOOCHEH_APP_ID;
    return identifier;
}

void DeviceInfo::SetAppVersion(std::string version) {
    S().version = std::move(version);
}

bool DeviceInfo::InternetReachable() {
    return S().reachable;
}

void DeviceInfo::SetInternetReachable(bool reachable) {
    S().reachable = reachable;
}

void DeviceInfo::Reset() {
    // Brings the version back to KOOCHEH_VERSION as well as emptying the id.
    S() = State{};
}

}  // namespace device
