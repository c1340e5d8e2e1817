#include "platform/backend/remote/Http.h"

#include <curl/curl.h>

#include <cstdlib>
#include <memory>
#include <mutex>
#include <stdexcept>

namespace lockstep::http {

namespace {

// libcurl's global set-up is not safe to race with itself on every build of the library, and
// it must come before the first handle.
void InitCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Far beyond any answer of the game's; a server that sends more is not one to trust with memory.
constexpr size_t LongestAnswer = 64 * 1024 * 1024;

size_t Append(char* data, size_t size, size_t count, void* body) {
    auto& text = *static_cast<std::string*>(body);
    if (text.size() + size * count > LongestAnswer) return 0;  // libcurl gives the transfer up
    text.append(data, size * count);
    return size * count;
}

// Read once: the environment is not to be read while another thread may change it.
const std::string& ServerCa() {
    static const std::string file = [] {
        const char* value = std::getenv(ServerCaVariable);
        return std::string(value ? value : "");
    }();
    return file;
}

// How often a transfer in flight looks whether it is to be given up.
constexpr int CancelCheckMs = 50;

struct HeaderList {
    curl_slist* list = nullptr;
    ~HeaderList() { curl_slist_free_all(list); }
    void Add(const std::string& header) {
        curl_slist* grown = curl_slist_append(list, header.c_str());
        if (!grown) throw std::bad_alloc();
        list = grown;
    }
};

struct UrlHandle {
    CURLU* url = curl_url();
    ~UrlHandle() { curl_url_cleanup(url); }
    std::optional<std::string> Part(CURLUPart part) const {
        char* text = nullptr;
        if (curl_url_get(url, part, &text, 0) != CURLUE_OK || !text) return std::nullopt;
        std::string copy(text);
        curl_free(text);
        return copy;
    }
};

static_assert(transfer::FailedInit == CURLE_FAILED_INIT &&
              transfer::CouldNotConnect == CURLE_COULDNT_CONNECT &&
              transfer::OutOfMemory == CURLE_OUT_OF_MEMORY &&
              transfer::TimedOut == CURLE_OPERATION_TIMEDOUT &&
              transfer::Aborted == CURLE_ABORTED_BY_CALLBACK);

}  // namespace

Runner::Runner(std::chrono::milliseconds timeout) : _timeout(timeout) {
    InitCurlOnce();
    _curl = curl_easy_init();
    _multi = curl_multi_init();
    if (!_curl || !_multi) {
        curl_easy_cleanup(static_cast<CURL*>(_curl));
        curl_multi_cleanup(static_cast<CURLM*>(_multi));
        throw std::runtime_error("libcurl could not make a handle");
    }
}

Runner::~Runner() {
    curl_multi_cleanup(static_cast<CURLM*>(_multi));
    curl_easy_cleanup(static_cast<CURL*>(_curl));
}

Response Runner::Perform(const Request& request, const std::atomic<bool>* cancel) {
    CURL* curl = static_cast<CURL*>(_curl);
    CURLM* multi = static_cast<CURLM*>(_multi);
    // Clears the options of the last request; the open connection stays with the multi handle.
    curl_easy_reset(curl);
    Response response;
    HeaderList headers;
    for (const auto& header : request.headers) headers.Add(header);
    if (!request.body.empty()) headers.Add("Content-Type: application/json");
    // No "100-continue" round trip before a large body.
    headers.Add("Expect:");

    curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!ServerCa().empty()) curl_easy_setopt(curl, CURLOPT_CAINFO, ServerCa().c_str());
    // Signals would reach whichever thread they like; timeouts work without them.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(_timeout.count()));
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers.list);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Append);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &response.body);
    if (request.method == "GET") {
        curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    } else {
        if (request.method != "POST")
            curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, request.method.c_str());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.c_str());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE,
                         static_cast<curl_off_t>(request.body.size()));
    }

    // Driven in short waits, so a stop is noticed at once rather than at the timeout.
    CURLcode code = CURLE_OK;
    bool givenUp = false;
    curl_multi_add_handle(multi, curl);
    for (int running = 1;;) {
        if (curl_multi_perform(multi, &running) != CURLM_OK) {
            code = CURLE_FAILED_INIT;
            break;
        }
        if (!running) {
            int left = 0;
            for (CURLMsg* message = curl_multi_info_read(multi, &left); message;
                 message = curl_multi_info_read(multi, &left))
                if (message->msg == CURLMSG_DONE && message->easy_handle == curl)
                    code = message->data.result;
            break;
        }
        if (cancel && cancel->load()) {
            givenUp = true;
            break;
        }
        curl_multi_poll(multi, nullptr, 0, CancelCheckMs, nullptr);
    }
    curl_multi_remove_handle(multi, curl);

    if (givenUp) return Cancelled();
    if (code != CURLE_OK) {
        // libcurl's detailed message names the host and port, which are the installation's
        // settings; its plain text for the code does not.
        response.transferError = code;
        response.transferMessage = curl_easy_strerror(code);
        response.body.clear();
        return response;
    }
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.status);
    return response;
}

Worker::Worker(std::chrono::milliseconds timeout) : _timeout(timeout), _thread([this] { Run(); }) {}

Worker::~Worker() {
    Stop();
}

void Worker::Submit(Request request, Done done) {
    {
        std::lock_guard lock(_mutex);
        if (!_stopping) {
            _queue.push_back({std::move(request), std::move(done)});
            _wake.notify_one();
            return;
        }
    }
    done(Cancelled());
}

void Worker::Stop() {
    {
        std::lock_guard lock(_mutex);
        _stopping = true;
    }
    _cancel = true;
    _wake.notify_all();
    if (_thread.joinable()) _thread.join();
    std::deque<Job> left;
    {
        std::lock_guard lock(_mutex);
        left.swap(_queue);
    }
    for (auto& job : left) job.done(Cancelled());
}

void Worker::Run() {
    std::unique_ptr<Runner> runner;
    std::string noRunner;
    try {
        runner = std::make_unique<Runner>(_timeout);
    } catch (const std::exception& e) {
        noRunner = e.what();
    }
    for (;;) {
        Job job;
        {
            std::unique_lock lock(_mutex);
            _wake.wait(lock, [&] { return _stopping || !_queue.empty(); });
            if (_stopping) return;
            job = std::move(_queue.front());
            _queue.pop_front();
        }
        Response response;
        if (runner) {
            try {
                response = runner->Perform(job.request, &_cancel);
            } catch (const std::exception& e) {
                response.transferError = transfer::OutOfMemory;
                response.transferMessage = e.what();
            }
        } else {
            response.transferError = transfer::FailedInit;
            response.transferMessage = noRunner;
        }
        job.done(std::move(response));
    }
}

std::optional<std::string> AddressProblem(const std::string& server) {
    InitCurlOnce();
    UrlHandle handle;
    if (!handle.url) throw std::bad_alloc();
    if (curl_url_set(handle.url, CURLUPART_URL, server.c_str(), 0) != CURLUE_OK)
        return "is not an http:// or https:// address";
    const auto scheme = handle.Part(CURLUPART_SCHEME);
    const auto host = handle.Part(CURLUPART_HOST);
    if (!scheme || (*scheme != "http" && *scheme != "https") || !host || host->empty())
        return "is not an http:// or https:// address";
    // The paths of the API are appended to it.
    if (handle.Part(CURLUPART_QUERY) || handle.Part(CURLUPART_FRAGMENT))
        return "has a query or a fragment";
    if (*scheme == "http" && !IsLoopbackHost(*host))
        return "is plain http:// to a host that is not this machine (127.0.0.0/8, ::1, "
               "localhost); a server elsewhere needs https://";
    return std::nullopt;
}

}  // namespace lockstep::http
