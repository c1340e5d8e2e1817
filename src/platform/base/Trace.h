// The trace: one JSON object a line for each thing a player would notice, stamped with the game
// clock and the frame number. Silent unless given a stream.
#pragma once

#include <cmath>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string_view>

#include "platform/base/Clock.h"

namespace lockstep {

class Trace {
  public:
    using Fields = nlohmann::ordered_json;

    explicit Trace(const Clock& clock) : _clock(clock) {}

    void SetOutput(std::ostream* out) { _out = out; }
    bool Enabled() const { return _out != nullptr; }
    // A line could not be written or flushed (a full disk): the trace is incomplete. The game
    // goes on regardless; whoever gave the stream decides what to tell.
    bool Failed() const { return _failed; }

    // Writes {"t":…, "f":…, "ev": ev, …fields} and flushes, so that a crash keeps what came before.
    void Emit(std::string_view ev, const Fields& fields = Fields::object());

    // A float as a trace number: four decimals keep 0.4f from reading 0.4000000059604645.
    static double Readable(float value) {
        return std::round(static_cast<double>(value) * 1e4) / 1e4;
    }

  private:
    const Clock& _clock;
    std::ostream* _out = nullptr;
    bool _failed = false;
};

}  // namespace lockstep
