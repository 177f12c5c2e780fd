#include "src/net/KxRequestFrame.h"

#include "engine/base/MainThread.h"
#include "engine/http/HttpClient.h"
#include "src/net/KxRequestContext.h"
#include "src/net/KxServerSettings.h"

std::string percentEncode(std::string_view value) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(value.size());
    for (unsigned char c : value) {
        bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                          c == '.' || c == '_' || c == '~';
        if (unreserved) {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 0x0F]);
        }
    }
    return out;
}

namespace kxnet {

std::vector<std::string> headerLines(FourthHeader fourth) {
    std::vector<std::string> lines{"client-session:" + KxRequestContext::sessionId(),
                                   std::string("api-version:") + kApiVersion,
                                   "client-version:" + KxRequestContext::clientVersion()};
    if (fourth == FourthHeader::RegionCode) lines.push_back("Region-Code:" + KxRequestContext::countryCode());
    if (fourth == FourthHeader::AppId) lines.push_back(std::string("app-id:") + kAppId);
    return lines;
}

std::string formText(const std::vector<std::pair<std::string, std::string>>& members) {
    std::string text;
    for (const auto& [name, value] : members) {
        if (!text.empty()) text.push_back('&');
        text += name;
        text.push_back('=');
        text += percentEncode(value);
    }
    return text;
}

Outcome outcomeOf(const engine::HttpResponse* response, const char* failureText) {
    Outcome o;
    if (!response) {
        o.text = failureText;
    } else if (!response->succeeded()) {
        o.result = static_cast<std::int32_t>(response->responseCode());
        o.text = response->errorText();
    } else if (response->responseCode() == 200) {
        o.result = 0;
        o.text = response->body();
    } else {
        o.text = response->errorText();
    }
    return o;
}

void send(const std::string& url, Method method, const std::string& body, FourthHeader fourth,
          Completion completion) {
    auto* request = new engine::HttpRequest();
    request->setUrl(url);
    request->setMethod(method == Method::Post ? engine::HttpRequest::Method::Post : engine::HttpRequest::Method::Get);
    if (method == Method::Post) request->setBody(body);
    request->setHeaders(headerLines(fourth));
    if (completion) request->setCompletion(completion);
    engine::HttpClient& client = engine::HttpClient::shared();
    if (!client.send(request) && completion) {
        engine::MainThread& main = engine::MainThread::instance();
        main.post([completion] { completion(nullptr, nullptr); }, main.frame());
    }
    request->release();
}

}  // namespace kxnet
