#pragma once

#include <sodium.h>

#include <array>
#include <filesystem>
#include <optional>

namespace store::detail {

using SecretKey = std::array<unsigned char, crypto_aead_xchacha20poly1305_ietf_KEYBYTES>;

// The per-install key in `path`: read when the file is whole, made when it is missing. A file
// of the wrong size is moved aside (values sealed under it stay recoverable by hand) and a
// fresh key made. Empty, with an error line, when no key can be had.
std::optional<SecretKey> LoadOrCreateKey(const std::filesystem::path& path);

}  // namespace store::detail
