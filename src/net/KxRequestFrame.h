#pragma once
// What every server request shares: callback types, percent-encoding, the
// header lines, building and sending the engine request, and turning the
// HTTP client's report into a result code and a text.
#include "engine/base/Ref.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class HttpClient;
class HttpResponse;
}

// Completion of a server request: result, reply text and the request itself,
// which the receiver releases once it has read what it needs.
using RequestCallback = std::function<void(std::int32_t result, const std::string& reply, void* request)>;
// The same with the request as an engine object (the data upload).
using RefRequestCallback = std::function<void(std::int32_t result, const std::string& reply, engine::Ref* request)>;
// Completion of the match request.
using MatchRequestCallback = std::function<void(std::int32_t result, const std::string& reply)>;

// Every byte other than ASCII letters, digits and "-._~" becomes "%XX" (upper-case hex).
std::string percentEncode(std::string_view value);

namespace kxnet {

// The fourth header line after "client-session:", "api-version:" and "client-version:".
enum class FourthHeader { RegionCode, AppId, None };

std::vector<std::string> headerLines(FourthHeader fourth);

// "name=value" pairs joined by '&', each value percent-encoded.
std::string formText(const std::vector<std::pair<std::string, std::string>>& members);

struct Outcome {
    std::int32_t result = -1;
    std::string text;
};

// The result table: no response → -1 and failureText; failed transfer → the
// client's code and error text; 200 → 0 and the body; another 2xx → -1 and the
// client's error text.
Outcome outcomeOf(const engine::HttpResponse* response, const char* failureText);

enum class Method { Get, Post };

using Completion = std::function<void(engine::HttpClient* client, engine::HttpResponse* response)>;

// Builds the engine request (URL, method, body for POST, header lines),
// hands it to the shared HTTP client and drops the local reference. An empty
// completion sets none. When the client refuses the request, the completion
// still runs, in a later frame, with no response.
void send(const std::string& url, Method method, const std::string& body, FourthHeader fourth,
          Completion completion);

// Calls a stored callback without touching the slot afterwards: the callback is
// moved out first, so a receiver that releases the request frees nothing in use.
template <class Callback, class... Args>
bool callOnce(Callback& slot, Args&&... args) {
    if (!slot) return false;
    Callback callback = std::move(slot);
    slot = nullptr;
    callback(std::forward<Args>(args)...);
    return true;
}

}  // namespace kxnet
