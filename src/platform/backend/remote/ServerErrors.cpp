#include "ServerErrors.h"

#include "platform/backend/BackendError.h"

namespace lockstep::rest {

namespace {

using nlohmann::json;
namespace Code = BackendCode;

struct Entry {
    bool anyCall;
    Call call;  // when not anyCall
    int server;
    int game;
};

// The server's codes, by the call they come from first; the first entry that fits decides. A
// code that is not here means nothing the game can act on: it becomes InternalError, with the
// server's code kept in the message.
constexpr Entry Table[] = {
    // One answer for both, so a guesser learns nothing about which names exist.
    {false, Call::LogIn, 101, Code::NoSuchUser},
    // The token expired or was revoked, or its user is gone: the account may still be there.
    {false, Call::Become, 209, Code::NoSuchUser},
    {false, Call::Become, 101, Code::NoSuchUser},
    {true, Call::Other, 100, Code::ConnectionFailed},
    {true, Call::Other, 101, Code::ObjectNotFound},
    {true, Call::Other, 102, Code::InvalidQuery},
    {true, Call::Other, 103, Code::InvalidQuery},  // a class name it cannot take
    {true, Call::Other, 105, Code::InvalidQuery},  // a key name it cannot take
    {true, Call::Other, 111, Code::InvalidValue},
    {true, Call::Other, 137, Code::DuplicateValue},
    // The rules: what no player may do, refused by the server's checks or its permissions.
    {true, Call::Other, 119, Code::OperationForbidden},
    {true, Call::Other, 206, Code::OperationForbidden},  // a user other than the signed-in one
    {true, Call::Other, 124, Code::Timeout},
    {true, Call::Other, 155, Code::RateLimited},
    {true, Call::Other, 159, Code::DuplicateRequest},
    {true, Call::Other, 200, Code::InvalidValue},  // no user name
    {true, Call::Other, 201, Code::InvalidValue},  // no password
    {true, Call::Other, 202, Code::UsernameTaken},
    {true, Call::Other, 209, Code::InvalidSessionToken},
};

constexpr size_t LongestServerMessage = 300;

std::string Blanked(std::string text, const std::vector<std::string>& secrets) {
    const std::string hidden = "[hidden]";
    for (const auto& secret : secrets) {
        if (secret.empty()) continue;
        for (size_t at = text.find(secret); at != std::string::npos;
             at = text.find(secret, at + hidden.size()))
            text.replace(at, secret.size(), hidden);
    }
    return text;
}

}  // namespace

int CodeForAnswer(Call call, long status, std::optional<int> serverCode) {
    // Whatever the body says: the rate limiter answers before the API does.
    if (status == 429) return Code::RateLimited;
    if (serverCode) {
        for (const auto& entry : Table)
            if ((entry.anyCall || entry.call == call) && entry.server == *serverCode)
                return entry.game;
        return Code::InternalError;
    }
    // A proxy in front of a server that is down.
    if (status == 502 || status == 503 || status == 504) return Code::ConnectionFailed;
    return Code::InternalError;
}

int CodeForTransfer(int curlCode) {
    switch (curlCode) {
        case http::transfer::TimedOut:
            return Code::Timeout;
        case http::transfer::OutOfMemory:
        case http::transfer::FailedInit:
            return Code::InternalError;
        default:
            return Code::ConnectionFailed;
    }
}

json TakeAnswer(Call call, const http::Response& response, const std::string& what,
                const std::vector<std::string>& secrets) {
    if (response.transferError)
        throw BackendError(CodeForTransfer(response.transferError),
                           what + ": no answer: " + response.transferMessage);
    // No parser message: it would quote the answer.
    const json body = json::parse(response.body, nullptr, false);
    if (response.status >= 200 && response.status < 300) {
        if (!body.is_object())
            throw BackendError(Code::InternalError, what + ": the answer is not a JSON object");
        return body;
    }
    std::optional<int> serverCode;
    std::string text;
    if (body.is_object()) {
        const auto code = body.find("code");
        if (code != body.end() && code->is_number_integer()) serverCode = code->get<int>();
        const auto error = body.find("error");
        if (error != body.end() && error->is_string()) {
            text = error->get<std::string>();
            if (text.size() > LongestServerMessage) text = text.substr(0, LongestServerMessage);
            text = Blanked(text, secrets);
        }
    }
    std::string message = "HTTP " + std::to_string(response.status);
    if (serverCode) message += ", server code " + std::to_string(*serverCode);
    if (!text.empty()) message = text + " (" + message + ")";
    throw BackendError(CodeForAnswer(call, response.status, serverCode), what + ": " + message);
}

}  // namespace lockstep::rest
