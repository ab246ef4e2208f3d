#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "platform/engine/Log.h"

namespace fuzz {

// A private copy of content/ in the temp folder, removed at exit, where a target writes its
// input as the file a reader expects, so that the input goes through the same file path as in
// the game (and may name itself or other assets).
class ScratchContent {
public:
    static const std::filesystem::path& Root() {
        static ScratchContent content;
        return content.root_;
    }

    // Writes `input` at `assetPath` under the copy.
    static void Put(const std::string& assetPath, const std::uint8_t* data, std::size_t size) {
        std::ofstream(Root() / assetPath, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }

private:
    ScratchContent() {
        namespace fs = std::filesystem;
        root_ = fs::temp_directory_path() / ("koocheh-fuzz-" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::copy(KOOCHEH_CONTENT_DIR, root_, fs::copy_options::recursive);
    }
    // Runs at exit, as the static's destructor: the copy goes with the process.
    ~ScratchContent() {
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    std::filesystem::path root_;
};

inline std::string_view Text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// The readers log every problem they find; a fuzzer finds millions.
inline void Quiet() {
    engine::Log::SetEcho(false);
    engine::Log::SetCapture(false);
}

}  // namespace fuzz
