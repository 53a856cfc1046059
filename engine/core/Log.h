#pragma once
#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::log {

enum class Level { Debug, Info, Warn, Error };

/// Receives every line written; the default sink writes to stderr.
using Sink = std::function<void(Level, std::string_view)>;

void write(Level level, std::string_view text);
void setSink(Sink sink);
void resetSink();
void setMinimumLevel(Level level);

template <typename... A>
void debug(fmt::format_string<A...> f, A&&... a) {
    write(Level::Debug, fmt::format(f, std::forward<A>(a)...));
}
template <typename... A>
void info(fmt::format_string<A...> f, A&&... a) {
    write(Level::Info, fmt::format(f, std::forward<A>(a)...));
}
template <typename... A>
void warn(fmt::format_string<A...> f, A&&... a) {
    write(Level::Warn, fmt::format(f, std::forward<A>(a)...));
}
template <typename... A>
void error(fmt::format_string<A...> f, A&&... a) {
    write(Level::Error, fmt::format(f, std::forward<A>(a)...));
}

/// Collects the lines written while it lives (tests read them); restores the previous sink after.
class Capture {
public:
    Capture();
    ~Capture();
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;

    const std::vector<std::string>& lines() const { return lines_; }
    /// The lines written at `level` or above.
    std::vector<std::string> linesAtLeast(Level level) const;
    bool contains(std::string_view part) const;
    size_t count(std::string_view part) const;
    void clear() {
        lines_.clear();
        levels_.clear();
    }

private:
    std::vector<std::string> lines_;
    std::vector<Level> levels_;
    Sink previous_;
};

}  // namespace engine::log
