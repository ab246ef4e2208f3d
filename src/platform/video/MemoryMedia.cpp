/*
 * Keeps pictures and sounds by name in one process-wide store, built on first use. Setting a name
 * again replaces its content, and a name may hold both a picture and a sound. The Find methods
 * return pointers into the store, which Remove of that name or Reset leaves dangling.
 */
#include "platform/video/MemoryMedia.h"

#include <map>

#include "platform/audio/AudioSource.h"

namespace engine {
namespace {

struct Store {
    std::map<std::string, MemoryMedia::Picture, std::less<>> pictures;
    std::map<std::string, std::vector<std::uint8_t>, std::less<>> sounds;
    std::uint64_t version = 0;
};

Store& TheStore() {
    static Store store;
    return store;
}

}  // namespace

void MemoryMedia::SetPicture(const std::string& name, int width, int height,
                             const std::vector<std::uint8_t>& rgba) {
    Picture& p = TheStore().pictures[name];
    p.width = width;
    p.height = height;
    p.rgba = rgba;
    // One counter serves all pictures, so a replaced or re-added picture gets a new number.
    p.version = ++TheStore().version;
}

const MemoryMedia::Picture* MemoryMedia::FindPicture(const std::string& name) {
    const auto it = TheStore().pictures.find(name);
    return it == TheStore().pictures.end() ? nullptr : &it->second;
}

void MemoryMedia::SetSound(const std::string& name, std::vector<std::uint8_t> wav, float seconds) {
    TheStore().sounds[name] = std::move(wav);
    AudioClips::SetLength(name, seconds);
}

const std::vector<std::uint8_t>* MemoryMedia::FindSound(const std::string& name) {
    const auto it = TheStore().sounds.find(name);
    return it == TheStore().sounds.end() ? nullptr : &it->second;
}

void MemoryMedia::Remove(const std::string& name) {
    TheStore().pictures.erase(name);
    TheStore().sounds.erase(name);
}

// The version counter is kept, so pictures set after a reset don't repeat earlier numbers.
void MemoryMedia::Reset() {
    TheStore().pictures.clear();
    TheStore().sounds.clear();
}

}  // namespace engine
