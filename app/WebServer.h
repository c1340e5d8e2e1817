// The server a page plays on, as the server that serves the page tells it: config.json beside
// the page, in the form of backend.json, its Server relative to the page (the server's nginx
// serves the API beside it) or a whole address. A page served without one plays on the embedded
// store.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>

#include "platform/backend/BackendSettings.h"

namespace lockstep {

// Asks for config.json and calls `ready` with what it names, Server made whole, on the frame
// thread. The last answer is kept in `dataDir` as backend.json and decides while the page's
// server gives none (offline after the first visit). Settings that cannot be used go to `failed`
// (never quoted), and `ready` gets none.
void AskPageServer(const std::filesystem::path& dataDir,
                   std::function<void(std::optional<BackendSettings>)> ready,
                   std::function<void(const std::string&)> failed);

}  // namespace lockstep
