// One character rendered at any speed, spacing, pitch and loudness, into a buffer
// of any size up to the keyer's own: nothing may be written past the buffer.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "fakes/fake_event_pump.h"
#include "fakes/recording_robot_text.h"
#include "fakes/virtual_wave_out.h"
#include "keyer/keyer.h"

namespace {

template <class T>
T take(const std::uint8_t*& data, std::size_t& size) {
    T v{};
    const std::size_t n = std::min(size, sizeof v);
    std::memcpy(&v, data, n);
    data += n;
    size -= n;
    return v;
}

class BytesRandom final : public RandomSource {
  public:
    explicit BytesRandom(std::uint32_t v) : v_(v) {}
    std::uint32_t random_below(std::uint32_t n) override { return n ? v_ % n : 0; }

  private:
    std::uint32_t v_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto ch = take<char16_t>(data, size);
    const auto dot_samples = take<std::int32_t>(data, size);
    const auto spacing_dots = take<std::int32_t>(data, size);
    const auto pitch = take<std::int32_t>(data, size);
    const auto volume = take<std::uint8_t>(data, size);
    const auto draw = take<std::uint32_t>(data, size);
    const auto capacity = take<std::uint32_t>(data, size) % (Keyer::buffer_samples + 1);

    VirtualWaveOut device;
    FakeEventPump pump;
    RecordingRobotText robot;
    BytesRandom random(draw);
    Keyer keyer(device, random, pump, robot);
    keyer.dot_samples = dot_samples;
    keyer.spacing_dots = spacing_dots;
    keyer.f = pitch;
    keyer.volume_position = volume % 11;
    keyer.build_sine_table();
    // The buffer is exactly `capacity` long, so that ASan sees any write past it.
    std::vector<std::int16_t> buffer(capacity);
    const std::int32_t bytes = keyer.render_char(buffer.data(), capacity, ch);
    if (bytes < 0 || static_cast<std::uint32_t>(bytes) > 2 * capacity) std::abort();
    return 0;
}
