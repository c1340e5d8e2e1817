// Start-up from the shipped catalogue: shows the splash, reads the published levels and the
// unlocked level kept on the device, and releases the splash. The backend's sign-in and download
// take this place once there is a backend.
#pragma once

#include <filesystem>

#include "platform/Component.h"

namespace lockstep {

class StartUp : public Component {
  public:
    explicit StartUp(std::filesystem::path catalogue) : _catalogue(std::move(catalogue)) {}
    void OnStart() override;

  private:
    std::filesystem::path _catalogue;
};

}  // namespace lockstep
