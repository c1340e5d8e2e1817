// What the remote client makes of a server's answer: the first line holds the HTTP status and
// the call ("200 LogIn"), the rest is the body. An answer is refused with a BackendError that
// never quotes a secret, or taken as a record and as a page of query results.
#include <charconv>
#include <cstdlib>
#include <string>

#include "FuzzSupport.h"
#include "platform/backend/BackendError.h"
#include "platform/backend/remote/RecordCodec.h"
#include "platform/backend/remote/ServerErrors.h"

namespace lockstep {
namespace {

using nlohmann::json;

// What the client would blank out of a message: its key and session token.
const std::string Secret = "r:5ecret-T0ken";

rest::Call CallNamed(std::string_view name) {
    static constexpr std::pair<std::string_view, rest::Call> Calls[] = {
        {"SignUp", rest::Call::SignUp},
        {"LogIn", rest::Call::LogIn},
        {"Become", rest::Call::Become}};
    for (const auto& [each, call] : Calls)
        if (name == each) return call;
    return rest::Call::Other;
}

// A status that is not a number stays 0, as when no answer came.
http::Response ResponseOf(std::string_view input, rest::Call& call) {
    const auto end = input.find('\n');
    const std::string_view head = input.substr(0, end);
    const auto space = head.find(' ');
    const std::string_view status = head.substr(0, space);
    call = CallNamed(space == std::string_view::npos ? "" : head.substr(space + 1));
    http::Response response;
    std::from_chars(status.data(), status.data() + status.size(), response.status);
    if (end != std::string_view::npos) response.body = input.substr(end + 1);
    return response;
}

// As the client reads an answer: a user, a record that may include one it holds, query results.
void Decode(rest::Call call, const json& answer) {
    CloudObject user = CloudObject::Reference(CloudObject::UserClass, "user");
    CloudObject held = CloudObject::Reference("LevelData", "held");
    CloudObject level = CloudObject::Reference("LevelData", "level");
    try {
        rest::TakeRecord(call == rest::Call::Other ? level : user, answer, {held});
    } catch (const BackendError&) {
    }
    const auto results = answer.find("results");
    if (results == answer.end() || !results->is_array()) return;
    for (const auto& each : *results) {
        CloudObject record = CloudObject::Reference("LevelData", "result");
        try {
            rest::TakeRecord(record, each);
        } catch (const BackendError&) {
        }
    }
}

}  // namespace
}  // namespace lockstep

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace lockstep;
    rest::Call call = rest::Call::Other;
    const http::Response response = ResponseOf(fuzz::Text(data, size), call);
    json answer;
    try {
        answer = rest::TakeAnswer(call, response, "GET /classes/LevelData", {Secret});
    } catch (const BackendError& e) {
        if (std::string_view(e.what()).find(Secret) != std::string_view::npos) abort();
        return 0;
    }
    Decode(call, answer);
    return 0;
}
