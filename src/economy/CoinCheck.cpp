/*
 * Computes, stores and compares a keyed BLAKE2b hash over the user name, the coin key name and the
 * balance. Write and Matches both go through Compute, which gets its key from InstallKey, so
 * whichever runs first on an install creates the key. An empty result from Compute means failure:
 * Write then stores nothing and Matches answers false.
 */
#include "economy/CoinCheck.h"

#include <array>

#include <sodium.h>

#include "core/SavedKeys.h"
#include "core/UserData.h"
#include "platform/engine/Log.h"
#include "platform/store/Preferences.h"

namespace {

constexpr std::size_t kKeyBytes = crypto_generichash_KEYBYTES;
constexpr std::size_t kHashBytes = crypto_generichash_BYTES;

using Key = std::array<unsigned char, kKeyBytes>;

std::string ToHex(const unsigned char* bytes, std::size_t size) {
    // Two digits per byte plus the terminating zero sodium_bin2hex writes: 32 bytes take 65
    // characters, and dropping the zero leaves 64.
    std::string hex(size * 2 + 1, '\0');
    sodium_bin2hex(hex.data(), hex.size(), bytes, size);
    hex.pop_back();
    return hex;
}

// The install's key, made and stored on first use. A stored key that does not read back as a
// key is replaced, which makes every existing check fail: that is a tampered store.
bool InstallKey(Key& key) {
    // Repeated calls are fine: sodium_init returns 1 once the library is already set up, and only
    // a negative result is a failure.
    if (sodium_init() < 0) {
        engine::Log::Error("CoinCheck: crypto library failed to start");
        return false;
    }
    store::KeyValueStore& s = store::Preferences::Protected();
    const std::string stored = s.GetString(SavedKeys::CoinCheckKey, "");
    std::size_t length = 0;
    // The length test matters because sodium_hex2bin also succeeds on a shorter string, which
    // would fill only the front of the key.
    if (!stored.empty() &&
        sodium_hex2bin(key.data(), key.size(), stored.data(), stored.size(), nullptr, &length,
                       nullptr) == 0 &&
        length == key.size()) {
        return true;
    }
    if (!stored.empty()) engine::Log::Error("CoinCheck: stored key unreadable; made a new one");
    randombytes_buf(key.data(), key.size());
    s.SetString(SavedKeys::CoinCheckKey, ToHex(key.data(), key.size()));
    return true;
}

}  // namespace

std::string CoinCheck::Compute(int32_t balance) {
    Key key{};
    if (!InstallKey(key)) return {};
    const std::string message =
        UserData::UserName() + "-" + std::string(SavedKeys::Coin) + "=" + std::to_string(balance);
    std::array<unsigned char, kHashBytes> hash{};
    crypto_generichash(hash.data(), hash.size(),
                       reinterpret_cast<const unsigned char*>(message.data()), message.size(),
                       key.data(), key.size());
    // An ordinary clearing of a local about to go out of scope may be optimised away;
    // sodium_memzero is not.
    sodium_memzero(key.data(), key.size());
    return ToHex(hash.data(), hash.size());
}

void CoinCheck::Write(int32_t balance) {
    const std::string check = Compute(balance);
    if (!check.empty()) UserData::SetString(SavedKeys::CoinCheck, check);
}

bool CoinCheck::Exists() {
    return !UserData::GetString(SavedKeys::CoinCheck, "").empty();
}

bool CoinCheck::Matches(int32_t balance) {
    const std::string stored = UserData::GetString(SavedKeys::CoinCheck, "");
    const std::string expected = Compute(balance);
    // Sizes are compared first because sodium_memcmp reads the same number of bytes from both
    // sides.
    return !expected.empty() && stored.size() == expected.size() &&
           sodium_memcmp(stored.data(), expected.data(), stored.size()) == 0;
}
