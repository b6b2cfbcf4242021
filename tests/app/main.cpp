// The window tests need one QApplication for the whole run, on the offscreen platform,
// dressed in the program's own style so that the tests see the window as it ships.
#include <gtest/gtest.h>

#include <QApplication>

#include "auric_style.h"

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    if (qgetenv("SDL_AUDIODRIVER").isEmpty()) qputenv("SDL_AUDIODRIVER", "dummy");
    QApplication app(argc, argv);
    if (!apply_style(app, QStringLiteral("Auric"))) {
        std::fprintf(stderr, "the Auric style is not among the resources\n");
        return 1;
    }
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
