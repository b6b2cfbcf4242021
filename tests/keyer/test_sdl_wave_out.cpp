// The SDL layer: its ring and lead worked by hand through the callback's own step,
// then the real thing on SDL's disk driver, whose file is the stream the device got.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <numeric>
#include <optional>
#include <thread>

#include <SDL.h>
#include <unistd.h>

#include "keyer/sdl_wave_out.h"
#include "keyer_rig.h"
#include "stream_joins.h"
#include "tools/element_timing.h"

namespace {

std::vector<std::int16_t> ramp(std::size_t n, int from = 1) {
    std::vector<std::int16_t> v(n);
    for (std::size_t i = 0; i < n; ++i)
        v[i] = static_cast<std::int16_t>((from + static_cast<int>(i)) % 30000 + 1);
    return v;
}

std::vector<std::int16_t> feed(SdlWaveOut& out, std::size_t frames) {
    std::vector<std::int16_t> v(frames, 0x5555);
    out.feed(v.data(), frames);
    return v;
}

// Sets an environment variable for the life of the object.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }

  private:
    const char* name_;
    std::optional<std::string> old_;
};

}  // namespace

TEST(SdlRing, PlaysWhatWasWrittenThenZeros) {
    SdlWaveOut out;
    const auto a = ramp(300), b = ramp(500, 7000);
    out.write(a.data(), a.size());
    out.write(b.data(), b.size());
    std::vector<std::int16_t> heard;
    for (int i = 0; i < 4; ++i) {
        const auto p = feed(out, 256);
        heard.insert(heard.end(), p.begin(), p.end());
    }
    std::vector<std::int16_t> want = a;
    want.insert(want.end(), b.begin(), b.end());
    want.resize(1024, 0);
    EXPECT_EQ(heard, want);
    EXPECT_EQ(out.samples_played(), 800u);
    EXPECT_EQ(out.samples_queued(), 0u);
}

TEST(SdlRing, WrapsRoundItsEndWithoutLosingASample) {
    SdlWaveOut out;
    std::vector<std::int16_t> written, heard;
    const std::size_t sizes[] = {67200, 1920, 40000, 333, 67200, 12345};
    for (int round = 0; round < 3; ++round) {
        for (std::size_t n : sizes) {
            const auto buf = ramp(n, static_cast<int>(written.size()));
            out.write(buf.data(), buf.size());
            written.insert(written.end(), buf.begin(), buf.end());
            while (out.samples_queued() > 0) {
                const auto p = feed(out, std::min<std::size_t>(256, out.samples_queued()));
                heard.insert(heard.end(), p.begin(), p.end());
            }
        }
    }
    EXPECT_GT(written.size(), 2 * SdlWaveOut::ring_samples);
    EXPECT_EQ(heard, written);
}

TEST(SdlRing, ABufferIsDoneOnceNoMoreThanTheLeadIsQueued) {
    struct Case {
        int lead_ms;
        std::size_t buffer;
        std::size_t periods_before_done;  // of 256 frames
    };
    const Case cases[] = {
        {200, 1000, 0},   // shorter than the lead: done when written
        {200, 1600, 0},   // exactly the lead
        {200, 1601, 1},   // one sample over: after the first period
        {200, 4000, 10},  // 4000 - 10 * 256 = 1440 <= 1600
        {40, 4000, 15},   // 4000 - 15 * 256 = 160 <= 320
        {0, 512, 2},      // no lead: only when the last sample has been taken
    };
    for (const Case& c : cases) {
        SdlWaveOut out(c.lead_ms);
        const auto buf = ramp(c.buffer);
        out.write(buf.data(), buf.size());
        std::size_t periods = 0;
        while (out.holds_buffer() && periods < 1000) {
            feed(out, 256);
            ++periods;
        }
        EXPECT_EQ(periods, c.periods_before_done) << c.lead_ms << " ms, " << c.buffer;
    }
}

TEST(SdlRing, ABufferWrittenWhileThePeriodIsTakenIsJudgedByItsOwnEnd) {
    // The keyer writes the next character as soon as the last is reported, on its own
    // thread, so a write can land while the device thread is inside a period. The new
    // buffer must then still be held until its own samples are within the lead.
    struct Case {
        int lead_ms;
        std::size_t first, second;
        std::size_t periods;  // of 256 frames, from the one the write landed in
    };
    const Case cases[] = {
        {0, 256, 1000, 5},     // no lead: the landing period, then all 1000 samples
        {200, 100, 4000, 11},  // the landing period, then 4000 - 10 * 256 = 1440 <= 1600
        {40, 2000, 700, 3},    // the landing period plays the first one's tail; 700 - 512 <= 320
    };
    for (const Case& c : cases) {
        SdlWaveOut out(c.lead_ms);
        const auto a = ramp(c.first), b = ramp(c.second, 9000);
        out.write(a.data(), a.size());
        while (out.holds_buffer()) feed(out, 256);
        // The next buffer lands inside the period that takes the first one's tail.
        bool landed = false;
        out.interleave_in_feed([&] {
            if (landed) return;
            landed = true;
            out.write(b.data(), b.size());
        });
        std::size_t periods = 0;
        const std::uint64_t end_of_second = c.first + c.second;
        do {
            feed(out, 256);
            ++periods;
            if (!out.holds_buffer()) {
                EXPECT_LE(end_of_second - out.samples_played(),
                          static_cast<std::uint64_t>(c.lead_ms) * 8)
                    << "reported with more than the lead still queued";
            }
        } while (out.holds_buffer() && periods < 1000);
        ASSERT_TRUE(landed);
        EXPECT_EQ(periods, c.periods) << c.lead_ms << " ms, " << c.first << " + " << c.second;
    }
}

TEST(SdlRing, TheLoopIsMixedInAndHeldAtTheLimits) {
    SdlWaveOut out;
    const std::vector<std::int16_t> keyed = {30000, -30000, 100, -100, 32767, 0, 0};
    const std::vector<std::int16_t> loop = {5000, -5000, -200};
    out.play_loop(loop);
    out.write(keyed.data(), keyed.size());
    const auto heard = feed(out, 10);
    std::vector<std::int16_t> want;
    for (std::size_t i = 0; i < 10; ++i) {
        const long sum = (i < keyed.size() ? keyed[i] : 0) + loop[i % loop.size()];
        want.push_back(static_cast<std::int16_t>(std::clamp(sum, -32768L, 32767L)));
    }
    EXPECT_EQ(heard, want);
    // The loop goes on where it stopped, and stopping it leaves the keyer alone.
    EXPECT_EQ(feed(out, 2), (std::vector<std::int16_t>{loop[1], loop[2]}));
    out.stop_loop();
    EXPECT_EQ(feed(out, 3), std::vector<std::int16_t>(3, 0));
    out.play_loop({});
    EXPECT_EQ(feed(out, 3), std::vector<std::int16_t>(3, 0)) << "an empty loop is silence";
}

TEST(SdlDevice, NoDriverGivesCodeSixAndSaysWhy) {
    ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
    SdlWaveOut out;
    EXPECT_EQ(out.open([] {}), 6);
    EXPECT_FALSE(out.is_open());
    EXPECT_FALSE(out.last_error().empty());
    out.close();  // closing what never opened is harmless
}

namespace {

struct DiskRun {
    std::vector<std::int16_t> capture;
    std::vector<std::vector<std::int16_t>> rendered;
    int played_out = 0;
    bool key_down_after = true;
    std::string file;
};

// Sends `text` through the keyer and the real SDL layer on the disk driver.
DiskRun send_to_disk(const Text& text, int wpm, const std::string& name) {
    DiskRun run;
    run.file = (std::filesystem::temp_directory_path() / (std::to_string(::getpid()) + "_" + name))
                   .string();
    std::filesystem::remove(run.file);
    ScopedEnv driver("SDL_AUDIODRIVER", "disk");
    ScopedEnv file("SDL_DISKAUDIOFILE", run.file);
    {
        SdlWaveOut device;
        FakeEventPump pump;
        FakeRandom random;
        RecordingRobotText robot;
        Keyer keyer(device, random, pump, robot);
        keyer.init_keyer();
        keyer.dot_samples = 9600 / wpm;
        keyer.f = 700;
        keyer.volume_position = 3;
        keyer.build_sine_table();
        keyer.text_played_out = [&] { ++run.played_out; };
        if (keyer.open_audio() != 0) {
            ADD_FAILURE() << "disk driver: " << device.last_error();
            return run;
        }
        // The offline rendering of the same characters, from a keyer of the same sound.
        std::vector<std::int16_t> buf(Keyer::buffer_samples);
        for (char16_t ch : text) {
            const auto n = keyer.render_char(buf.data(), buf.size(), ch) / 2;
            run.rendered.emplace_back(buf.begin(), buf.begin() + n);
        }
        keyer.send_text = text;
        keyer.send_pos = 1;
        keyer.start_keying();
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (keyer.key_down && std::chrono::steady_clock::now() < give_up) pump.process_events();
        run.key_down_after = keyer.key_down;
        keyer.close_audio();  // lets the tail play out into the file
    }
    run.capture = read_capture(run.file);
    return run;
}

}  // namespace

TEST(SdlDevice, DiskCaptureIsTheRenderedCharactersBackToBack) {
    const Text text = u"CQ TEST DE W5AB 5NN 42 TU";
    const DiskRun run = send_to_disk(text, 40, "dashwren_keyer_capture.raw");
    ASSERT_FALSE(run.key_down_after);
    EXPECT_EQ(run.played_out, 1);
    ASSERT_FALSE(run.capture.empty());

    // The stream, from its first sound, is the renderings joined; after them, silence.
    std::vector<std::int16_t> joined;
    for (const auto& r : run.rendered) joined.insert(joined.end(), r.begin(), r.end());
    const auto first_sound = [](const std::vector<std::int16_t>& s) {
        return static_cast<std::size_t>(
            std::find_if(s.begin(), s.end(), [](std::int16_t v) { return v != 0; }) - s.begin());
    };
    const std::size_t cap0 = first_sound(run.capture), ren0 = first_sound(joined);
    ASSERT_LT(cap0, run.capture.size());
    ASSERT_GE(run.capture.size() - cap0, joined.size() - ren0) << "samples were lost";
    std::size_t differ = 0, first_difference = 0;
    for (std::size_t i = 0; i + ren0 < joined.size(); ++i)
        if (run.capture[cap0 + i] != joined[ren0 + i] && differ++ == 0) first_difference = i;
    EXPECT_EQ(differ, 0u) << "first at " << first_difference << " samples into the sound";
    for (std::size_t i = cap0 + joined.size() - ren0; i < run.capture.size(); ++i)
        ASSERT_EQ(run.capture[i], 0) << "sound after the text at " << i;

    const StreamJoins joins = measure_joins(run.capture, run.rendered);
    EXPECT_EQ(joins.characters_found, joins.characters_wanted);
    EXPECT_EQ(joins.tones_differing, 0);
    EXPECT_EQ(std::accumulate(joins.added.begin(), joins.added.end(), 0L), 0L);

    // Every element starts a whole number of dots after the last (the repository's own
    // checker, tools/element_timing.h), in the stream as the keyer joins it; the
    // capture was found the same sample for sample above.
    const element_timing::Timing timing = element_timing::measure(joined);
    EXPECT_EQ(timing.dot, 9600 / 40);
    EXPECT_GT(timing.elements, 50u);
    EXPECT_TRUE(timing.all_exact()) << timing.exact() << " of " << timing.off.size()
                                    << " exact, off by up to " << timing.max_off();
    std::filesystem::remove(run.file);
}

TEST(SdlDevice, TheLoopPlaysOnTheDiskDriverWithoutAText) {
    // Named per process: two test runs on one machine must not share a capture.
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("dashwren_loop_capture_" + std::to_string(::getpid()) + ".raw"))
                                 .string();
    std::filesystem::remove(path);
    const std::vector<std::int16_t> loop = {1000, 2000, -3000, 4000, -5000};
    {
        ScopedEnv driver("SDL_AUDIODRIVER", "disk");
        ScopedEnv file("SDL_DISKAUDIOFILE", path);
        SdlWaveOut out;
        out.play_loop(loop);
        ASSERT_EQ(out.open([] {}), 0) << out.last_error();
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        out.stop_loop();
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        out.close();
    }
    const auto capture = read_capture(path);
    ASSERT_GE(capture.size(), 1024u);
    // SDL's audio thread may write a period or two of silence before the device is
    // unpaused; from the first loop sample on, the loop repeats without a break until
    // it was stopped, then silence.
    std::size_t start = 0;
    while (start < capture.size() && capture[start] == 0) ++start;
    EXPECT_EQ(start % 256, 0u) << "the loop starts at the edge of a device period";
    std::size_t i = start;
    while (i < capture.size() && capture[i] == loop[(i - start) % loop.size()]) ++i;
    EXPECT_GE(i - start, 1024u);
    EXPECT_EQ(i % 256, 0u) << "the loop stops at the edge of a device period";
    for (; i < capture.size(); ++i) ASSERT_EQ(capture[i], 0) << i;
    std::filesystem::remove(path);
}

namespace {

// Waits, without asserting any time, until `done` holds or a generous limit passes.
template <class Done>
bool wait_until(Done done, int limit_ms = 20000) {
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::milliseconds(limit_ms);
    while (!done()) {
        if (std::chrono::steady_clock::now() > give_up) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// What a layer reported on its own thread.
struct Reports {
    std::atomic<int> done{0};
    std::atomic<std::uint64_t> played_at_first_done{0};
    std::mutex mutex;
    std::vector<bool> changes;  // false: lost, true: back
    std::vector<bool> seen() {
        std::lock_guard lock(mutex);
        return changes;
    }
};

void listen(SdlWaveOut& out, Reports& r) {
    out.on_device_change([&r](bool present) {
        std::lock_guard lock(r.mutex);
        r.changes.push_back(present);
    });
}

std::function<void()> count_done(SdlWaveOut& out, Reports& r) {
    return [&out, &r] {
        if (r.done.fetch_add(1) == 0) r.played_at_first_done = out.samples_played();
    };
}

}  // namespace

TEST(SdlDevice, AnIdleDeviceIsClosedAndTheNextBufferOrLoopOpensIt) {
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    SdlWaveOut out(200, 256, 100);
    Reports r;
    ASSERT_EQ(out.open(count_done(out, r)), 0) << out.last_error();
    EXPECT_TRUE(out.device_running());
    const auto buf = ramp(2400);
    out.write(buf.data(), buf.size());
    ASSERT_TRUE(wait_until([&] { return r.done == 1; }));
    // Once the tail has played and nothing more came, the device goes.
    ASSERT_TRUE(wait_until([&] { return !out.device_running(); }));
    EXPECT_EQ(out.samples_queued(), 0u);
    EXPECT_TRUE(out.is_open());

    // The next buffer brings it back and is played and reported as usual.
    out.write(buf.data(), buf.size());
    EXPECT_TRUE(out.device_running());
    ASSERT_TRUE(wait_until([&] { return r.done == 2 && out.samples_queued() == 0; }));

    // A loop keeps it running however long it plays; once stopped, the device goes.
    ASSERT_TRUE(wait_until([&] { return !out.device_running(); }));
    out.play_loop(ramp(500));
    EXPECT_TRUE(out.device_running());
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    EXPECT_TRUE(out.device_running()) << "closed under a playing loop";
    out.stop_loop();
    EXPECT_TRUE(wait_until([&] { return !out.device_running(); }));
    EXPECT_FALSE(out.device_lost());
    EXPECT_TRUE(r.seen().empty());
    out.close();
}

TEST(SdlDevice, ALostDeviceCountsBuffersAsPlayedUntilOneAppears) {
    // The disk driver writing to a full disk: its first failed write loses the device.
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("dashwren_back_" + std::to_string(::getpid()) + ".raw"))
                                 .string();
    std::filesystem::remove(path);
    ScopedEnv driver("SDL_AUDIODRIVER", "disk");
    std::optional<ScopedEnv> file;
    file.emplace("SDL_DISKAUDIOFILE", "/dev/full");
    SdlWaveOut out;
    Reports r;
    listen(out, r);
    ASSERT_EQ(out.open(count_done(out, r)), 0) << out.last_error();

    // Four seconds of sound, lost a few periods in: reported done at once, not
    // after the seconds its samples would have taken.
    const auto long_buffer = ramp(32000);
    out.write(long_buffer.data(), long_buffer.size());
    ASSERT_TRUE(wait_until([&] { return r.done == 1; }));
    EXPECT_LT(r.played_at_first_done.load(), 32000u - 1600u);
    ASSERT_TRUE(wait_until([&] { return !out.device_running() && !r.seen().empty(); }));
    EXPECT_TRUE(out.device_lost());
    EXPECT_EQ(r.seen(), std::vector<bool>{false}) << "one notice of the loss";

    // While lost, every buffer is done as it is written.
    for (int i = 2; i <= 4; ++i) {
        out.write(long_buffer.data(), long_buffer.size());
        EXPECT_TRUE(wait_until([&] { return r.done == i; })) << i;
    }
    EXPECT_FALSE(out.device_running());
    EXPECT_EQ(r.seen().size(), 1u);

    // A device appears (here: the driver can write again); the layer opens it and
    // plays again.
    file.emplace("SDL_DISKAUDIOFILE", path);
    SDL_Event added{};
    added.adevice.type = SDL_AUDIODEVICEADDED;
    added.adevice.which = 0;
    added.adevice.iscapture = 0;
    ASSERT_EQ(SDL_PushEvent(&added), 1) << SDL_GetError();
    ASSERT_TRUE(wait_until([&] { return r.seen().size() == 2; }));
    EXPECT_EQ(r.seen(), (std::vector<bool>{false, true}));
    EXPECT_FALSE(out.device_lost());
    EXPECT_TRUE(out.device_running());
    const auto short_buffer = ramp(4000, 11);
    out.write(short_buffer.data(), short_buffer.size());
    ASSERT_TRUE(wait_until([&] { return r.done == 5; }));
    out.close();
    const auto capture = read_capture(path);
    const auto first = std::find(capture.begin(), capture.end(), short_buffer[0]);
    ASSERT_GE(capture.end() - first, 4000);
    EXPECT_TRUE(std::equal(short_buffer.begin(), short_buffer.end(), first))
        << "played whole after the return";
    std::filesystem::remove(path);
}

TEST(SdlDevice, AKeyerOnALostDeviceEndsItsTextAndStopSendingReturns) {
    ScopedEnv driver("SDL_AUDIODRIVER", "disk");
    ScopedEnv file("SDL_DISKAUDIOFILE", "/dev/full");
    SdlWaveOut device;
    FakeEventPump pump;
    FakeRandom random;
    RecordingRobotText robot;
    Keyer keyer(device, random, pump, robot);
    keyer.init_keyer();
    keyer.dot_samples = 9600 / 10;
    int played_out = 0;
    keyer.text_played_out = [&] { ++played_out; };
    ASSERT_EQ(keyer.open_audio(), 0) << device.last_error();

    // Some thirty seconds of Morse at 10 wpm; the device is lost within the first.
    const Text text = u"CQ CQ TEST DE W5AB W5AB TEST 599 TX K";
    keyer.send_text = text;
    keyer.send_pos = 1;
    keyer.start_keying();
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (keyer.key_down && std::chrono::steady_clock::now() < give_up) pump.process_events();
    EXPECT_FALSE(keyer.key_down);
    EXPECT_EQ(played_out, 1);
    EXPECT_EQ(keyer.chars_played, static_cast<std::int32_t>(text.size()));
    EXPECT_TRUE(device.device_lost());

    // A second text and a stop in its middle return as well.
    keyer.send_text = text;
    keyer.send_pos = 1;
    keyer.start_keying();
    keyer.stop_sending();
    EXPECT_FALSE(keyer.key_down);
    EXPECT_EQ(played_out, 2);
    keyer.close_audio();
}

namespace {

std::string temp_capture(const std::string& name) {
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("dashwren_" + name + "_" + std::to_string(::getpid()) + ".raw"))
                                 .string();
    std::filesystem::remove(path);
    return path;
}

// How long a lost device waits before the layer tries it again, in these tests.
constexpr int quick_retry_ms = 100;

void wait_past_retry() {
    std::this_thread::sleep_for(std::chrono::milliseconds(quick_retry_ms + 50));
}

// Whether `capture` holds `wanted` whole, from where its first sample appears.
bool holds_whole(const std::vector<std::int16_t>& capture,
                 const std::vector<std::int16_t>& wanted) {
    const auto first = std::find(capture.begin(), capture.end(), wanted[0]);
    return capture.end() - first >= static_cast<long>(wanted.size()) &&
           std::equal(wanted.begin(), wanted.end(), first);
}

// A layer on the disk driver writing to a full disk, which loses the device at its
// first period; `file` can then point the driver elsewhere. The capture goes to `path`.
struct FullDiskDevice {
    explicit FullDiskDevice(const std::string& name) : path(temp_capture(name)) {
        file.emplace("SDL_DISKAUDIOFILE", "/dev/full");
        listen(out, r);
    }
    ~FullDiskDevice() { std::filesystem::remove(path); }
    std::string path;
    ScopedEnv driver{"SDL_AUDIODRIVER", "disk"};
    std::optional<ScopedEnv> file;
    SdlWaveOut out{200, 256, 1500, quick_retry_ms};
    Reports r;
};

}  // namespace

TEST(SdlDevice, ALostDeviceIsTriedAgainAtTheNextBufferAfterAFailedTry) {
    // Lost on a full disk; then the device cannot be opened at all (a card held by
    // another program), and no new device is ever reported; then it can be opened.
    FullDiskDevice d("retry");
    SdlWaveOut& out = d.out;
    Reports& r = d.r;
    ASSERT_EQ(out.open(count_done(out, r)), 0) << out.last_error();
    const auto long_buffer = ramp(32000);
    out.write(long_buffer.data(), long_buffer.size());
    ASSERT_TRUE(wait_until([&] { return r.done == 1 && out.device_lost(); }));
    ASSERT_TRUE(wait_until([&] { return !out.device_running(); }));

    d.file.emplace("SDL_DISKAUDIOFILE", "/nonexistent-dashwren-folder/sound.raw");
    wait_past_retry();
    out.write(long_buffer.data(), long_buffer.size());
    EXPECT_TRUE(wait_until([&] { return r.done == 2; })) << "a failed try still ends the buffer";
    EXPECT_TRUE(out.device_lost());
    EXPECT_FALSE(out.device_running());
    EXPECT_EQ(r.seen(), std::vector<bool>{false}) << "a failed try is no second notice";

    d.file.emplace("SDL_DISKAUDIOFILE", d.path);
    wait_past_retry();
    const auto short_buffer = ramp(4000, 11);
    out.write(short_buffer.data(), short_buffer.size());
    EXPECT_FALSE(out.device_lost()) << "the device that works again is opened";
    EXPECT_TRUE(out.device_running());
    EXPECT_EQ(r.seen(), (std::vector<bool>{false, true}));
    ASSERT_TRUE(wait_until([&] { return r.done == 3; }));
    out.close();
    EXPECT_TRUE(holds_whole(read_capture(d.path), short_buffer)) << "played whole after the return";
}

TEST(SdlDevice, AFailedTryIsNotRepeatedBeforeItsInterval) {
    FullDiskDevice d("retry_interval");
    SdlWaveOut& out = d.out;
    Reports& r = d.r;
    // The interval is counted on a clock the test moves by hand, so that "before its
    // interval" holds however slowly the machine runs.
    std::atomic<std::int64_t> clock_ms{0};
    out.use_retry_clock([&clock_ms] {
        return std::chrono::steady_clock::time_point(std::chrono::milliseconds(clock_ms.load()));
    });
    const auto interval_passes = [&] { clock_ms += quick_retry_ms + 1; };
    ASSERT_EQ(out.open(count_done(out, r)), 0) << out.last_error();
    const auto long_buffer = ramp(32000);
    out.write(long_buffer.data(), long_buffer.size());
    ASSERT_TRUE(wait_until([&] { return r.done == 1 && out.device_lost(); }));
    ASSERT_TRUE(wait_until([&] { return !out.device_running(); }));

    d.file.emplace("SDL_DISKAUDIOFILE", "/nonexistent-dashwren-folder/sound.raw");
    interval_passes();
    out.write(long_buffer.data(), long_buffer.size());
    ASSERT_TRUE(wait_until([&] { return r.done == 2; }));
    ASSERT_TRUE(out.device_lost());

    // The next try waits its interval, even though the device could be had now.
    d.file.emplace("SDL_DISKAUDIOFILE", d.path);
    clock_ms += quick_retry_ms - 1;
    const auto within_lead = ramp(800, 20000);
    out.write(within_lead.data(), within_lead.size());
    EXPECT_TRUE(out.device_lost()) << "tried again before its interval";
    EXPECT_FALSE(out.device_running());
    ASSERT_TRUE(wait_until([&] { return r.done == 3; }));

    // After it, the device is had again.
    interval_passes();
    const auto short_buffer = ramp(4000, 11);
    out.write(short_buffer.data(), short_buffer.size());
    EXPECT_FALSE(out.device_lost());
    EXPECT_TRUE(out.device_running());
    ASSERT_TRUE(wait_until([&] { return r.done == 4; }));
    out.close();
}

// On SDL's disk driver the device closes once idle like any other, so its file stops
// growing; a later buffer opens it again, and once closed the file holds the whole
// stream, the part from before the pause first.
TEST(SdlDevice, AnIdleDiskDeviceStopsWritingAndKeepsItsFileWhole) {
    const std::string path = temp_capture("idle_disk");
    const auto size = [&] {
        std::error_code e;
        const auto n = std::filesystem::file_size(path, e);
        return e ? std::uintmax_t{0} : n;
    };
    {
        ScopedEnv driver("SDL_AUDIODRIVER", "disk");
        ScopedEnv file("SDL_DISKAUDIOFILE", path);
        SdlWaveOut out;  // the program's idle time, 1.5 s
        Reports r;
        ASSERT_EQ(out.open(count_done(out, r)), 0) << out.last_error();
        const auto first = ramp(2400, 100), second = ramp(2400, 9000);
        out.write(first.data(), first.size());
        ASSERT_TRUE(wait_until([&] { return r.done == 1; }));
        ASSERT_TRUE(wait_until([&] { return !out.device_running(); }, 60000))
            << "still open after the silence";
        // Closed: nothing writes to the file any more, however long one looks.
        const std::uintmax_t closed_at = size();
        EXPECT_GT(closed_at, 2400u * 2);
        for (int look = 0; look < 5; ++look) {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            EXPECT_EQ(size(), closed_at) << "written after it closed";
        }
        out.write(second.data(), second.size());
        EXPECT_TRUE(out.device_running());
        ASSERT_TRUE(wait_until([&] { return r.done == 2 && out.samples_queued() == 0; }));
        out.close();
        const auto capture = read_capture(path);
        EXPECT_TRUE(holds_whole(capture, first));
        EXPECT_TRUE(holds_whole(capture, second));
        const auto at = [&](std::int16_t v) { return std::find(capture.begin(), capture.end(), v); };
        EXPECT_LT(at(first[0]), at(second[0])) << "the part from before the pause comes first";
    }
    std::filesystem::remove(path);
}

TEST(SdlDevice, ALoopWaitingForALostDeviceBringsItBackWithoutABuffer) {
    // The loop was playing when the device went, or was chosen after it had gone.
    for (const bool loop_first : {true, false}) {
        SCOPED_TRACE(loop_first ? "loop playing when lost" : "loop chosen while lost");
        FullDiskDevice d("loop_retry");
        SdlWaveOut& out = d.out;
        Reports& r = d.r;
        ASSERT_EQ(out.open([] {}), 0) << out.last_error();
        const std::vector<std::int16_t> loop = {1000, 2000, -3000, 4000, -5000};
        if (loop_first) {
            out.play_loop(loop);
        } else {
            const auto buffer = ramp(8000);
            out.write(buffer.data(), buffer.size());
        }
        ASSERT_TRUE(wait_until([&] { return out.device_lost() && !out.device_running(); }));
        if (!loop_first) out.play_loop(loop);

        d.file.emplace("SDL_DISKAUDIOFILE", d.path);
        ASSERT_TRUE(wait_until([&] { return !out.device_lost() && out.device_running(); }));
        EXPECT_EQ(r.seen(), (std::vector<bool>{false, true}));
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        out.stop_loop();
        out.close();
        const auto capture = read_capture(d.path);
        EXPECT_TRUE(holds_whole(capture, {1000, 2000, -3000, 4000, -5000, 1000, 2000}))
            << "the loop plays again";
    }
}

TEST(SdlDevice, ABufferWrittenJustAsTheDeviceIsLostIsReportedDone) {
    // The loss is seen by SDL's thread while the keyer's write is between finding the
    // device open and queueing its samples. Nothing will ever play them, so the
    // buffer has to be reported done all the same, or the keyer waits forever.
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    SdlWaveOut out(200, 256, 1500, quick_retry_ms);
    Reports r;
    listen(out, r);
    ASSERT_EQ(out.open(count_done(out, r)), 0) << out.last_error();
    out.interleave_in_write([&out] {
        SDL_Event removed{};
        removed.adevice.type = SDL_AUDIODEVICEREMOVED;
        removed.adevice.which = out.device_id();
        removed.adevice.iscapture = 0;
        out.interleave_in_write(nullptr);
        EXPECT_EQ(SDL_PushEvent(&removed), 1) << SDL_GetError();
    });
    const auto long_buffer = ramp(32000);  // four seconds, far more than the lead
    out.write(long_buffer.data(), long_buffer.size());
    // Well before its four seconds could have played (the dummy driver keeps time).
    ASSERT_TRUE(wait_until([&] { return r.done == 1; }, 3000)) << "the buffer was never reported";
    ASSERT_TRUE(wait_until([&] { return !out.device_running(); }));
    EXPECT_TRUE(out.device_lost());
    EXPECT_EQ(r.seen(), std::vector<bool>{false});

    // The device never left for real: the next buffer after the retry interval finds it.
    wait_past_retry();
    const auto short_buffer = ramp(2000);
    out.write(short_buffer.data(), short_buffer.size());
    EXPECT_TRUE(out.device_running());
    EXPECT_EQ(r.seen(), (std::vector<bool>{false, true}));
    EXPECT_TRUE(wait_until([&] { return r.done == 2 && out.samples_queued() == 0; }));
    out.close();
}

TEST(SdlDevice, ReportsOfOtherDevicesDoNotKeepAnIdleDeviceOpen) {
    // A desktop's sound server reports device changes now and then, and each report
    // wakes the layer's thread; the device still closes once it has been silent for
    // its idle time, however often that happens.
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    SdlWaveOut out(200, 256, 300);
    Reports r;
    ASSERT_EQ(out.open(count_done(out, r)), 0) << out.last_error();
    const auto buf = ramp(800);
    out.write(buf.data(), buf.size());
    std::atomic<bool> stop{false};
    std::thread reporter([&stop] {
        while (!stop) {
            SDL_Event added{};
            added.adevice.type = SDL_AUDIODEVICEADDED;
            added.adevice.which = 7;
            added.adevice.iscapture = 0;
            SDL_PushEvent(&added);
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    });
    const bool closed = wait_until([&] { return !out.device_running(); }, 5000);
    stop = true;
    reporter.join();
    EXPECT_TRUE(closed) << "kept open by the reports";
    EXPECT_EQ(r.done, 1);
    out.close();
}
