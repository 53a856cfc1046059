#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/AudioClip.h"

namespace engine {

/// The clips of one folder, loaded by name on first use and kept for the library's life.
/// A name is a path below the folder without the ".ogg" extension (clips are Ogg Vorbis).
class ClipLibrary {
public:
    explicit ClipLibrary(std::string directory) : directory_(std::move(directory)) {}

    /// The clip, or nullptr after one log line (per name) when it is missing or unreadable.
    std::shared_ptr<const AudioClip> get(std::string_view name);
    /// True when a file for that name exists (for data validation; loads nothing, logs nothing).
    bool exists(std::string_view name) const;
    const std::string& directory() const { return directory_; }
    /// Deletes every clip's OpenAL buffer (before the device closes).
    void releaseBuffers();

    /// A name that stays inside the folder: letters, digits, "_", "-", "." and "/" between
    /// non-empty parts, none of them "." or "..".
    static bool isValidName(std::string_view name);

private:
    std::string directory_;
    std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> clips_;  // nullptr: known missing
};

}  // namespace engine
