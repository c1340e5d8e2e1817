/*
 * Checks that a TracedAudio between its caller and a device passes on only calls that change what
 * is heard, and traces each of those. The test makes calls in a fixed order and compares two whole
 * records: the strings Recording gathers as the device, and the text the Trace writes. An extra,
 * missing or reordered call therefore fails it.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/base/Trace.h"
#include "platform/engine/Audio.h"

namespace lockstep {
namespace {

struct Recording : AudioOutput {
    std::vector<std::string> calls;
    void PlayMusic(const std::string& clip, bool loop, float volume) override {
        // std::to_string gives a float six decimals, so 0.25 is recorded as 0.250000.
        calls.push_back("music " + clip + (loop ? " loop " : " once ") + std::to_string(volume));
    }
    void SetMusicVolume(float volume) override {
        calls.push_back("volume " + std::to_string(volume));
    }
    void StopMusic() override { calls.push_back("stop"); }
    void PlayEffect(const std::string& clip, float volume) override {
        calls.push_back("effect " + clip + " " + std::to_string(volume));
    }
};

TEST(TracedAudio, AnnouncesWhatIsHeardAndPassesItOn) {
    Clock clock;
    clock.BeginFrame(0);
    std::ostringstream out;
    Trace trace(clock);
    trace.SetOutput(&out);
    Recording device;
    TracedAudio audio(trace);
    audio.SetDevice(&device);

    audio.PlayMusic("Music", true, 1.0f);
    audio.SetMusicVolume(0.25f);
    audio.SetMusicVolume(0.25f);  // no change: nothing to hear, nothing to announce
    audio.PlayEffect("Move", 0.5f);
    audio.PlayEffect("Move", 0.5f);  // overlapping copies are two plays
    audio.StopMusic();
    // The music has already stopped, so this second stop reaches neither the device nor the trace.
    audio.StopMusic();

    EXPECT_EQ(device.calls,
              (std::vector<std::string>{"music Music loop 1.000000", "volume 0.250000",
                                        "effect Move 0.500000", "effect Move 0.500000", "stop"}));
    // Time and frame stay 0 because the clock begins just one frame; the stop line still carries
    // the last volume, 0.25.
    EXPECT_EQ(out.str(),
              "{\"t\":0.0,\"f\":0,\"ev\":\"music\",\"volume\":1.0,\"playing\":true}\n"
              "{\"t\":0.0,\"f\":0,\"ev\":\"music\",\"volume\":0.25,\"playing\":true}\n"
              "{\"t\":0.0,\"f\":0,\"ev\":\"sound\",\"name\":\"Move\",\"volume\":0.5}\n"
              "{\"t\":0.0,\"f\":0,\"ev\":\"sound\",\"name\":\"Move\",\"volume\":0.5}\n"
              "{\"t\":0.0,\"f\":0,\"ev\":\"music\",\"volume\":0.25,\"playing\":false}\n");
}

}  // namespace
}  // namespace lockstep
