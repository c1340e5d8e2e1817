// What the harnesses share: a private folder for readers that take a path, the input as text,
// and an error log that keeps quiet.
#pragma once

#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "platform/base/Clock.h"
#include "platform/base/ErrorLog.h"
#include "platform/base/Trace.h"

namespace lockstep::fuzz {

inline std::string_view Text(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// Made once a process, readable by the user alone, so harnesses running side by side (and other
// users) never see each other's files; removed when the harness ends normally. A crash leaves it
// for whoever looks into the crash.
inline const std::filesystem::path& PrivateFolder() {
    // Never destroyed, so that the clean-up at exit still has it.
    static const auto* folder = [] {
        const char* base = getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/lockstep-fuzz.XXXXXX";
        if (!mkdtemp(pattern.data())) {
            perror("mkdtemp");
            abort();
        }
        return new std::filesystem::path(pattern);
    }();
    static const int cleanUp = atexit([] { std::filesystem::remove_all(*folder); });
    (void)cleanUp;
    return *folder;
}

// Replaces whatever the previous input left under `name` in the private folder.
inline std::filesystem::path WriteInput(const std::string& name, std::string_view contents) {
    const auto file = PrivateFolder() / name;
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(contents.data(), static_cast<std::streamsize>(contents.size()));
    return file;
}

// Readers report bad files here; the harness reads the messages, nobody else needs them.
struct QuietLog {
    QuietLog() { Errors.Quiet = true; }
    Clock GameClock;
    Trace Events{GameClock};
    ErrorLog Errors{Events};
};

}  // namespace lockstep::fuzz
