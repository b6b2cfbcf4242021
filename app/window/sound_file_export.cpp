#include "window/sound_file_export.h"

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
#include <thread>

#include "ui_newmorse.h"
#include "widgets/message_boxes.h"
#include "window/newmorse.h"
#include "window/practice_parts.h"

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
    QString ask_for_path();

    // The gaps chosen in the dialog: 0 the spacing choice, 1 Farnsworth, 2 Wordsworth,
    // and the effective speed they are stretched to. Kept for the next save.
    void add_gap_choice(QFileDialog& dialog);

    TCWFM& window_;
    QAction* item_;
    QString folder_;
    int gaps_ = 0;
    int effective_wpm_ = 10;
};

void SoundFileExport::add_gap_choice(QFileDialog& dialog) {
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
    connect(gaps, &QComboBox::currentIndexChanged, &dialog, [this, effective](int index) {
        gaps_ = index;
        effective->setEnabled(index != 0);
    });
    connect(effective, &QSpinBox::valueChanged, &dialog, [this](int v) { effective_wpm_ = v; });
}

QString SoundFileExport::ask_for_path() {
    QStringList filters;
    QStringList suffixes;
    for (const SoundFormatInfo& f : sound_formats()) {
        if (!sound_format_available(f.format)) continue;
        filters << filter_of(f);
        suffixes << QLatin1String(f.extension);
    }
    QFileDialog dialog(&window_, kSaveSoundFileCaption.chopped(3), folder_);
    dialog.setObjectName(QStringLiteral("SaveSoundFileDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(filters);
    dialog.setDefaultSuffix(suffixes.value(0));
    // The dialog of Qt's own, which takes the choice of gaps below its file type.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    add_gap_choice(dialog);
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
    const QString path = ask_for_path();
    if (path.isEmpty()) return;
    Ui::TCWFM& ui = *window_.form();
    PracticeSound sound;
    sound.wpm = ui.seSpeed->value();
    sound.pitch_hz = ui.sePitch->value();
    sound.spacing_index = ui.cbSpacing->currentIndex();
    sound.volume = ui.tbVolume->value();
    if (gaps_ != 0) {
        sound.stretch = gaps_ == 1 ? StretchKind::kFarnsworth : StretchKind::kWordsworth;
        sound.effective_wpm = effective_wpm_;
    }
    ClockSeededRandom random;
    const SaveOutcome outcome = save_practice_sound_file(&window_, path, text, sound, random);
    if (outcome.state == SaveOutcome::failed)
        show_error_box(&window_, QString::fromStdString(outcome.error));
}

}  // namespace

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
