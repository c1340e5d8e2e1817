// The browser's transport: the worker's requests over emscripten_fetch, and the server's address
// read by the browser's own parser, the one its fetch goes by.
#include <emscripten/emscripten.h>
#include <emscripten/fetch.h>

#include <cstring>
#include <memory>
#include <utility>

#include "platform/backend/remote/Http.h"

namespace lockstep::http {

namespace {

// What the browser's URL makes of an address: 0 for one it cannot read, 1 for one it reads, 2 for
// one with a query or a fragment (even an empty one). The scheme and host go to the buffers, cut
// to `size`.
// clang-format off
EM_JS(int, lockstep_read_url, (const char* text, char* scheme, char* host, int size), {
    var raw = UTF8ToString(text);
    var url;
    try { url = new URL(raw); } catch (e) { return 0; }
    stringToUTF8(url.protocol.slice(0, -1), scheme, size);
    stringToUTF8(url.hostname, host, size);
    return raw.indexOf("?") >= 0 || raw.indexOf("#") >= 0 ? 2 : 1;
});
// clang-format on
enum UrlReading { Unreadable = 0, Plain = 1, WithQuery = 2 };

constexpr int LongestPart = 256;

}  // namespace

// One request in the browser's hands. It outlives a stopped worker: the browser cannot be made
// to forget a request, so its answer still comes, and is then only thrown away.
struct Worker::Flight {
    Worker* owner;  // none once the worker has stopped
    Done done;
    std::string method;
    std::string url;
    std::string body;
    std::vector<std::string> names, values;
    std::vector<const char*> headers;  // name, value, ..., nullptr
    double sent = 0;                   // by the page's clock, in milliseconds
};

Worker::Worker(std::chrono::milliseconds timeout) : _timeout(timeout) {}

Worker::~Worker() {
    Stop();
}

void Worker::Submit(Request request, Done done) {
    if (_stopping) {
        done(Cancelled());
        return;
    }
    _queue.push_back({std::move(request), std::move(done)});
    if (!_flight) SendNext();
}

void Worker::Stop() {
    _stopping = true;
    std::deque<Job> left;
    left.swap(_queue);
    if (_flight) {
        Flight* flight = std::exchange(_flight, nullptr);
        flight->owner = nullptr;
        Done done = std::move(flight->done);
        done(Cancelled());
    }
    for (auto& job : left) job.done(Cancelled());
}

void Worker::SendNext() {
    if (_flight || _queue.empty() || _stopping) return;
    Job job = std::move(_queue.front());
    _queue.pop_front();

    auto flight = std::make_unique<Flight>();
    flight->owner = this;
    flight->done = std::move(job.done);
    flight->method = job.request.method;
    flight->url = job.request.url;
    flight->body = std::move(job.request.body);
    for (const auto& header : job.request.headers) {
        const auto colon = header.find(':');
        if (colon == std::string::npos) continue;
        const auto value = header.find_first_not_of(' ', colon + 1);
        flight->names.push_back(header.substr(0, colon));
        flight->values.push_back(value == std::string::npos ? "" : header.substr(value));
    }
    if (!flight->body.empty()) {
        flight->names.emplace_back("Content-Type");
        flight->values.emplace_back("application/json");
    }
    for (size_t i = 0; i < flight->names.size(); ++i) {
        flight->headers.push_back(flight->names[i].c_str());
        flight->headers.push_back(flight->values[i].c_str());
    }
    flight->headers.push_back(nullptr);

    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strncpy(attr.requestMethod, flight->method.c_str(), sizeof attr.requestMethod - 1);
    // Always from the network, and kept nowhere but in memory.
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY | EMSCRIPTEN_FETCH_REPLACE;
    attr.timeoutMSecs = static_cast<unsigned long>(_timeout.count());
    attr.requestHeaders = flight->headers.data();
    if (!flight->body.empty()) {
        attr.requestData = flight->body.data();
        attr.requestDataSize = flight->body.size();
    }
    // An answer that is not 2xx comes to the error callback too, with its status and body.
    const auto landed = [](emscripten_fetch_t* fetch) {
        std::unique_ptr<Flight> flight(static_cast<Flight*>(fetch->userData));
        Response response;
        if (fetch->status != 0 && fetch->status != 0xffff) {
            response.status = fetch->status;
            response.body.assign(fetch->data, static_cast<size_t>(fetch->numBytes));
        } else if (emscripten_get_now() - flight->sent >=
                   static_cast<double>(fetch->__attributes.timeoutMSecs)) {
            response.transferError = transfer::TimedOut;
            response.transferMessage = "the server did not answer in time";
        } else {
            // The browser says no more: the server is down, the name unknown, the certificate
            // refused or the page's origin not allowed.
            response.transferError = transfer::CouldNotConnect;
            response.transferMessage = "the browser could not reach the server";
        }
        emscripten_fetch_close(fetch);
        if (flight->owner) flight->owner->Land(*flight, std::move(response));
    };
    attr.onsuccess = landed;
    attr.onerror = landed;
    attr.userData = flight.get();
    flight->sent = emscripten_get_now();
    _flight = flight.release();
    emscripten_fetch(&attr, _flight->url.c_str());
}

void Worker::Land(Flight& flight, Response response) {
    _flight = nullptr;
    Done done = std::move(flight.done);
    done(std::move(response));
    SendNext();
}

std::optional<std::string> AddressProblem(const std::string& server) {
    char scheme[LongestPart] = {};
    char host[LongestPart] = {};
    const int parts = lockstep_read_url(server.c_str(), scheme, host, LongestPart);
    const std::string_view name(scheme);
    if (parts == Unreadable || (name != "http" && name != "https") || host[0] == '\0')
        return "is not an http:// or https:// address";
    // The paths of the API are appended to it.
    if (parts == WithQuery) return "has a query or a fragment";
    if (name == "http" && !IsLoopbackHost(host))
        return "is plain http:// to a host that is not this machine (127.0.0.0/8, ::1, "
               "localhost); a server elsewhere needs https://";
    return std::nullopt;
}

}  // namespace lockstep::http
