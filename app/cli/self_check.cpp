#include "cli/self_check.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <cstdio>

#include "contest/county_lists.h"
#include "effects/radio_effects.h"
#include "files/app_paths.h"
#include "files/settings_file.h"
#include "keyer/wav_file.h"
#include "ui_newmorse.h"
#include "widgets/radio_group.h"
#include "window/newmorse.h"

namespace {

void say(const QString& line) {
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

QString native(const std::string& path) {
    return QDir::toNativeSeparators(QString::fromStdString(path));
}

}  // namespace

int run_self_check() {
    // Every box is answered with its default button and its text kept: nothing
    // here waits for a person.
    QStringList boxes;
    QTimer answer;
    answer.setInterval(20);
    QObject::connect(&answer, &QTimer::timeout, [&boxes] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(top);
            if (!box || !box->isVisible()) continue;
            boxes << box->text();
            if (box->defaultButton())
                box->defaultButton()->click();
            else
                box->done(0);
        }
    });
    answer.start();

    bool ok = true;
    const auto check = [&ok](bool passed, const QString& what) {
        say(QStringLiteral("%1 %2").arg(passed ? QStringLiteral("ok  ") : QStringLiteral("FAIL"),
                                        what));
        ok = ok && passed;
    };
    say(QStringLiteral("data folders: %1")
            .arg(QString::fromStdString(folders_tried(data_folders()))));

    CWFM = new TCWFM;
    CWFM->show();
    QCoreApplication::processEvents();
    check(boxes.isEmpty(), QStringLiteral("start-up without a box ") + boxes.join(u'|'));

    const std::string county =
        find_data_file(data_folders(), county_file_name(CountyFile::kTxCounties));
    set_radio_group_index(CWFM->form()->RadioGroup1, 1);
    QCoreApplication::processEvents();
    const int items = CWFM->form()->ListBox1->count();
    check(items >= county_file_count(CountyFile::kTxCounties) && boxes.isEmpty(),
          QStringLiteral("county list %1 (%2 lines)").arg(native(county)).arg(items));

    const std::string effect = find_data_file(data_folders(), kLightStatic);
    const std::size_t samples = load_wav_8k_mono(effect).size();
    check(samples > 0, QStringLiteral("effect %1 (%2 samples)").arg(native(effect)).arg(samples));
    CWFM->form()->RadioButton3->click();

    const QString practice = practice_text_folder();
    check(QFileInfo(practice).isDir(), QStringLiteral("practice texts %1").arg(practice));

    const QString settings = settings_file_path();
    boxes.clear();
    CWFM->close();
    QCoreApplication::processEvents();
    const bool closed = !CWFM->isVisible();
    check(closed && QFileInfo(settings).isFile() &&
              boxes == QStringList{QStringLiteral("Contest / Practice Over.")},
          QStringLiteral("settings saved to %1 %2")
              .arg(QDir::toNativeSeparators(settings), boxes.join(u'|')));
    delete CWFM;
    return ok ? 0 : 1;
}
