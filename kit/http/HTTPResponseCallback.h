#pragma once
#include <memory>
#include <string>

#include "kit/http/WebRequest.h"

namespace KeloGame {

/// What a finished request hands to its caller.
class HTTPResponseCallback {
public:
    explicit HTTPResponseCallback(std::shared_ptr<const WebRequest> request) : data(std::move(request)) {}

    /// The finished request.
    std::shared_ptr<const WebRequest> data;
    /// The response body as text; empty when nothing was received.
    std::string text() const { return data ? data->text() : std::string(); }
};

}  // namespace KeloGame
