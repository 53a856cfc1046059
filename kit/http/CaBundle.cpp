/*
 * Chooses where HTTPS transfers get their certificate authorities. It asks libcurl for its
 * built-in paths and, when neither exists, reads and checks the shipped bundle and passes it to
 * WebRequest. A failed load leaves the WebRequest setting untouched and comes back as text.
 */
#include "kit/http/CaBundle.h"

#include <SDL.h>
#include <curl/curl.h>

#include <cstdint>
#include <filesystem>
#include <memory>

#include "engine/core/AssetReader.h"
#include "engine/core/Resources.h"
#include "kit/http/WebRequest.h"

namespace KeloGame::CaBundle {

bool storeExists(const char* caFile, const char* caFolder) {
    // With an error code given, a failed lookup counts as not found instead of throwing.
    std::error_code ec;
    for (const char* p : {caFile, caFolder})
        if (p && *p && std::filesystem::exists(p, ec)) return true;
    return false;
}

bool systemStoreFound() {
    const curl_version_info_data* info = curl_version_info(CURLVERSION_NOW);
    // The cainfo and capath fields came with the seventh struct version; an older libcurl's struct
    // ends before them.
    if (!info || info->age < CURLVERSION_SEVENTH) return false;
    return storeExists(info->cainfo, info->capath);
}

engine::Result<std::string> load(const engine::Resources& resources) {
    using R = engine::Result<std::string>;
    const auto file = resources.find(kResourcePath, {""});
    if (!file) return R::failure(file.error());
    auto ops = engine::AssetReader::openPath(file.value());
    if (!ops) return R::failure(ops.error());
    // The size is known before anything is read, from a folder and from an archive alike.
    const Sint64 size = SDL_RWsize(ops.value());
    // SDL gives a negative size when it cannot tell; that is refused with the same message.
    if (size < 0 || std::uint64_t(size) > kMaxBytes) {
        // Closed here because readAllAndClose is not reached on this path.
        SDL_RWclose(ops.value());
        return R::failure(std::string(kResourcePath) + " is larger than " + std::to_string(kMaxBytes) +
                          " bytes");
    }
    auto text = engine::readAllAndClose(ops.value(), kResourcePath);
    if (!text) return R::failure(text.error());
    // Checks the bytes really read, in case they differ from the size reported earlier.
    if (text.value().size() > kMaxBytes)
        return R::failure(std::string(kResourcePath) + " is larger than " + std::to_string(kMaxBytes) +
                          " bytes");
    // Looks only for a PEM header; the certificates themselves are not parsed here.
    if (text.value().find("-----BEGIN CERTIFICATE-----") == std::string::npos)
        return R::failure(std::string(kResourcePath) + " holds no certificate");
    return std::move(text.value());
}

std::string trustShippedBundleWhereNeeded(const engine::Resources& resources) {
    if (systemStoreFound()) return "system store";
    auto bundle = load(resources);
    if (!bundle) return "no store: " + bundle.error();
    WebRequest::setCaBundle(std::make_shared<const std::string>(std::move(bundle.value())));
    return "shipped bundle";
}

}  // namespace KeloGame::CaBundle
