#pragma once
#include <cstddef>
#include <string>

#include "engine/core/Result.h"

namespace engine {
class Resources;
}

namespace KeloGame {

/// The certificate authorities HTTPS transfers trust. Where libcurl has a store of its own (the
/// CA file or folder it was built with exists, as on a desktop) that store is used; elsewhere (a
/// phone, where libcurl on mbedTLS has none) the bundle shipped in the resources is handed to
/// every transfer. The shipped bundle is Debian's ca-certificates file, copied in by the build.
namespace CaBundle {

/// Where the build puts the bundle under the resource root.
inline constexpr const char* kResourcePath = "certs/ca-certificates.crt";
/// The largest bundle taken (today's is about 220 KB); the build refuses a larger one too.
inline constexpr std::size_t kMaxBytes = 1024 * 1024;

/// Whether either path names an existing file or folder (null or empty names none).
bool storeExists(const char* caFile, const char* caFolder);
/// Whether libcurl has a store of its own.
bool systemStoreFound();

/// The shipped bundle's text, read through `resources`: refused when missing, larger than
/// kMaxBytes, or holding no certificate.
engine::Result<std::string> load(const engine::Resources& resources);

/// Hands the shipped bundle to every later transfer unless libcurl has a store of its own.
/// Returns what was done, for the log: "system store", "shipped bundle", or why neither.
std::string trustShippedBundleWhereNeeded(const engine::Resources& resources);

}  // namespace CaBundle
}  // namespace KeloGame
