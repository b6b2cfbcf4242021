// The settings reader and the number rule the start-up applies to its lines.
#include <cstdint>
#include <cstdlib>

#include "app/files/settings_file.h"
#include "fuzz_input_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static FuzzInputFile file("morse.cfg");
    const SettingsLines lines = read_settings_file(QString::fromStdString(file.write(data, size)));
    for (const auto* line : {&lines.call, &lines.speed, &lines.pitch}) {
        if (!*line) continue;
        (void)whole_number(**line);
        (void)whole_number(left(**line, 8));
    }
    return 0;
}
