#include "app/window/sound_file_export.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QProgressDialog>
#include <QSlider>
#include <QSpinBox>
#include <QStatusTipEvent>
#include <QTimer>
#include <atomic>
#include <cmath>
#include <functional>
#include <thread>

#include "app/qt_text.h"
#include "ui_newmorse.h"
#include "app/widgets/message_boxes.h"
#include "app/window/newmorse.h"
#include "app/window/practice_parts.h"

namespace {

const QString kNoText = QStringLiteral(
    "There is no practice text to save. Type or load a text in the practice box first.");

QString filter_of(const SoundFormatInfo& f) {
    return QStringLiteral("%1 files (*.%2)").arg(QLatin1String(f.name), QLatin1String(f.extension));
}

// The item's state for one window: the folder of the last save, and the hint, which
// shows in the status bar only while the window's hints are on, as every other hint.
class SoundFileExport : public QObject {
  public:
    SoundFileExport(TCWFM& window, QAction* item) : QObject(&window), window_(window), item_(item) {
        folder_ = QDir::homePath();
        window.installEventFilter(this);
        connect(item, &QAction::triggered, this, [this] { save(); });
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &window_ && event->type() == QEvent::StatusTip && !window_.hints_on() &&
            static_cast<QStatusTipEvent*>(event)->tip() == item_->statusTip())
            return true;
        return QObject::eventFilter(watched, event);
    }

  private:
    void save();
    QString ask_for_path(const Text& text);
    PracticeSound current_sound() const;

    // The gaps chosen in the dialog: 0 the spacing choice, 1 Farnsworth, 2 Wordsworth,
    // and the effective speed they are stretched to. Kept for the next save. A change
    // tells the summary, whose length depends on it.
    void add_gap_choice(QFileDialog& dialog, const std::function<void()>& changed);

    TCWFM& window_;
    QAction* item_;
    QString folder_;
    int gaps_ = 0;
    int effective_wpm_ = 10;
};

void SoundFileExport::add_gap_choice(QFileDialog& dialog, const std::function<void()>& changed) {
    auto* grid = qobject_cast<QGridLayout*>(dialog.layout());
    if (!grid) return;
    auto* gaps = new QComboBox(&dialog);
    gaps->setObjectName(QStringLiteral("SoundFileGaps"));
    gaps->setAccessibleName(QStringLiteral("Gaps"));
    gaps->addItems({QStringLiteral("As the spacing box"), QStringLiteral("Farnsworth"),
                    QStringLiteral("Wordsworth")});
    gaps->setCurrentIndex(gaps_);
    auto* effective = new QSpinBox(&dialog);
    effective->setObjectName(QStringLiteral("SoundFileEffectiveSpeed"));
    effective->setAccessibleName(QStringLiteral("Heard at"));
    effective->setRange(PracticeSound::min_wpm, PracticeSound::max_wpm);
    effective->setSuffix(QStringLiteral(" wpm"));
    effective->setValue(effective_wpm_);
    effective->setEnabled(gaps_ != 0);
    auto* row = new QHBoxLayout;
    row->addWidget(gaps);
    auto* heard = new QLabel(QStringLiteral("heard at:"), &dialog);
    heard->setBuddy(effective);
    row->addWidget(heard);
    row->addWidget(effective);
    row->addStretch();
    auto* caption = new QLabel(QStringLiteral("Gaps:"), &dialog);
    caption->setBuddy(gaps);
    const int at = grid->rowCount();
    grid->addWidget(caption, at, 0);
    grid->addLayout(row, at, 1, 1, grid->columnCount() - 1);
    connect(gaps, &QComboBox::currentIndexChanged, &dialog, [this, effective, changed](int index) {
        gaps_ = index;
        effective->setEnabled(index != 0);
        changed();
    });
    connect(effective, &QSpinBox::valueChanged, &dialog, [this, changed](int v) {
        effective_wpm_ = v;
        changed();
    });
}

QString SoundFileExport::ask_for_path(const Text& text) {
    QStringList filters;
    QStringList suffixes;
    for (const SoundFormatInfo& f : sound_formats()) {
        if (!sound_format_available(f.format)) continue;
        filters << filter_of(f);
        suffixes << QLatin1String(f.extension);
    }
    QFileDialog dialog(&window_, kSaveSoundFileCaption.chopped(3), folder_);
    dialog.setObjectName(QStringLiteral("SaveSoundFileDialog"));
    // Qt's own dialog, in the program's look, with room to say what will be saved:
    // outside Code Practice the box holds the text it starts with, not one of the
    // operator's.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    auto* what = new QLabel(sound_file_summary(text, current_sound()), &dialog);
    what->setObjectName(QStringLiteral("SaveSoundFileWhat"));
    what->setWordWrap(true);
    // The choice of gaps goes below the file type, the summary below it.
    add_gap_choice(dialog, [&] { what->setText(sound_file_summary(text, current_sound())); });
    if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout()))
        grid->addWidget(what, grid->rowCount(), 0, 1, grid->columnCount());
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(filters);
    dialog.setDefaultSuffix(suffixes.value(0));
    // A name typed without an extension takes the one of the chosen format.
    connect(&dialog, &QFileDialog::filterSelected, &dialog, [&](const QString& filter) {
        dialog.setDefaultSuffix(suffixes.value(filters.indexOf(filter)));
    });
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    const QString path = dialog.selectedFiles().first();
    folder_ = QFileInfo(path).absolutePath();
    return path;
}

void SoundFileExport::save() {
    const Text text = window_.practice_parts().view.practice_text();
    if (text.empty()) {
        show_info_box(&window_, kSaveSoundFileCaption.chopped(3), kNoText);
        return;
    }
    const QString path = ask_for_path(text);
    if (path.isEmpty()) return;
    const PracticeSound sound = current_sound();
    ClockSeededRandom random;
    const SaveOutcome outcome = save_practice_sound_file(&window_, path, text, sound, random);
    if (outcome.state == SaveOutcome::failed)
        show_error_box(&window_, QString::fromStdString(outcome.error));
    if (outcome.state != SaveOutcome::saved) return;
    // Said once, without a box to confirm: the hints panel names the file until its
    // next use, and its tool-tip gives the whole path.
    window_.set_panel_text(1, QStringLiteral("  Saved ") + QFileInfo(path).fileName());
    if (auto* panel = window_.findChild<QLabel*>(QStringLiteral("StatusPanel1")))
        panel->setToolTip(QDir::toNativeSeparators(path));
}

PracticeSound SoundFileExport::current_sound() const {
    const Ui::TCWFM& ui = *window_.form();
    PracticeSound sound;
    sound.wpm = ui.seSpeed->value();
    sound.pitch_hz = ui.sePitch->value();
    sound.spacing_index = ui.cbSpacing->currentIndex();
    sound.volume = ui.tbVolume->value();
    if (gaps_ != 0) {
        sound.stretch = gaps_ == 1 ? StretchKind::kFarnsworth : StretchKind::kWordsworth;
        sound.effective_wpm = effective_wpm_;
    }
    return sound;
}

}  // namespace

QString sound_file_summary(const Text& text, const PracticeSound& sound) {
    // The loudness draw does not change the length.
    class NoDraw final : public RandomSource {
        std::uint32_t random_below(std::uint32_t) override { return 0; }
    } no_draw;
    const PracticeRender render(text, sound, no_draw);
    const double seconds =
        static_cast<double>(render.total_samples()) / PracticeRender::sample_rate;
    // The start of the text as it will sound: upper case, on one line.
    QString start = to_qstring(text).toUpper().simplified();
    constexpr int kShown = 40;
    if (start.size() > kShown) {
        // Cut between words where there is a word break to cut at.
        const int cut = start.lastIndexOf(QLatin1Char(' '), kShown);
        start = start.left(cut > 0 ? cut : kShown) + QStringLiteral("...");
    }
    const QString length = seconds < 60
                               ? QStringLiteral("%1 seconds").arg(std::lround(seconds))
                               : QStringLiteral("%1 minutes").arg(seconds / 60.0, 0, 'f', 1);
    const std::size_t n = render.characters();
    return QStringLiteral("Saves the practice text \"%1\": %2, %3 at %4 wpm.")
        .arg(start)
        .arg(n == 1 ? QStringLiteral("1 character") : QStringLiteral("%1 characters").arg(n))
        .arg(length)
        .arg(sound.clamped().wpm);
}

void attach_sound_file_export(TCWFM& window) {
    QMenu* tools = window.form()->Tools1;
    auto* item = new QAction(kSaveSoundFileCaption, tools);
    item->setObjectName(QStringLiteral("SavePracticeSoundFile1"));
    item->setStatusTip(kSaveSoundFileHint);
    tools->addAction(item);
    new SoundFileExport(window, item);
}

SaveOutcome save_practice_sound_file(QWidget* parent, const QString& path, const Text& text,
                                     const PracticeSound& sound, RandomSource& random) {
    const std::string file = QFile::encodeName(path).toStdString();
    const std::optional<SoundFormat> format = sound_format_for_path(file);
    if (!format || !sound_format_available(*format)) {
        SaveOutcome outcome;
        outcome.error = QStringLiteral("Cannot write file \"%1\". The name must end in %2.")
                            .arg(path, QString::fromStdString(available_sound_extensions()))
                            .toStdString();
        return outcome;
    }

    PracticeRender render(text, sound, random);
    std::atomic<std::size_t> done{0};
    std::atomic<bool> cancel{false};
    std::atomic<bool> finished{false};
    SaveOutcome outcome;
    std::thread worker([&] {
        outcome = save_sound_file(file, *format, render, [&](std::size_t n, std::size_t) {
            done.store(n, std::memory_order_relaxed);
            return !cancel.load(std::memory_order_relaxed);
        });
        finished.store(true, std::memory_order_release);
    });

    QProgressDialog progress(QStringLiteral("Saving \"%1\"...").arg(QFileInfo(path).fileName()),
                             QStringLiteral("Cancel"), 0, 100, parent);
    progress.setObjectName(QStringLiteral("SaveSoundFileProgress"));
    progress.setWindowTitle(kSaveSoundFileCaption.chopped(3));
    progress.setWindowModality(Qt::WindowModal);
    progress.setAutoReset(false);
    progress.setAutoClose(false);
    progress.setMinimumDuration(300);
    QObject::connect(&progress, &QProgressDialog::canceled, [&] { cancel.store(true); });
    QEventLoop loop;
    QTimer poll;
    const std::size_t total = render.characters();
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (progress.wasCanceled()) cancel.store(true);
        if (finished.load(std::memory_order_acquire)) {
            loop.quit();
            return;
        }
        const std::size_t n = done.load(std::memory_order_relaxed);
        progress.setValue(total == 0 ? 100 : static_cast<int>(n * 100 / total));
    });
    poll.start(30);
    loop.exec();
    // The loop also ends when the program is made to close (a signal ends every event
    // loop): then the save is cancelled, so that its temporary file goes and the
    // program ends now rather than when the rendering would have.
    if (!finished.load(std::memory_order_acquire)) cancel.store(true);
    worker.join();
    progress.close();
    return outcome;
}
