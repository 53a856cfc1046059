/*
 * Looks clips up by name in a map and loads a missing one from `directory_` plus the name plus
 * ".ogg". Names are checked before a path is built from them, so a lookup cannot climb out of the
 * folder. The result is cached even when it is null, and exists answers from that same cache
 * before it asks the disk.
 */
#include "engine/audio/ClipLibrary.h"

#include <algorithm>
#include <filesystem>

#include "engine/core/AssetReader.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
constexpr const char* kExtension = ".ogg";
}  // namespace

bool ClipLibrary::isValidName(std::string_view name) {
    if (name.empty()) return false;
    size_t start = 0;
    // `<=` gives a trailing slash one more pass: "ui/" reaches start 3 with size 3, finds an empty
    // part and is refused, while "ui/click" ends at start 9.
    while (start <= name.size()) {
        const size_t end = std::min(name.find('/', start), name.size());
        const std::string_view part = name.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        for (char c : part) {
            const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                            c == '_' || c == '-' || c == '.';
            if (!ok) return false;
        }
        start = end + 1;
    }
    return true;
}

std::shared_ptr<const AudioClip> ClipLibrary::get(std::string_view name) {
    if (auto it = clips_.find(name); it != clips_.end()) return it->second;
    std::shared_ptr<const AudioClip> clip;
    if (!isValidName(name)) {
        log::error("audio: invalid clip name '{}'", name);
    } else {
        Result<std::shared_ptr<AudioClip>> loaded =
            AudioClip::load(std::string(name), directory_ + "/" + std::string(name) + kExtension);
        if (loaded)
            clip = std::move(loaded.value());
        else
            log::error("audio: no clip '{}' ({})", name, loaded.error());
    }
    // A null is stored too, for invalid names as for failed loads, so a later get neither retries
    // nor logs again.
    clips_.emplace(std::string(name), clip);
    return clip;
}

bool ClipLibrary::exists(std::string_view name) const {
    if (!isValidName(name)) return false;
    if (auto it = clips_.find(name); it != clips_.end()) return it->second != nullptr;
    return AssetReader::existsPath(directory_ + "/" + std::string(name) + kExtension);
}

void ClipLibrary::releaseBuffers() {
    for (auto& [name, clip] : clips_) {
        if (clip) clip->releaseBuffer();
    }
}

}  // namespace engine
