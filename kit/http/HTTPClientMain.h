#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "kit/base/SingletonGame.h"
#include "kit/http/HTTPData.h"
#include "kit/http/HTTPResponseCallback.h"

namespace engine {
class TypeRegistry;
}

namespace KeloGame {

/// The kit's web client: each call starts one request as a routine on this object and returns at
/// once; the callback gets the finished request, whatever its outcome. A request whose object is
/// destroyed first is abandoned and never calls back.
class HTTPClientMain : public Brasko::SingletonGame<HTTPClientMain> {
public:
    NR_COMPONENT_IN(KeloGame, HTTPClientMain);

    using Callback = std::function<void(const HTTPResponseCallback&)>;

    /// Form POST of `data` (no fields when none).
    void POST(const std::string& urlPost, const std::optional<HTTPFields>& data, Callback callback);
    void POSTFullUrl(const std::string& urlPost, const std::optional<HTTPFields>& data, Callback callback);
    /// GET of `urlPost` followed by the query text of `data` ("?" alone for no fields).
    void GET(const std::string& urlPost, const HTTPFields& data, Callback callback);
    void GETFullUrl(const std::string& urlPost, const HTTPFields& data, Callback callback);
    /// GET of `urlPost` unchanged.
    void GETFullUrl(const std::string& urlPost, Callback callback);

    static void Register(engine::TypeRegistry& r);

private:
    void send(std::unique_ptr<WebRequest> request, Callback callback);
};

}  // namespace KeloGame
