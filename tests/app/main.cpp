// The window tests need one QApplication for the whole run, on the offscreen platform,
// dressed in the program's own style so that the tests see the window as it ships.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>

#include "app/run_settings_folder.h"
#include "app/files/settings_file.h"
#include "app/widgets/auric_style.h"

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    if (qgetenv("SDL_AUDIODRIVER").isEmpty()) qputenv("SDL_AUDIODRIVER", "dummy");
    QApplication app(argc, argv);
    if (!apply_style(app, QStringLiteral("Auric"))) {
        std::fprintf(stderr, "the Auric style is not among the resources\n");
        return 1;
    }
    QTemporaryDir settings_folder;
    if (!settings_folder.isValid()) {
        std::fprintf(stderr, "no temporary folder for the settings file\n");
        return 1;
    }
    run_settings_folder() = settings_folder.path();
    set_settings_folder(settings_folder.path());
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
