// The one table from the server's answers to the game's codes (BackendError.h). The game reacts
// to a few codes only, and the server says the same thing differently by call: an unknown name
// or a wrong password at log-in is its "object not found", a dead session at Become is its
// "invalid session token", and both are the game's NoSuchUser.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/backend/remote/Http.h"

namespace lockstep::rest {

// The calls whose failures mean something of their own.
enum class Call { SignUp, LogIn, Become, Other };

// The game's code for an answer that is not a success: its HTTP status and the server's own
// code, none when the body carries none.
int CodeForAnswer(Call call, long status, std::optional<int> serverCode);
// The game's code for a transfer that got no answer, from libcurl's code.
int CodeForTransfer(int curlCode);

// The JSON object a successful answer carries. Anything else throws BackendError with the code
// from the table and a message of `what` (method and path, never the query), the server's own
// message and code; each of `secrets` that the message would quote is blanked out.
nlohmann::json TakeAnswer(Call call, const http::Response& response, const std::string& what,
                          const std::vector<std::string>& secrets = {});

}  // namespace lockstep::rest
