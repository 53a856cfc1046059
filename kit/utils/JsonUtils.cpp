/*
 * Text lookups go through the current world, so a missing world and a missing resource end alike:
 * one warning and no text.
 */
#include "kit/utils/JsonUtils.h"

std::optional<std::string> JsonUtils::loadText(const std::string& path) {
    engine::World* w = engine::World::current();
    auto text = w ? w->resources().loadText(path) : std::nullopt;
    if (!text) engine::log::warn("[JsonUtils] - no text resource at '{}'", path);
    return text;
}

std::string JsonUtils::ParserContentDataToText(const std::string& txtFile) {
    return loadText(txtFile).value_or("");
}
