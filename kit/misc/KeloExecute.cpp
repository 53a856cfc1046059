/*
 * Loads the name list once per process and draws random rivals from it. Awake fills NameList on
 * the first instance only, and GetRivalNames reads it without changing it.
 */
#include "kit/misc/KeloExecute.h"

#include <algorithm>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace KeloGame {

void KeloExecute::Awake() {
    MonoBase::Awake();
    // The flag is static, so a later instance stops here with NameList unset and hands out no
    // names.
    if (IsInit) return;
    IsInit = true;
    world().dontDestroyOnLoad(&gameObject());
    auto text = world().resources().loadText("names");
    if (!text) engine::log::warn("[KeloExecute.class] - the text resource 'names' is missing");
    NameList = TextResourceToList(text ? *text : std::string());
}

// "a\r\nb\n" gives "a", "b" and an empty piece; empty text gives one empty piece.
std::vector<std::string> KeloExecute::TextResourceToList(std::string_view ta) {
    std::string text(ta);
    std::erase(text, '\r');
    std::vector<std::string> out;
    size_t from = 0;
    for (;;) {
        const size_t at = text.find('\n', from);
        out.push_back(text.substr(from, at == std::string::npos ? std::string::npos : at - from));
        if (at == std::string::npos) break;
        from = at + 1;
    }
    return out;
}

std::vector<std::string> KeloExecute::GetRivalNames(int numberRival) {
    if (!NameList || numberRival <= 0) return {};
    auto& rng = world().random();
    // Sorting by random keys shuffles pointers, leaving the list itself in order. Asking for more
    // names than exist returns them all, with no entry used twice.
    std::vector<std::pair<std::pair<uint64_t, uint64_t>, const std::string*>> keyed;
    keyed.reserve(NameList->size());
    for (const auto& name : *NameList) keyed.push_back({{rng.next(), rng.next()}, &name});
    std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::string> out;
    for (size_t i = 0; i < keyed.size() && i < static_cast<size_t>(numberRival); ++i)
        out.push_back(*keyed[i].second);
    return out;
}

void KeloExecute::Register(engine::TypeRegistry& r) {
    r.add<KeloExecute>();
}

}  // namespace KeloGame
