// Failures of backend calls, by an integer code. All codes the game uses are listed here.
#pragma once

#include <exception>
#include <stdexcept>
#include <string>

namespace lockstep {

namespace BackendCode {
// The store or the server failed in a way the game cannot act on.
inline constexpr int InternalError = 1;
// The server could not be reached: no connection, an unknown host, a broken transfer, a
// certificate that did not verify, or a client that was closed with the call still waiting.
inline constexpr int ConnectionFailed = 100;
// A record named by objectId does not exist, or the player may not see it.
inline constexpr int ObjectNotFound = 101;
// A query or a key the store cannot take (an empty class name, a key starting with "_").
inline constexpr int InvalidQuery = 102;
// A value the store refuses for a key (for example a password that is empty).
inline constexpr int InvalidValue = 111;
// A new record named by an objectId that a record already has: a create sent again that landed
// the first time.
inline constexpr int DuplicateValue = 137;
// The server's rules refuse the call: what no player may do (setting "checked", changing
// another player's record, listing users).
inline constexpr int OperationForbidden = 119;
// The server took longer than the client waits for an answer.
inline constexpr int Timeout = 124;
// The server asks the client to slow down (HTTP 429): too many sign-ups or log-ins.
inline constexpr int RateLimited = 155;
// A write sent again under the id of one the server has already applied: the first attempt
// landed, and its answer was lost.
inline constexpr int DuplicateRequest = 159;
// Sign-up with a user name that is already taken.
inline constexpr int UsernameTaken = 202;
// The signed-in player's session is no longer valid, on a call other than Become (where it is
// NoSuchUser).
inline constexpr int InvalidSessionToken = 209;
// No such user: an unknown user name or a wrong password at log-in, or a session token that
// belongs to no user. The one code sign-in reacts to.
inline constexpr int NoSuchUser = 211;
}  // namespace BackendCode

class BackendError : public std::runtime_error {
  public:
    BackendError(int code, const std::string& message)
        : std::runtime_error("backend error " + std::to_string(code) + ": " + message),
          Code(code) {}
    int Code;
};

// The code of a failed call; InternalError for a failure that is no BackendError.
inline int BackendCodeOf(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const BackendError& e) {
        return e.Code;
    } catch (...) {
        return BackendCode::InternalError;
    }
}

}  // namespace lockstep
