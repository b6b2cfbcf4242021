#pragma once
// What the benches share: the same practice text on every run, and the process's own
// CPU time, so that a figure does not depend on how busy the machine's other cores are.
#include <sys/resource.h>

#include <random>

#include "keyer/text.h"

// Words of letters and digits between single spaces, `chars` long, the same on every run.
inline Text practice_text(int chars) {
    std::mt19937 gen(20260101);
    const char16_t alphabet[] = u"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789/?";
    Text t;
    while (static_cast<int>(t.size()) < chars) {
        const int len = 2 + static_cast<int>(gen() % 5);
        for (int i = 0; i < len && static_cast<int>(t.size()) < chars; ++i)
            t += alphabet[gen() % (sizeof(alphabet) / sizeof(alphabet[0]) - 1)];
        if (static_cast<int>(t.size()) < chars) t += u' ';
    }
    return t;
}

// User and system time of this process, in seconds.
inline double cpu_seconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}
