// Synthesises Lockstep's sound effects and its music loop, sample by sample, and writes them as
// 16-bit PCM WAV files. No libraries beyond the C++ standard library; the output is
// deterministic (noise comes from a fixed-seed generator).
//
//   synth OUTDIR            writes OUTDIR/{UIButton,Move,Impact,Dead,Win}.wav (mono) and
//                           OUTDIR/Music.wav (stereo), and prints a report for each
//   synth --check FILE.wav  prints duration, peak and, for a loop, how smoothly its end joins
//                           its start
//
// tools/art/make_sounds.sh builds this, runs it and encodes Music.wav to Ogg Vorbis.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;
constexpr double kPeak = 0.7079457843841379;  // -3 dBFS

using Mono = std::vector<double>;

struct Stereo {
    Mono l, r;
    explicit Stereo(size_t n) : l(n, 0.0), r(n, 0.0) {}
    size_t size() const { return l.size(); }
};

// ---- Small helpers -------------------------------------------------------------------------

struct Noise {  // xorshift32: the same sequence on every machine
    uint32_t s = 0x1234567u;
    double Next() {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return (s / 4294967295.0) * 2.0 - 1.0;
    }
};

struct OnePoleLow {
    double a, y = 0.0;
    explicit OnePoleLow(double cutoffHz) : a(1.0 - std::exp(-kTwoPi * cutoffHz / kRate)) {}
    double operator()(double x) { return y += a * (x - y); }
};

struct BandPass {  // RBJ band-pass (constant peak gain), coefficients set per sample
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    double operator()(double x, double hz, double q) {
        double w = kTwoPi * hz / kRate, alpha = std::sin(w) / (2.0 * q), c = std::cos(w);
        double a0 = 1.0 + alpha;
        double b0 = alpha / a0, b2 = -alpha / a0, a1 = -2.0 * c / a0, a2 = (1.0 - alpha) / a0;
        double y = b0 * x + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

double MidiHz(double note) {
    return 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
}

double Smooth(double x) {  // 0..1 -> 0..1 with flat ends
    x = std::clamp(x, 0.0, 1.0);
    return x * x * (3.0 - 2.0 * x);
}

// A release that decays like exp(-x / tau) and reaches exactly zero at x = length.
double Release(double x, double tau, double length) {
    if (x <= 0) return 1.0;
    if (x >= length) return 0.0;
    return std::exp(-x / tau) * (1.0 - x / length);
}

double PeakOf(const Mono& m) {
    double p = 0;
    for (double v : m) p = std::max(p, std::abs(v));
    return p;
}

void Scale(Mono& m, double k) {
    for (double& v : m) v *= k;
}

// Short fades so a one-shot starts and ends at silence without a click.
void EdgeFades(Mono& m, double inMs, double outMs) {
    size_t in = size_t(inMs * kRate / 1000.0), out = size_t(outMs * kRate / 1000.0);
    for (size_t i = 0; i < in && i < m.size(); ++i) m[i] *= double(i) / in;
    for (size_t i = 0; i < out && i < m.size(); ++i) m[m.size() - 1 - i] *= double(i) / out;
}

// ---- WAV I/O -------------------------------------------------------------------------------

void Put16(std::ofstream& f, uint16_t v) {
    f.put(char(v & 255));
    f.put(char(v >> 8));
}
void Put32(std::ofstream& f, uint32_t v) {
    Put16(f, uint16_t(v & 0xffff));
    Put16(f, uint16_t(v >> 16));
}

int16_t ToPcm(double v) {
    double s = std::round(std::clamp(v, -1.0, 1.0) * 32767.0);
    return int16_t(s);
}

void WriteWav(const std::string& path, const std::vector<const Mono*>& channels) {
    std::ofstream f(path, std::ios::binary);
    uint32_t frames = uint32_t(channels[0]->size());
    uint16_t ch = uint16_t(channels.size());
    uint32_t data = frames * ch * 2;
    f.write("RIFF", 4);
    Put32(f, 36 + data);
    f.write("WAVE", 4);
    f.write("fmt ", 4);
    Put32(f, 16);
    Put16(f, 1);
    Put16(f, ch);
    Put32(f, kRate);
    Put32(f, kRate * ch * 2);
    Put16(f, uint16_t(ch * 2));
    Put16(f, 16);
    f.write("data", 4);
    Put32(f, data);
    for (uint32_t i = 0; i < frames; ++i)
        for (const Mono* c : channels) Put16(f, uint16_t(ToPcm((*c)[i])));
}

bool ReadWav(const std::string& path, int& channels, int& rate, std::vector<Mono>& out) {
    std::ifstream f(path, std::ios::binary);
    std::vector<unsigned char> b((std::istreambuf_iterator<char>(f)), {});
    if (b.size() < 12 || std::string(b.begin(), b.begin() + 4) != "RIFF") return false;
    auto u16 = [&](size_t o) { return uint32_t(b[o] | (b[o + 1] << 8)); };
    auto u32 = [&](size_t o) { return u16(o) | (u16(o + 2) << 16); };
    size_t o = 12;
    channels = 0;
    while (o + 8 <= b.size()) {
        std::string id(b.begin() + long(o), b.begin() + long(o) + 4);
        size_t len = u32(o + 4);
        if (id == "fmt ") {
            channels = int(u16(o + 10));
            rate = int(u32(o + 12));
        }
        if (id == "data" && channels > 0) {
            len = std::min(len, b.size() - o - 8);
            size_t frames = len / (2 * size_t(channels));
            out.assign(size_t(channels), Mono(frames));
            for (size_t i = 0; i < frames; ++i)
                for (int c = 0; c < channels; ++c)
                    out[size_t(c)][i] =
                        int16_t(u16(o + 8 + (i * size_t(channels) + size_t(c)) * 2)) / 32768.0;
            return true;
        }
        o += 8 + len + (len & 1);
    }
    return false;
}

double Db(double v) {
    return v > 0 ? 20.0 * std::log10(v) : -999.0;
}

// How smoothly a loop's last sample leads into its first: the jump there, against the largest
// and the typical step between neighbouring samples inside the file.
void LoopReport(const std::vector<Mono>& ch) {
    for (size_t c = 0; c < ch.size(); ++c) {
        const Mono& m = ch[c];
        double maxStep = 0, sum = 0;
        for (size_t i = 1; i < m.size(); ++i) {
            double d = std::abs(m[i] - m[i - 1]);
            maxStep = std::max(maxStep, d);
            sum += d;
        }
        double seam = std::abs(m.front() - m.back());
        // The curvature at the join (second difference across it) against the same measure
        // everywhere inside: a click would stand far above the inside's 99.9th percentile.
        std::vector<double> curv;
        for (size_t i = 2; i < m.size(); ++i)
            curv.push_back(std::abs(m[i] - 2 * m[i - 1] + m[i - 2]));
        std::sort(curv.begin(), curv.end());
        double p999 = curv[size_t(double(curv.size()) * 0.999)];
        size_t n = m.size();
        double joinCurv = std::max(std::abs(m[0] - 2 * m[n - 1] + m[n - 2]),
                                   std::abs(m[1] - 2 * m[0] + m[n - 1]));
        std::printf(
            "    channel %zu: last %.5f first %.5f, jump %.5f (mean step %.5f, max %.5f);"
            " curvature at the join %.5f (inside: 99.9%% below %.5f)\n",
            c, m.back(), m.front(), seam, sum / double(m.size() - 1), maxStep, joinCurv, p999);
    }
}

void Report(const std::string& name, const std::vector<Mono>& ch, bool loop) {
    double peak = 0, rms = 0;
    size_t n = ch[0].size();
    for (const Mono& m : ch) {
        peak = std::max(peak, PeakOf(m));
        for (double v : m) rms += v * v;
    }
    rms = std::sqrt(rms / double(n * ch.size()));
    std::printf("%-10s %zu ch  %8.3f s  peak %6.2f dBFS  rms %6.2f dBFS\n", name.c_str(), ch.size(),
                double(n) / kRate, Db(peak), Db(rms));
    if (loop) LoopReport(ch);
}

// ---- Sound effects -------------------------------------------------------------------------

Mono Samples(double seconds) {
    return Mono(size_t(seconds * kRate), 0.0);
}

// A soft click: a short, rounded "tock" with a little air on top.
Mono UIButton() {
    Mono m = Samples(0.09);
    Noise noise;
    OnePoleLow lp(3500);
    for (size_t i = 0; i < m.size(); ++i) {
        double t = double(i) / kRate;
        double body = std::sin(kTwoPi * 1150 * t) * std::exp(-t / 0.011);
        double low = 0.45 * std::sin(kTwoPi * 575 * t) * std::exp(-t / 0.018);
        double top = 0.18 * std::sin(kTwoPi * 2300 * t + 0.7) * std::exp(-t / 0.005);
        double air = 0.18 * lp(noise.Next()) * std::exp(-t / 0.0025);
        m[i] = body + low + top + air;
    }
    EdgeFades(m, 0.6, 15);
    return m;
}

// A gentle slide and tick: a breath of band-passed noise rising in pitch, and a soft wooden tick.
Mono Move() {
    Mono m = Samples(0.16);
    Noise noise;
    OnePoleLow soft1(2400), soft2(2400);
    BandPass bp;
    double phase = 0;
    for (size_t i = 0; i < m.size(); ++i) {
        double t = double(i) / kRate;
        double swell = Smooth(t / 0.035) * (1.0 - Smooth((t - 0.03) / 0.12));
        double slide = 4.0 * bp(soft2(soft1(noise.Next())), 500 + 1100 * t / 0.16, 2.5) * swell;
        double f = 520 + 160 * std::exp(-t / 0.02);
        phase += kTwoPi * f / kRate;
        double env = t < 0.004 ? t / 0.004 : std::exp(-(t - 0.004) / 0.028);
        double tick = (std::sin(phase) + 0.12 * std::sin(2 * phase)) * env;
        m[i] = 0.5 * slide + 0.8 * tick;
    }
    EdgeFades(m, 1, 20);
    return m;
}

// A muted thud: a low body that drops in pitch, with a dull knock at the start.
Mono Impact() {
    Mono m = Samples(0.32);
    Noise noise;
    OnePoleLow lp1(450), lp2(450), out1(1600), out2(1600);
    double phase = 0;
    for (size_t i = 0; i < m.size(); ++i) {
        double t = double(i) / kRate;
        double f = 58 + 110 * std::exp(-t / 0.028);
        phase += kTwoPi * f / kRate;
        double env = (t < 0.002 ? t / 0.002 : 1.0) * std::exp(-t / 0.075);
        double body = (std::sin(phase) + 0.28 * std::sin(2 * phase + 0.3)) * env;
        double knock = 1.6 * lp2(lp1(noise.Next())) * std::exp(-t / 0.014);
        m[i] = out2(out1(std::tanh(1.4 * (body + knock)) / std::tanh(1.4)));
    }
    EdgeFades(m, 0.5, 40);
    return m;
}

// A short descending fail tone: a soft triangle-like voice (with a fourth below) sliding down
// an octave, a slow vibrato, fading as it falls.
Mono Dead() {
    const double len = 0.62;
    Mono m = Samples(len);
    double p1 = 0, p2 = 0;
    for (size_t i = 0; i < m.size(); ++i) {
        double t = double(i) / kRate;
        double glide = std::pow(2.0, -Smooth(t / 0.52));  // 1 -> 1/2
        double vib = 1.0 + 0.012 * Smooth(t / 0.25) * std::sin(kTwoPi * 6.0 * t);
        double f = 494.0 * glide * vib;
        p1 += kTwoPi * f / kRate;
        p2 += kTwoPi * f * 0.75 / kRate;
        auto tri = [](double p) {
            return std::sin(p) - std::sin(3 * p) / 9.0 + std::sin(5 * p) / 25.0;
        };
        double env = Smooth(t / 0.012) * std::pow(1.0 - t / len, 1.6);
        m[i] = (tri(p1) + 0.45 * tri(p2)) * env;
    }
    EdgeFades(m, 1, 30);
    return m;
}

// A bell: partials with their own decays (the fourth slightly inharmonic, for shine).
void AddBell(Mono& m, double start, double hz, double amp, double decay) {
    struct Partial {
        double ratio, gain, tau;
    };
    const std::array<Partial, 4> parts{
        {{1.0, 1.0, 1.0}, {2.0, 0.32, 0.5}, {3.0, 0.12, 0.25}, {4.17, 0.07, 0.1}}};
    size_t s0 = size_t(start * kRate);
    for (size_t i = s0; i < m.size(); ++i) {
        double t = double(i - s0) / kRate;
        double attack = Smooth(t / 0.003);
        double v = 0;
        for (const Partial& p : parts)
            v += p.gain * std::sin(kTwoPi * hz * p.ratio * t) * std::exp(-t / (decay * p.tau));
        m[i] += amp * attack * v;
    }
}

// A short bright rising chime: D major arpeggio up to the octave, the last note left to ring.
Mono Win() {
    Mono m = Samples(1.45);
    const std::array<double, 4> notes{74, 78, 81, 86};  // D5 F#5 A5 D6
    for (size_t k = 0; k < notes.size(); ++k) {
        bool last = k + 1 == notes.size();
        AddBell(m, 0.08 * double(k), MidiHz(notes[k]), last ? 1.0 : 0.8, last ? 0.7 : 0.32);
    }
    AddBell(m, 0.24, MidiHz(93), 0.22, 0.45);  // a high A6 sparkle over the last note
    EdgeFades(m, 0.5, 120);
    return m;
}

// ---- Music ---------------------------------------------------------------------------------
//
// 72 beats a minute in 4/4: a beat is exactly 36750 samples and a bar 147000, so the 24 bars
// are exactly 80 s. Everything is rendered into a circular buffer: a note's tail that runs
// past the end continues at the start, and the delay and reverb run round the loop twice, so
// the end flows into the start with nothing cut. The last bar (A sus to A7) leads back to the
// first (D).

constexpr int kBeat = kRate * 60 / 72;
constexpr int kBar = 4 * kBeat;
constexpr int kBars = 24;
constexpr size_t kLoop = size_t(kBar) * kBars;

struct Chord {
    double beats;
    int bass;
    std::vector<int> pad;
};

// Pad voicings stay within A3..A4 so the chords move by small steps.
const std::vector<int> kDmaj9{57, 61, 64, 66}, kBm9{57, 61, 62, 66}, kGmaj9{57, 59, 62, 66},
    kA9sus{55, 59, 62, 64}, kA7{55, 57, 61, 64}, kFsm7{57, 61, 64, 69}, kEm9{55, 59, 62, 66},
    kGm6{55, 58, 62, 64};
constexpr int D = 38, E = 40, Fs = 42, G = 43, A = 45, B = 47;

std::vector<Chord> Progression() {
    return {
        {4, D, kDmaj9}, {4, B, kBm9},   {4, G, kGmaj9}, {4, A, kA9sus}, {4, D, kDmaj9},
        {4, Fs, kFsm7}, {4, G, kGmaj9}, {4, G, kGm6},   {4, E, kEm9},   {4, A, kA9sus},
        {4, Fs, kFsm7}, {4, B, kBm9},   {4, E, kEm9},   {4, G, kGmaj9}, {4, A, kA9sus},
        {4, A, kA7},    {4, D, kDmaj9}, {4, B, kBm9},   {4, G, kGmaj9}, {4, G, kGm6},
        {4, E, kEm9},   {4, Fs, kFsm7}, {4, G, kGmaj9}, {2, A, kA9sus}, {2, A, kA7},
    };
}

struct Note {
    double beat;
    int midi;
    double beats;
    double vel;
};

// The melody, bar by bar: (beat in bar, note, length in beats). MIDI: A4 69, B4 71, C#5 73,
// D5 74, E5 76, F#5 78, G5 79, A5 81, B5 83, C#6 85, D6 86, Bb4 70.
std::vector<Note> Melody() {
    const std::vector<std::vector<std::array<double, 3>>> bars = {
        {{0, 78, 1.5}, {1.5, 76, 0.5}, {2, 81, 2}},
        {{0, 78, 1}, {1, 74, 1}, {2, 73, 2}},
        {{0, 74, 1.5}, {1.5, 76, 0.5}, {2, 71, 2}},
        {{0, 76, 2}, {2, 74, 1}, {3, 71, 1}},
        {{0, 69, 1}, {1, 74, 1}, {2, 78, 1}, {3, 81, 1}},
        {{0, 85, 2}, {2, 81, 1}, {3, 76, 1}},
        {{0, 78, 3}, {3, 74, 1}},
        {{0, 76, 1.5}, {1.5, 74, 0.5}, {2, 70, 2}},
        {{1, 71, 1}, {2, 74, 1}, {3, 78, 1}},
        {{0, 76, 3}, {3, 74, 1}},
        {{0, 73, 1}, {1, 76, 1}, {2, 81, 2}},
        {{0, 78, 2}, {2, 74, 1}, {3, 73, 1}},
        {{0, 71, 2}, {2, 76, 1}, {3, 78, 1}},
        {{0, 79, 1.5}, {1.5, 78, 0.5}, {2, 74, 2}},
        {{0, 76, 4}},
        {{1, 73, 1}, {2, 76, 1}, {3, 79, 1}},
        {{0, 78, 1.5}, {1.5, 81, 0.5}, {2, 86, 2}},
        {{0, 85, 1}, {1, 83, 1}, {2, 78, 2}},
        {{0, 83, 1.5}, {1.5, 81, 0.5}, {2, 74, 2}},
        {{0, 76, 2}, {2, 74, 1}, {3, 70, 1}},
        {{0, 71, 1.5}, {1.5, 74, 0.5}, {2, 79, 2}},
        {{0, 78, 1.5}, {1.5, 76, 0.5}, {2, 73, 2}},
        {{0, 74, 2}, {2, 71, 2}},
        {{0, 69, 2}, {2, 73, 1}, {3, 76, 1}},
    };
    std::vector<Note> out;
    for (size_t b = 0; b < bars.size(); ++b)
        for (const auto& n : bars[b]) {
            double vel = n[0] == 0 ? 1.0 : (n[0] == 2 ? 0.9 : 0.78);
            out.push_back({double(b) * 4 + n[0], int(n[1]), n[2], vel});
        }
    return out;
}

void AddCircular(Mono& buf, size_t at, double v) {
    buf[at % buf.size()] += v;
}

// A soft pad voice: a sine with a few quiet harmonics, from a one-cycle table.
struct Table {
    std::vector<double> t;
    explicit Table(const std::vector<double>& harmonics) : t(4096) {
        for (size_t i = 0; i < t.size(); ++i) {
            double p = kTwoPi * double(i) / double(t.size()), v = 0;
            for (size_t h = 0; h < harmonics.size(); ++h)
                v += harmonics[h] * std::sin(p * double(h + 1));
            t[i] = v;
        }
    }
    double At(double phase01) const {  // phase in cycles, linear interpolation
        double x = (phase01 - std::floor(phase01)) * double(t.size());
        size_t i = size_t(x) % t.size();
        double f = x - std::floor(x);
        return t[i] + (t[(i + 1) % t.size()] - t[i]) * f;
    }
};

void RenderPads(Stereo& out, const std::vector<Chord>& prog) {
    // Chord start sample of each entry.
    std::vector<size_t> starts;
    size_t at = 0;
    for (const Chord& c : prog) {
        starts.push_back(at);
        at += size_t(c.beats * kBeat);
    }
    const size_t n = prog.size();
    auto has = [&](size_t k, int note) {
        const auto& p = prog[k % n].pad;
        return std::find(p.begin(), p.end(), note) != p.end();
    };
    Table table({1.0, 0.22, 0.07, 0.03});
    const double attack = 1.3 * kRate, release = 2.2 * kRate;
    for (size_t k = 0; k < n; ++k)
        for (int note : prog[k].pad) {
            if (has(k + n - 1, note))
                continue;  // held over from the previous chord (round the loop)
            size_t held = 1;
            while (held < n && has(k + held, note)) ++held;
            size_t len = 0;
            for (size_t j = 0; j < held; ++j) len += size_t(prog[(k + j) % n].beats * kBeat);
            double hz = MidiHz(note);
            // Two copies a few cents apart, one to each side, for a slow chorus.
            for (int side = 0; side < 2; ++side) {
                double detune = side == 0 ? 0.9983 : 1.0017;
                double phase = 0.37 * note + 0.5 * side;
                Mono& near = side == 0 ? out.l : out.r;
                Mono& far = side == 0 ? out.r : out.l;
                size_t total = len + size_t(release);
                for (size_t i = 0; i < total; ++i) {
                    double env = Smooth(double(i) / attack);
                    if (i > len) env *= 0.5 + 0.5 * std::cos(kPi * double(i - len) / release);
                    phase += hz * detune / kRate;
                    double v = 0.05 * env * table.At(phase);
                    size_t s = starts[k] + i;
                    AddCircular(near, s, 0.72 * v);
                    AddCircular(far, s, 0.28 * v);
                }
            }
        }
    // A slow swell every two bars (it divides the loop, so it joins too).
    for (size_t i = 0; i < out.size(); ++i) {
        double g = 1.0 + 0.1 * std::sin(kTwoPi * double(i) / (2.0 * kBar));
        out.l[i] *= g;
        out.r[i] *= g;
    }
}

void RenderBass(Stereo& out, const std::vector<Chord>& prog) {
    size_t at = 0;
    for (const Chord& c : prog) {
        // The root on the downbeat, and a quieter one on the "and" of beat 3.
        std::vector<std::array<double, 3>> hits{{0, c.beats >= 4 ? 2.5 : 1.5, 1.0}};
        if (c.beats >= 4) hits.push_back({2.5, 1.5, 0.55});
        for (const auto& h : hits) {
            double hz = MidiHz(c.bass);
            size_t start = at + size_t(h[0] * kBeat), len = size_t(h[1] * kBeat);
            size_t total = len + size_t(0.6 * kRate);
            double phase = 0;
            for (size_t i = 0; i < total; ++i) {
                double t = double(i) / kRate;
                double env = Smooth(t / 0.03) * (0.55 + 0.45 * std::exp(-t / 0.35));
                env *= Release(double(i) - double(len), 0.12 * kRate, 0.6 * kRate);
                phase += kTwoPi * hz / kRate;
                double v =
                    0.14 * h[2] * env *
                    (std::sin(phase) + 0.3 * std::sin(2 * phase) + 0.08 * std::sin(3 * phase));
                AddCircular(out.l, start + i, v);
                AddCircular(out.r, start + i, v);
            }
        }
        at += size_t(c.beats * kBeat);
    }
}

// A soft electric-piano bell (two-operator FM) for the melody.
void RenderMelody(Mono& dry, const std::vector<Note>& notes) {
    for (const Note& n : notes) {
        double hz = MidiHz(n.midi);
        size_t start = size_t(n.beat * kBeat), len = size_t(n.beats * kBeat);
        size_t total = len + size_t(1.4 * kRate);
        double pc = 0, pm = 0;
        for (size_t i = 0; i < total; ++i) {
            double t = double(i) / kRate;
            double index = 1.4 * std::exp(-t / 0.22) + 0.25;
            pc += kTwoPi * hz / kRate;
            pm += kTwoPi * hz * 1.0 / kRate;
            double env = Smooth(t / 0.006) * std::exp(-t / 1.3);
            env *= Release(double(i) - double(len), 0.35 * kRate, 1.4 * kRate);
            double v = std::sin(pc + index * std::sin(pm)) * env * n.vel * 0.28;
            AddCircular(dry, start + i, v);
        }
    }
}

// A ping-pong echo of a dotted quarter, darkened on each repeat; run twice round the loop so
// the echoes of the last notes sound at the start.
void PingPong(const Mono& in, Stereo& out, double send) {
    const size_t d = size_t(1.5 * kBeat), n = in.size();
    Mono bl(n, 0.0), br(n, 0.0);
    OnePoleLow lpl(3200), lpr(3200);
    for (int pass = 0; pass < 2; ++pass)
        for (size_t i = 0; i < n; ++i) {
            double fromR = br[(i + n - d) % n], fromL = bl[(i + n - d) % n];
            bl[i] = lpl(send * in[i] + 0.42 * fromR);
            br[i] = lpr(0.42 * fromL);
        }
    for (size_t i = 0; i < n; ++i) {
        out.l[i] += 0.6 * bl[i];
        out.r[i] += 0.6 * br[i];
    }
}

// A small Schroeder-style reverb: parallel damped combs then series all-passes per side, run
// twice round the loop.
void Reverb(const Stereo& in, Stereo& out, double wet) {
    const std::array<size_t, 8> combs{1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
    const std::array<size_t, 4> alls{556, 441, 341, 225};
    const size_t n = in.size();
    for (int side = 0; side < 2; ++side) {
        const Mono& x = side == 0 ? in.l : in.r;
        Mono& y = side == 0 ? out.l : out.r;
        size_t spread = side == 0 ? 0 : 23;
        std::vector<Mono> cb;
        std::vector<double> damp(combs.size(), 0.0);
        std::vector<size_t> ci(combs.size(), 0);
        for (size_t c : combs) cb.emplace_back(c + spread, 0.0);
        std::vector<Mono> ab;
        std::vector<size_t> ai(alls.size(), 0);
        for (size_t a : alls) ab.emplace_back(a + spread, 0.0);
        for (int pass = 0; pass < 2; ++pass)
            for (size_t i = 0; i < n; ++i) {
                double input = 0.015 * x[i], acc = 0;
                for (size_t c = 0; c < cb.size(); ++c) {
                    double o = cb[c][ci[c]];
                    damp[c] = o * 0.75 + damp[c] * 0.25;
                    cb[c][ci[c]] = input + damp[c] * 0.86;
                    ci[c] = (ci[c] + 1) % cb[c].size();
                    acc += o;
                }
                for (size_t a = 0; a < ab.size(); ++a) {
                    double b = ab[a][ai[a]];
                    ab[a][ai[a]] = acc + b * 0.5;
                    acc = b - acc;
                    ai[a] = (ai[a] + 1) % ab[a].size();
                }
                if (pass == 1) y[i] += wet * acc;
            }
    }
}

Stereo Music() {
    std::vector<Chord> prog = Progression();
    Stereo pads(kLoop), mix(kLoop);
    RenderPads(pads, prog);
    RenderBass(mix, prog);
    Mono melody(kLoop, 0.0);
    RenderMelody(melody, Melody());
    for (size_t i = 0; i < kLoop; ++i) {
        mix.l[i] += pads.l[i] + 0.46 * melody[i];
        mix.r[i] += pads.r[i] + 0.54 * melody[i];
    }
    Stereo sends(kLoop);
    for (size_t i = 0; i < kLoop; ++i) {
        sends.l[i] = 0.7 * pads.l[i] + melody[i];
        sends.r[i] = 0.7 * pads.r[i] + melody[i];
    }
    PingPong(melody, mix, 0.5);
    Reverb(sends, mix, 1.0);
    return mix;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--check") {
        int ch = 0, rate = 0;
        std::vector<Mono> data;
        if (!ReadWav(argv[2], ch, rate, data)) {
            std::fprintf(stderr, "cannot read %s\n", argv[2]);
            return 1;
        }
        std::string name = argv[2];
        name = name.substr(name.find_last_of('/') + 1);
        Report(name, data, true);
        return 0;
    }
    if (argc != 2) {
        std::fprintf(stderr, "usage: synth OUTDIR | synth --check FILE.wav\n");
        return 2;
    }
    std::string dir = argv[1];
    struct Effect {
        const char* name;
        Mono (*make)();
    };
    const Effect effects[] = {
        {"UIButton", UIButton}, {"Move", Move}, {"Impact", Impact}, {"Dead", Dead}, {"Win", Win}};
    for (const Effect& e : effects) {
        Mono m = e.make();
        Scale(m, kPeak / PeakOf(m));
        WriteWav(dir + "/" + e.name + ".wav", {&m});
        Report(e.name, {m}, false);
    }
    Stereo music = Music();
    double peak = std::max(PeakOf(music.l), PeakOf(music.r));
    Scale(music.l, kPeak / peak);
    Scale(music.r, kPeak / peak);
    WriteWav(dir + "/Music.wav", {&music.l, &music.r});
    Report("Music", {music.l, music.r}, true);
    return 0;
}
