/*
 * Passes each line at or above the minimum level to one process-wide sink, which Capture can
 * replace for its lifetime.
 */
#include "engine/core/Log.h"

#include <cstdio>

namespace engine::log {
namespace {

void stderrSink(Level level, std::string_view text) {
    static const char* names[] = {"debug", "info", "warn", "error"};
    // The view need not end in a NUL, so its length is passed along.
    std::fprintf(stderr, "[%s] %.*s\n", names[static_cast<int>(level)], static_cast<int>(text.size()),
                 text.data());
}

// Built on first use, so logging also works during the start-up of other static objects.
Sink& currentSink() {
    static Sink sink = stderrSink;
    return sink;
}

Level& minimum() {
    static Level level = Level::Info;
    return level;
}

}  // namespace

void write(Level level, std::string_view text) {
    if (level < minimum()) return;
    currentSink()(level, text);
}

void setSink(Sink sink) {
    // An empty function falls back to stderr, as calling it would throw.
    currentSink() = sink ? std::move(sink) : Sink(stderrSink);
}
void resetSink() {
    currentSink() = stderrSink;
}
void setMinimumLevel(Level level) {
    minimum() = level;
}

// The sink holds `this`, so nested captures must end in reverse order.
Capture::Capture() : previous_(currentSink()) {
    currentSink() = [this](Level level, std::string_view text) {
        lines_.emplace_back(text);
        levels_.push_back(level);
    };
}

Capture::~Capture() {
    currentSink() = previous_;
}

std::vector<std::string> Capture::linesAtLeast(Level level) const {
    std::vector<std::string> out;
    // Both vectors grow together, so index i is the same line in each.
    for (size_t i = 0; i < lines_.size(); ++i)
        if (levels_[i] >= level) out.push_back(lines_[i]);
    return out;
}

bool Capture::contains(std::string_view part) const {
    return count(part) > 0;
}

size_t Capture::count(std::string_view part) const {
    size_t n = 0;
    for (const auto& l : lines_)
        if (l.find(part) != std::string::npos) ++n;
    return n;
}

}  // namespace engine::log
