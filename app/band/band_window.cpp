/*
 * Builds the Band window's controls and carries a BandSettings into them and back out. A change by
 * the user goes through emit_changed() to changed(); BandParts then reads settings(), applies and
 * saves them, and calls show_settings() to put the result back in the controls. The showing_ flag
 * keeps that last step from raising changed() again. The seed and the CQ are reported when their
 * editing is finished, the other inputs as soon as their value changes. The constructor sets
 * ranges but not the stored values, so BandParts calls show_settings() before it first shows the
 * window.
 */
#include "app/band/band_window.h"

#include <algorithm>
#include <cmath>

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// Gives a control its name for code and for screen readers, and its hint.
template <class W>
W* named(W* w, const char* object_name, const QString& accessible, const QString& hint) {
    w->setObjectName(QString::fromLatin1(object_name));
    w->setAccessibleName(accessible);
    w->setToolTip(hint);
    // Handing the control back with its own type lets the constructor create, name and store it in
    // one expression.
    return w;
}

}  // namespace

// The menu item's tool tip and the notice line both use this text. Its 50 Hz and 20 Hz are written
// out by hand, so a change to the steps taken in BandParts has to be made here too.
QString BandWindow::keys_text() {
    return QStringLiteral(
        "Keys in the main window while the band is on: Page Up / Page Down widen / narrow "
        "the filter by 50 Hz; Ctrl+Up / Ctrl+Down move the RIT by 20 Hz.");
}

// Qt::Window makes this a window of its own although it has a parent; the parent still owns it and
// deletes it if nobody did so before. The controls are children of this window in the same way, so
// their plain pointers need no delete.
BandWindow::BandWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("BandWindow"));
    setWindowTitle(caption());
    setAccessibleName(caption());

    on_ =
        named(new QCheckBox(QStringLiteral("Band on"), this), "cbBandOn", QStringLiteral("Band on"),
              QStringLiteral("Hear the stations in a live band: noise, fading, static and "
                             "interference through a receiver"));
    snr_ = named(new QSpinBox(this), "seBandSnr", QStringLiteral("Signal to noise, dB"),
                 QStringLiteral("Signal to noise of a station in the middle of the level "
                                "spread, noise counted in 500 Hz"));
    // The limits are cast to whole decibels because the box holds integers. A spin box pulls a
    // value outside its range to the nearest end, so settings() cannot return one beyond these
    // limits.
    snr_->setRange(static_cast<int>(BandConditions::min_snr_db),
                   static_cast<int>(BandConditions::max_snr_db));
    snr_->setSuffix(QStringLiteral(" dB"));
    qsb_ = named(new QComboBox(this), "cbBandQsb", QStringLiteral("QSB"),
                 QStringLiteral("Fading: slow fades every 5 to 10 s, fast every 2 to 4 s"));
    // The position in the list is the value: show_settings() and settings() cast between the index
    // and Qsb with no table between them. Items must therefore stay in the order of the enum's
    // values.
    qsb_->addItems({QStringLiteral("Off"), QStringLiteral("Slow"), QStringLiteral("Fast")});
    flutter_ = named(new QCheckBox(QStringLiteral("Flutter"), this), "cbBandFlutter",
                     QStringLiteral("Flutter"),
                     QStringLiteral("A quarter of the stations flutter, 3 to 30 times a second"));
    qrn_ = named(new QComboBox(this), "cbBandQrn", QStringLiteral("QRN level"),
                 QStringLiteral("Static: clicks, and bursts of crashes every few seconds"));
    // The index is used directly as qrn_level, None being 0 and Heavy 3, so a new level must go in
    // at its own number.
    qrn_->addItems({QStringLiteral("None"), QStringLiteral("Light"), QStringLiteral("Moderate"),
                    QStringLiteral("Heavy")});
    qrm_ = named(new QCheckBox(QStringLiteral("QRM"), this), "cbBandQrm", QStringLiteral("QRM"),
                 QStringLiteral("Now and then another station sends a few hundred hertz off"));
    spread_ = named(new QSpinBox(this), "seBandSpread", QStringLiteral("Level spread, dB"),
                    QStringLiteral("How much the stations' levels differ"));
    spread_->setRange(0, static_cast<int>(BandConditions::max_level_spread_db));
    spread_->setSuffix(QStringLiteral(" dB"));
    bandwidth_ = named(new QSpinBox(this), "seBandWidth", QStringLiteral("Filter bandwidth, Hz"),
                       QStringLiteral("Receiver filter width (Page Up / Page Down in the main "
                                      "window)"));
    bandwidth_->setRange(BandConditions::min_bandwidth_hz, BandConditions::max_bandwidth_hz);
    bandwidth_->setSingleStep(BandConditions::bandwidth_step_hz);
    bandwidth_->setSuffix(QStringLiteral(" Hz"));
    rit_ = named(new QSpinBox(this), "seBandRit", QStringLiteral("RIT, Hz"),
                 QStringLiteral("Receiver offset: moves what the filter hears (Ctrl+Up / "
                                "Ctrl+Down in the main window)"));
    rit_->setRange(-BandConditions::max_rit_hz, BandConditions::max_rit_hz);
    // The arrows move by the same 20 Hz as step_rit() in BandParts, which has the number written
    // out separately. A value typed in need not be a multiple of it.
    rit_->setSingleStep(20);
    rit_->setSuffix(QStringLiteral(" Hz"));
    rit_zero_ = named(new QPushButton(QStringLiteral("RIT 0"), this), "btBandRitZero",
                      QStringLiteral("RIT to zero"), QStringLiteral("Set the RIT back to 0"));
    agc_ = named(new QComboBox(this), "cbBandAgc", QStringLiteral("AGC"),
                 QStringLiteral("The receiver's AGC: fast recovers within a tenth of a second "
                                "after a loud signal, slow takes about a second, off leaves "
                                "every signal as loud as it comes"));
    // As with QSB, the index is cast straight to AgcMode, so the order of the items is part of the
    // meaning.
    agc_->addItems({QStringLiteral("Fast"), QStringLiteral("Slow"), QStringLiteral("Off")});
    new_seed_ = named(new QCheckBox(QStringLiteral("New each run"), this), "cbBandNewSeed",
                      QStringLiteral("New seed each run"),
                      QStringLiteral("Draw a new band at each start instead of the seed"));
    seed_ = named(new QLineEdit(this), "edBandSeed", QStringLiteral("Seed"),
                  QStringLiteral("The same seed gives the same band, sample for sample"));
    // At most 19 digits are let through, and the largest such number, just under 10^19, still fits
    // in 64 unsigned bits (about 1.8 x 10^19). An empty box is not acceptable input, so
    // editingFinished does not come for it.
    seed_->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{1,19}")), seed_));
    callers_ = named(new QSpinBox(this), "seBandCallers", QStringLiteral("Callers"),
                     QStringLiteral("How many stations answer each CQ in Run and Demo, on "
                                    "average, while the band is on; 1 is one station at a time"));
    callers_->setRange(1, BandSettings::max_callers);
    lids_ = named(new QSpinBox(this), "seBandLids", QStringLiteral("LIDs, percent"),
                  QStringLiteral("The share of callers who make mistakes: a wrong serial "
                                 "corrected, a report other than 599, a call out of turn, "
                                 "a call copied nearly right accepted"));
    lids_->setRange(0, 100);
    lids_->setSuffix(QStringLiteral(" %"));
    const auto speed_end = [this](const char* name, const QString& accessible,
                                  const QString& hint) {
        // Both ends start with the full range, the same distance below and above the operator's
        // speed; hold_speed_ends() later narrows each by the other's value.
        auto* box = named(new QSpinBox(this), name, accessible, hint);
        box->setRange(-CallerSpeedRange::limit, CallerSpeedRange::limit);
        box->setSuffix(QStringLiteral(" wpm"));
        return box;
    };
    slowest_ = speed_end("seBandCallerSlowest", QStringLiteral("Slowest caller, wpm from yours"),
                         QStringLiteral("The slowest a caller sends, in wpm above your speed "
                                        "(below it when negative)"));
    fastest_ = speed_end("seBandCallerFastest", QStringLiteral("Fastest caller, wpm from yours"),
                         QStringLiteral("The fastest a caller sends, in wpm above your speed "
                                        "(below it when negative)"));
    cq_ = named(new QLineEdit(this), "edBandCq", QStringLiteral("CQ"),
                QStringLiteral("Your CQ in a pile-up (F2, or Enter with nothing typed); <call> "
                               "stands for your call"));
    cq_->setMaxLength(60);
    // The usual text counts as confirmed from the start, so settings() has a CQ to return even
    // before show_settings() has been called.
    cq_in_use_ = QString::fromLatin1(kUsualCqText);
    cq_->setText(cq_in_use_);
    logger_keys_ = named(new QCheckBox(QStringLiteral("Loggers' function keys"), this),
                         "cbBandLoggerKeys", QStringLiteral("Loggers' function keys"),
                         QStringLiteral("In a pile-up: F1 CQ, F2 exchange, F3 TU, F4 your call, "
                                        "F5 his call, F7 ?, F8 AGN; the guide moves to F11"));
    notice_ = new QLabel(this);
    notice_->setObjectName(QStringLiteral("lbBandNotice"));
    notice_->setWordWrap(true);
    notice_->setText(keys_text());

    auto* form = new QFormLayout;
    form->addRow(on_);
    form->addRow(QStringLiteral("SNR"), snr_);
    auto* fading = new QHBoxLayout;
    fading->addWidget(qsb_);
    fading->addWidget(flutter_);
    form->addRow(QStringLiteral("QSB"), fading);
    auto* noise = new QHBoxLayout;
    noise->addWidget(qrn_);
    noise->addWidget(qrm_);
    form->addRow(QStringLiteral("QRN"), noise);
    form->addRow(QStringLiteral("Level spread"), spread_);
    form->addRow(QStringLiteral("Filter"), bandwidth_);
    auto* rit = new QHBoxLayout;
    rit->addWidget(rit_);
    rit->addWidget(rit_zero_);
    form->addRow(QStringLiteral("RIT"), rit);
    form->addRow(QStringLiteral("AGC"), agc_);
    auto* seed = new QHBoxLayout;
    seed->addWidget(seed_);
    seed->addWidget(new_seed_);
    form->addRow(QStringLiteral("Seed"), seed);
    form->addRow(QStringLiteral("Callers"), callers_);
    form->addRow(QStringLiteral("LIDs"), lids_);
    auto* speeds = new QHBoxLayout;
    speeds->addWidget(slowest_);
    speeds->addWidget(new QLabel(QStringLiteral("to"), this));
    speeds->addWidget(fastest_);
    form->addRow(QStringLiteral("Caller speeds"), speeds);
    form->addRow(QStringLiteral("CQ"), cq_);
    form->addRow(logger_keys_);
    auto* all = new QVBoxLayout(this);
    all->addLayout(form);
    all->addWidget(notice_);
    for (QWidget* w :
         {static_cast<QWidget*>(snr_), static_cast<QWidget*>(qsb_), static_cast<QWidget*>(qrn_),
          static_cast<QWidget*>(spread_), static_cast<QWidget*>(bandwidth_),
          static_cast<QWidget*>(rit_), static_cast<QWidget*>(agc_), static_cast<QWidget*>(seed_),
          static_cast<QWidget*>(callers_), static_cast<QWidget*>(lids_),
          static_cast<QWidget*>(slowest_), static_cast<QWidget*>(cq_)})
        if (auto* label = qobject_cast<QLabel*>(form->labelForField(w))) label->setBuddy(w);

    // The connections come after the set-up above, so filling the lists and setting the ranges and
    // the CQ raises no changed() while the window is being built.
    for (QCheckBox* box : {on_, flutter_, qrm_, new_seed_, logger_keys_})
        connect(box, &QCheckBox::toggled, this, &BandWindow::emit_changed);
    for (QSpinBox* spin : {snr_, spread_, bandwidth_, rit_, callers_, lids_})
        connect(spin, &QSpinBox::valueChanged, this, &BandWindow::emit_changed);
    for (QComboBox* combo : {qsb_, qrn_, agc_})
        connect(combo, &QComboBox::currentIndexChanged, this, &BandWindow::emit_changed);
    // Waiting for Enter or for the box to be left keeps half-typed seeds from being applied:
    // typing 123 would otherwise set the band to seeds 1, 12 and 123 in turn.
    connect(seed_, &QLineEdit::editingFinished, this, &BandWindow::emit_changed);
    connect(cq_, &QLineEdit::editingFinished, this, [this] {
        const QString typed = cq_->text().trimmed();
        // Spaces around the text are dropped, and a box left blank goes back to the usual CQ
        // instead of giving an empty one.
        cq_in_use_ = typed.isEmpty() ? QString::fromLatin1(kUsualCqText) : typed;
        // This has to come before emit_changed(): the owner answers with show_settings(), which
        // rewrites the box only while it is unmodified. That is how the trimmed text, or the usual
        // CQ for a blank box, gets shown.
        cq_->setModified(false);
        emit_changed();
    });
    for (QSpinBox* spin : {slowest_, fastest_}) {
        // Slots run in the order they were connected, so the limits of both boxes are adjusted
        // before the owner hears of the change and reads settings().
        connect(spin, &QSpinBox::valueChanged, this, &BandWindow::hold_speed_ends);
        connect(spin, &QSpinBox::valueChanged, this, &BandWindow::emit_changed);
    }
    // Going through the spin box means its valueChanged reports the change like any other. With
    // the RIT already at 0 nothing changes and nothing is sent.
    connect(rit_zero_, &QPushButton::clicked, this, [this] { rit_->setValue(0); });
    connect(new_seed_, &QCheckBox::toggled, seed_, [this](bool on) { seed_->setEnabled(!on); });
}

// Setting the controls fires their signals as a user's change would. Without showing_ the first
// one to differ would send out a mix of new and old values, which BandParts would apply and save
// over the settings being shown.
void BandWindow::show_settings(const BandSettings& s) {
    showing_ = true;
    const BandConditions& c = s.conditions;
    on_->setChecked(s.on);
    // The box takes whole decibels, so 7.6 is shown as 8, and settings() then returns 8.
    snr_->setValue(static_cast<int>(std::lround(c.snr_db)));
    qsb_->setCurrentIndex(static_cast<int>(c.qsb));
    flutter_->setChecked(c.flutter);
    qrn_->setCurrentIndex(c.qrn_level);
    qrm_->setChecked(c.qrm);
    spread_->setValue(static_cast<int>(std::lround(c.level_spread_db)));
    bandwidth_->setValue(c.bandwidth_hz);
    rit_->setValue(c.rit_hz);
    agc_->setCurrentIndex(static_cast<int>(c.agc));
    new_seed_->setChecked(s.new_seed_each_run);
    // Set directly as well, because toggled() comes only when the tick really changes.
    seed_->setEnabled(!s.new_seed_each_run);
    // Kept beside the text so that settings() has a number to fall back on when the box holds
    // none.
    seed_in_use_ = c.seed;
    seed_->setText(QString::number(c.seed));
    callers_->setValue(s.callers);
    lids_->setValue(s.lid_percent);
    const CallerSpeedRange speeds = held_inside(s.caller_speeds);
    slowest_->setRange(-CallerSpeedRange::limit, CallerSpeedRange::limit);
    fastest_->setRange(-CallerSpeedRange::limit, CallerSpeedRange::limit);
    slowest_->setValue(speeds.slowest);
    fastest_->setValue(speeds.fastest);
    hold_speed_ends();
    cq_in_use_ = QString::fromStdString(s.cq_text);
    // A CQ being typed is left alone, for instance when a filter key in the main window brings new
    // settings here. The confirmed text in cq_in_use_ is still updated. Setting the text from code
    // leaves the box unmodified.
    if (!cq_->isModified()) cq_->setText(cq_in_use_);
    logger_keys_->setChecked(s.logger_keys);
    showing_ = false;
}

// Reads a complete BandSettings from the controls. The pitch and the operator's call have no
// control here and keep their defaults; BandParts::conditions_with_window() fills them in from the
// main window before the band gets them.
BandSettings BandWindow::settings() const {
    BandSettings s;
    BandConditions& c = s.conditions;
    s.on = on_->isChecked();
    c.snr_db = snr_->value();
    // A combo box with nothing selected reports -1, which would be no valid Qsb; the clamp turns
    // it into 0, Off.
    c.qsb = static_cast<Qsb>(std::clamp(qsb_->currentIndex(), 0, 2));
    c.flutter = flutter_->isChecked();
    c.qrn_level = std::clamp(qrn_->currentIndex(), 0, BandConditions::max_qrn_level);
    c.qrm = qrm_->isChecked();
    c.level_spread_db = spread_->value();
    c.bandwidth_hz = bandwidth_->value();
    c.rit_hz = rit_->value();
    c.agc = static_cast<AgcMode>(std::clamp(agc_->currentIndex(), 0, 2));
    s.new_seed_each_run = new_seed_->isChecked();
    bool ok = false;
    const qulonglong typed = seed_->text().toULongLong(&ok);
    // An empty box does not convert, and the seed last shown then stays in use.
    c.seed = ok ? typed : seed_in_use_;
    s.callers = callers_->value();
    s.lid_percent = lids_->value();
    s.caller_speeds = held_inside({slowest_->value(), fastest_->value()});
    // The confirmed CQ is read, not the box, so a change to another control does not send a
    // half-typed one along.
    s.cq_text = cq_in_use_.toStdString();
    s.logger_keys = logger_keys_->isChecked();
    return s;
}

void BandWindow::set_notice(const QString& text) {
    // The keys are listed either way; a notice goes on a line above them. An empty text, as
    // BandParts passes after a good save, clears the earlier notice.
    notice_->setText(text.isEmpty() ? keys_text() : text + QLatin1Char('\n') + keys_text());
}

// Each box's value becomes the other's limit. With -4 and 6, the slowest can go up to 6 and the
// fastest down to -4; the two may be equal, which gives one speed for all callers.
void BandWindow::hold_speed_ends() {
    slowest_->setMaximum(fastest_->value());
    fastest_->setMinimum(slowest_->value());
}

void BandWindow::emit_changed() {
    // The owner calls show_settings() while this signal is still being delivered, so showing_ is
    // set and cleared again before emit returns.
    if (!showing_) emit changed();
}
