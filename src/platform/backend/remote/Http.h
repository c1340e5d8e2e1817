// HTTP exchanges with the server: on the desktop over libcurl, one blocking request runner and the
// worker thread that keeps the frame free of it; in the browser over its fetch, which answers on
// the frame thread by itself. Then the checks on the server's address. Nothing here logs:
// requests carry keys and tokens in their headers and passwords in their bodies.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace lockstep {

// A server address that must not be used; the message says why, without quoting it.
class RefusedServer : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

}  // namespace lockstep

namespace lockstep::http {

struct Request {
    std::string method;                // GET, POST or PUT
    std::string url;                   // the whole address, query included
    std::vector<std::string> headers;  // "Name: value"
    std::string body;                  // sent as application/json when not empty
};

struct Response {
    long status = 0;  // the HTTP status; 0 when no answer came
    std::string body;
    // Why no answer came: libcurl's code (0 when one came), and its message. The browser's
    // transport reports in the same numbers.
    int transferError = 0;
    std::string transferMessage;
    // The transfer was given up because its runner was stopped.
    bool cancelled = false;
};

// The transfer failures the client tells apart, numbered as libcurl numbers them.
namespace transfer {
inline constexpr int FailedInit = 2;
inline constexpr int CouldNotConnect = 7;
inline constexpr int OutOfMemory = 27;
inline constexpr int TimedOut = 28;
inline constexpr int Aborted = 42;
}  // namespace transfer

// The environment variable naming the certificate authorities (a PEM file) that a server's
// certificate must come from, for a server whose certificate is its own, such as a local one.
inline constexpr const char* ServerCaVariable = "LOCKSTEP_SERVER_CA";

// How long a request may take from the first connection attempt to the last byte of the answer.
inline constexpr std::chrono::milliseconds DefaultTimeout{15000};

#ifndef __EMSCRIPTEN__
// Runs requests one at a time on the calling thread, over a connection kept open between them.
// TLS certificates and host names are always verified, against the system's authorities or,
// when the environment names a file in ServerCaVariable, against that file's alone; only http and
// https are spoken, and redirects are not followed, so a request never goes anywhere but where
// its address says.
class Runner {
  public:
    explicit Runner(std::chrono::milliseconds timeout = DefaultTimeout);
    ~Runner();
    Runner(const Runner&) = delete;
    Runner& operator=(const Runner&) = delete;

    // Never throws for a failed transfer: the response says what happened. `cancel`, when set
    // from another thread, gives up the transfer in flight.
    Response Perform(const Request& request, const std::atomic<bool>* cancel = nullptr);

  private:
    void* _curl = nullptr;   // the easy handle of every request
    void* _multi = nullptr;  // drives it, and keeps the connection between requests
    std::chrono::milliseconds _timeout;
};

#endif

// One thread that runs the requests handed to it in order. `done` is called on that thread
// with the answer; requests still queued when it stops get a cancelled response instead,
// on the stopping thread. In the browser there is no thread: the requests go to its fetch one
// after another and `done` is called on the frame thread, when the answer comes.
class Worker {
  public:
    using Done = std::function<void(Response)>;

    explicit Worker(std::chrono::milliseconds timeout = DefaultTimeout);
    ~Worker();
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

    // After Stop, `done` is called at once with a cancelled response.
    void Submit(Request request, Done done);
    // Gives up the transfer in flight, waits for the thread and cancels what is queued.
    void Stop();

  private:
    struct Job {
        Request request;
        Done done;
    };
#ifdef __EMSCRIPTEN__
    struct Flight;
    void SendNext();
    void Land(Flight& flight, Response response);

    std::chrono::milliseconds _timeout;
    std::deque<Job> _queue;
    Flight* _flight = nullptr;  // the request in the browser's hands
    bool _stopping = false;
#else
    void Run();

    std::chrono::milliseconds _timeout;
    std::mutex _mutex;
    std::condition_variable _wake;
    std::deque<Job> _queue;
    bool _stopping = false;
    std::atomic<bool> _cancel{false};
    std::thread _thread;
#endif
};

// The cancelled response of a request that never ran.
Response Cancelled();

// Why the server address must not be used, or none when it may: it has to be an http:// or
// https:// address with a host, and plain http only on this machine, where nobody can listen
// in. The reason never quotes the address.
std::optional<std::string> AddressProblem(const std::string& server);
// The address without its trailing "/"; throws RefusedServer ("the server address ...") for one
// AddressProblem names.
std::string CheckedAddress(const std::string& server);
// 127.0.0.0/8, ::1 (bracketed or not) and localhost.
bool IsLoopbackHost(std::string_view host);

// Percent-encoding of everything but the unreserved characters, for a query parameter.
std::string Escape(std::string_view text);

}  // namespace lockstep::http
