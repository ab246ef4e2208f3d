#pragma once

#include <filesystem>
#include <string>

namespace device {

// What the platform tells about the device and the installed game.
class DeviceInfo {
public:
    // The device's unique identifier: made once per data folder and kept there, so the same
    // install logs in as the same player on every run. Empty until LoadUniqueIdentifier (or a
    // test) sets it.
    static const std::string& UniqueIdentifier();
    static void SetUniqueIdentifier(std::string id);
    // Reads "device-id" in `folder`, or makes a new random one and writes it there. With no
    // folder, or when the file cannot be written, the id lasts this run only (an error line).
    static std::string LoadUniqueIdentifier(const std::filesystem::path& folder);

    // The installed game's version ("1.4.2") and package identifier.
    static const std::string& AppVersion();
    static const std::string& AppIdentifier();
    // Tests play other installed versions.
    static void SetAppVersion(std::string version);

    // Whether the network can be tried at all: a run with no backend address has none.
    static bool InternetReachable();
    static void SetInternetReachable(bool reachable);

    static void Reset();
};

}  // namespace device
