/*
 * Runs three drills from the tabs of one dialog. Each start method clears its tab's old results,
 * brings the tab forward, calls set_running(true) and only then starts the session. What is typed
 * goes to the session, which answers through show_status(), show_character() and round_over(). A
 * round ends in round_over() or stop_drill(), and both unlock the controls through
 * set_running(false) and repaint the lists. Speeds, gaps and counts have no copy in the class:
 * they are read from the controls when a drill starts or a setting is kept.
 */
#include "app/drills/drills_window.h"

#include <QComboBox>
#include <algorithm>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHideEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QSpinBox>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/drills/copy_check_view.h"
#include "drills/koch.h"
#include "app/qt_text.h"
#include "app/widgets/upper_case_edit.h"

namespace {

// Hands the widget back with its own type, so that it can be made, named and stored in one
// expression. The accessible name is what a screen reader speaks; the object name is for finding
// the widget.
template <class W>
W* named(W* widget, const char* object_name, const QString& spoken) {
    widget->setObjectName(QLatin1String(object_name));
    widget->setAccessibleName(spoken);
    return widget;
}

// The range has to be set before the value. A new spin box allows 0 to 99, so a value of 120 for a
// range up to 200 would be cut to 99 if it were set first. A kept value outside the range is
// brought to the nearest end.
QSpinBox* spin(QWidget* parent, const char* name, const QString& spoken, int lo, int hi, int value,
               const QString& suffix = {}) {
    auto* box = named(new QSpinBox(parent), name, spoken);
    box->setRange(lo, hi);
    box->setValue(value);
    box->setSuffix(suffix);
    return box;
}

// Buttons in a QDialog are auto-default unless told otherwise, and Enter in the call field would
// then press one of them as well as enter the call.
QPushButton* button(QWidget* parent, const char* name, const QString& caption,
                    const QString& spoken) {
    auto* b = named(new QPushButton(caption, parent), name, spoken);
    b->setAutoDefault(false);
    return b;
}

QLabel* label(QWidget* parent, const char* name, const QString& spoken) {
    auto* l = named(new QLabel(parent), name, spoken);
    l->setWordWrap(true);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return l;
}

// A negative time stands for none and shows as a dash; 0.84 shows as "0.8 s".
QString seconds_text(double s) {
    return s < 0 ? QStringLiteral("-") : QStringLiteral("%1 s").arg(s, 0, 'f', 1);
}

}  // namespace

// The session and the weights are held by reference and have to outlive the window. The controls
// are filled first and connected afterwards, and the last step brings the window to its idle
// state.
DrillsWindow::DrillsWindow(DrillSession& session, const WeaknessModel& weights, DrillsSetup setup,
                           QWidget* parent)
    : QDialog(parent), session_(session), weights_(weights), setup_(std::move(setup)) {
    setObjectName(QStringLiteral("DrillsWindow"));
    setWindowTitle(QStringLiteral("Drills"));
    setAccessibleName(QStringLiteral("Drills"));
    setModal(false);
    setSizeGripEnabled(true);

    // The sound every drill is played with: as kept, or from the main window's speed.
    const DrillSettings& kept = setup_.kept;
    // A kept speed of 0 means that none was kept: the main window's speed is used then, or 20
    // where no speed function was given. The spin box still brings the result into its range.
    const int speed = kept.char_wpm > 0 ? kept.char_wpm : setup_.speed ? setup_.speed() : 20;
    char_speed_ = spin(this, "CharacterSpeed", QStringLiteral("Character speed"),
                       DrillSettings::min_wpm, DrillSettings::max_wpm, speed,
                       QStringLiteral(" wpm"));
    // With nothing kept, the effective speed starts at 10 at most: characters at 25 give 10,
    // characters at 8 give 8, so it does not start above the character speed.
    effective_speed_ = spin(this, "EffectiveSpeed", QStringLiteral("Effective speed"),
                            DrillSettings::min_wpm, DrillSettings::max_wpm,
                            kept.effective_wpm > 0 ? kept.effective_wpm : std::min(speed, 10),
                            QStringLiteral(" wpm"));
    timing_ = named(new QComboBox(this), "Timing", QStringLiteral("Gaps"));
    // The order of the two entries matters: settings() and sound() take index 1 for Wordsworth.
    timing_->addItem(QStringLiteral("Farnsworth"));
    timing_->addItem(QStringLiteral("Wordsworth"));
    timing_->setCurrentIndex(kept.stretch == StretchKind::kWordsworth ? 1 : 0);
    auto* sound_row = new QHBoxLayout;
    const auto caption = [this, sound_row](const QString& text, QWidget* buddy) {
        auto* l = new QLabel(text, this);
        // The buddy makes the caption's Alt letter move the focus to the control beside it.
        l->setBuddy(buddy);
        sound_row->addWidget(l);
        sound_row->addWidget(buddy);
    };
    caption(QStringLiteral("C&haracters at:"), char_speed_);
    caption(QStringLiteral("&Heard at:"), effective_speed_);
    caption(QStringLiteral("&Gaps:"), timing_);
    sound_row->addStretch();

    tabs_ = named(new QTabWidget(this), "DrillTabs", QStringLiteral("Drill"));

    // Koch lessons.
    auto* koch = new QWidget(tabs_);
    // Starts at the first lesson only for the moment; refresh(), at the end of this constructor,
    // sets the lesson reached.
    lesson_ = spin(koch, "Lesson", QStringLiteral("Lesson"), first_koch_lesson, last_koch_lesson,
                   first_koch_lesson);
    lesson_characters_ =
        label(koch, "LessonCharacters", QStringLiteral("Characters of the lesson"));
    minutes_ = spin(koch, "Minutes", QStringLiteral("Minutes"), DrillSettings::min_minutes,
                    DrillSettings::max_minutes, kept.minutes, QStringLiteral(" min"));
    start_koch_ =
        button(koch, "StartKoch", QStringLiteral("&Start lesson"), QStringLiteral("Start lesson"));
    koch_copy_ = named(new QPlainTextEdit(koch), "KochCopy", QStringLiteral("Your copy"));
    koch_copy_->setPlaceholderText(QStringLiteral("Type what you copy, while listening or after."));
    check_copy_ =
        button(koch, "CheckCopy", QStringLiteral("Chec&k copy"), QStringLiteral("Check copy"));
    koch_result_ = label(koch, "KochResult", QStringLiteral("Result of the lesson"));
    koch_check_ = named(new QTextBrowser(koch), "KochCheck",
                        QStringLiteral("What was sent beside your copy"));
    koch_check_->hide();  // until a copy is checked: the copy box has the room
    auto* koch_form = new QFormLayout;
    koch_form->addRow(QStringLiteral("&Lesson:"), lesson_);
    koch_form->addRow(QStringLiteral("Characters:"), lesson_characters_);
    koch_form->addRow(QStringLiteral("&Minutes:"), minutes_);
    auto* koch_layout = new QVBoxLayout(koch);
    koch_layout->addLayout(koch_form);
    koch_layout->addWidget(start_koch_);
    // The copy box has a share of 1 and the checked copy one of 2, so once a check is shown it
    // takes twice the spare room of the copy.
    koch_layout->addWidget(koch_copy_, 1);
    koch_layout->addWidget(check_copy_);
    koch_layout->addWidget(koch_result_);
    koch_layout->addWidget(koch_check_, 2);
    // The Koch tab is 0, instant recognition 1 and call signs 2. The start methods and
    // set_running() use these numbers, so the tabs have to be added in this order, with other
    // pages after them.
    tabs_->addTab(koch, QStringLiteral("&Koch lessons"));

    // Instant recognition.
    auto* instant = new QWidget(tabs_);
    instant_set_ = named(new QComboBox(instant), "InstantSet", QStringLiteral("Characters drawn"));
    // The order matters here too: settings() takes index 1 for all characters, and start_instant()
    // takes index 0 for the lesson's.
    instant_set_->addItem(QStringLiteral("The lesson's characters"));
    instant_set_->addItem(QStringLiteral("All characters"));
    instant_set_->setCurrentIndex(kept.instant_all ? 1 : 0);
    instant_count_ = spin(instant, "InstantCount", QStringLiteral("Characters in a round"),
                          DrillSettings::min_count, DrillSettings::max_count, kept.instant_count);
    start_instant_ = button(instant, "StartInstant", QStringLiteral("&Start round"),
                            QStringLiteral("Start instant recognition"));
    instant_answer_ = named(new QLineEdit(instant), "InstantAnswer", QStringLiteral("Your answer"));
    instant_answer_->setPlaceholderText(QStringLiteral("Type each character as you hear it."));
    instant_shown_ = label(instant, "InstantShown", QStringLiteral("Character missed"));
    instant_shown_->setAlignment(Qt::AlignCenter);
    QFont big = instant_shown_->font();
    big.setPointSize(big.pointSize() * 3);
    big.setBold(true);
    instant_shown_->setFont(big);
    instant_score_ = label(instant, "InstantScore", QStringLiteral("Instant score"));
    auto* instant_form = new QFormLayout;
    instant_form->addRow(QStringLiteral("&Draw from:"), instant_set_);
    instant_form->addRow(QStringLiteral("C&haracters:"), instant_count_);
    auto* instant_layout = new QVBoxLayout(instant);
    instant_layout->addLayout(instant_form);
    instant_layout->addWidget(start_instant_);
    instant_layout->addWidget(instant_answer_);
    instant_layout->addWidget(instant_shown_, 1);
    instant_layout->addWidget(instant_score_);
    tabs_->addTab(instant, QStringLiteral("&Instant recognition"));

    // Call-sign copying.
    auto* calls = new QWidget(tabs_);
    start_calls_ = button(calls, "StartCalls", QStringLiteral("&Start 50 calls"),
                          QStringLiteral("Start call-sign copying"));
    call_entry_ = named(new QLineEdit(calls), "CallEntry", QStringLiteral("Call heard"));
    call_entry_->setPlaceholderText(
        QStringLiteral("Type the call and press Enter; ? or F4 repeats it once."));
    make_upper_case(call_entry_);
    call_score_ = label(calls, "CallScore", QStringLiteral("Call-sign score"));
    best_scores_ = named(new QListWidget(calls), "BestScores", QStringLiteral("Best scores"));
    auto* calls_layout = new QVBoxLayout(calls);
    calls_layout->addWidget(start_calls_);
    calls_layout->addWidget(call_entry_);
    calls_layout->addWidget(call_score_);
    auto* best_caption = new QLabel(QStringLiteral("&Best scores:"), calls);
    best_caption->setBuddy(best_scores_);
    calls_layout->addWidget(best_caption);
    calls_layout->addWidget(best_scores_, 1);
    tabs_->addTab(calls, QStringLiteral("&Call signs"));

    // The weakest characters, for every drill.
    weakest_ =
        named(new QTreeWidget(this), "WeakestCharacters", QStringLiteral("Weakest characters"));
    weakest_->setColumnCount(4);
    weakest_->setHeaderLabels({QStringLiteral("Character"), QStringLiteral("Missed"),
                               QStringLiteral("Answer time"), QStringLiteral("Why")});
    weakest_->setRootIsDecorated(false);
    weakest_->setWordWrap(false);
    // The figures whole; the reasons take what is left (and a tooltip when cut).
    weakest_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    weakest_->header()->setSectionResizeMode(3, QHeaderView::Stretch);
    weakest_->setMinimumWidth(240);
    auto* weakest_caption = new QLabel(QStringLiteral("&Weakest characters:"), this);
    weakest_caption->setBuddy(weakest_);
    // Beside them, the characters sent worst with the key, once there is a source.
    worst_sent_ = named(new QTreeWidget(this), "WorstSentCharacters",
                        QStringLiteral("Characters sent worst"));
    worst_sent_->setColumnCount(2);
    worst_sent_->setHeaderLabels({QStringLiteral("Character"), QStringLiteral("Sent wrong")});
    worst_sent_->setRootIsDecorated(false);
    worst_sent_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    auto* worst_sent_caption = new QLabel(QStringLiteral("Characters sent wo&rst:"), this);
    worst_sent_caption->setBuddy(worst_sent_);
    worst_sent_caption_ = worst_sent_caption;
    // Hidden with its caption until set_worst_sent() gives a source.
    worst_sent_->hide();
    worst_sent_caption_->hide();

    status_ = label(this, "DrillStatus", QStringLiteral("Drill status"));
    stop_ = button(this, "StopDrill", QStringLiteral("S&top"), QStringLiteral("Stop the drill"));
    auto* close_button =
        button(this, "CloseDrills", QStringLiteral("&Close"), QStringLiteral("Close"));

    auto* side = new QVBoxLayout;
    side->addWidget(weakest_caption);
    side->addWidget(weakest_, 1);
    side->addWidget(worst_sent_caption_);
    side->addWidget(worst_sent_, 1);
    auto* middle = new QHBoxLayout;
    middle->addWidget(tabs_, 2);
    middle->addLayout(side, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(status_, 1);
    bottom->addWidget(stop_);
    bottom->addWidget(close_button);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(sound_row);
    layout->addLayout(middle, 1);
    layout->addLayout(bottom);
    resize(760, 480);

    // Fires only when the number changes, which is why refresh() also calls show_lesson() itself.
    connect(lesson_, &QSpinBox::valueChanged, this, [this] { show_lesson(); });
    connect(start_koch_, &QPushButton::clicked, this, [this] { start_koch(); });
    connect(check_copy_, &QPushButton::clicked, this, [this] { check_copy(); });
    connect(start_instant_, &QPushButton::clicked, this, [this] { start_instant(); });
    // textEdited and not textChanged: instant_typed() clears the field, and clearing would
    // otherwise call it again.
    connect(instant_answer_, &QLineEdit::textEdited, this,
            [this](const QString& t) { instant_typed(t); });
    connect(start_calls_, &QPushButton::clicked, this, [this] { start_calls(); });
    connect(call_entry_, &QLineEdit::textChanged, this,
            [this](const QString& t) { call_typed(t); });
    connect(call_entry_, &QLineEdit::returnPressed, this, [this] { call_entered(); });
    connect(stop_, &QPushButton::clicked, this, [this] { stop_drill(); });
    connect(close_button, &QPushButton::clicked, this, &QDialog::close);
    auto* repeat = new QShortcut(QKeySequence(Qt::Key_F4), this);
    repeat->setObjectName(QStringLiteral("RepeatCall"));
    // F4 works wherever the focus is in the window and does the same as a typed question mark. In
    // the other drills it does nothing.
    connect(repeat, &QShortcut::activated, this, [this] {
        if (session_.kind() == DrillKind::kCall) session_.call_entered(u"?");
    });
    // Each change is kept at once (the keeper writes it soon after).
    const auto keep = [this] {
        if (setup_.keep) setup_.keep(settings());
    };
    // Connected after the controls have their first values, so that filling them is not taken for
    // a change to keep. The lesson is not among them, since it comes from the session and not from
    // the settings.
    for (QSpinBox* box : {char_speed_, effective_speed_, minutes_, instant_count_})
        connect(box, &QSpinBox::valueChanged, this, keep);
    for (QComboBox* box : {timing_, instant_set_})
        connect(box, &QComboBox::currentIndexChanged, this, keep);
    // Tells running_changed as well, so its receiver hears false once without a drill having
    // started.
    set_running(false);
    refresh();
    if (!setup_.notice.isEmpty()) status_->setText(setup_.notice);
}

// Gathers all the settings, whichever control changed. When the character speed came from the main
// window, say 25, changing only the minutes keeps 25 too, and later windows start from that and no
// longer from the main window.
DrillSettings DrillsWindow::settings() const {
    DrillSettings s;
    s.char_wpm = char_speed_->value();
    s.effective_wpm = effective_speed_->value();
    s.stretch = timing_->currentIndex() == 1 ? StretchKind::kWordsworth : StretchKind::kFarnsworth;
    s.minutes = minutes_->value();
    s.instant_all = instant_set_->currentIndex() == 1;
    s.instant_count = instant_count_->value();
    return s;
}

// Puts the lesson box on the lesson reached, even if an earlier one had been chosen. After a round
// that opened a lesson, the box therefore stands on the new one.
void DrillsWindow::refresh() {
    lesson_->setValue(session_.lesson_reached());
    show_lesson();
    show_best_scores();
    show_weakest();
}

// Fills both lists anew, the weakest with ten characters at most. A miss rate of 0.126 becomes
// 12.6, and with 0.5 added and the fraction cut off it reads 13 %.
void DrillsWindow::show_weakest() {
    weakest_->clear();
    for (const CharWeakness& w : weights_.weakest(10)) {
        auto* item = new QTreeWidgetItem(weakest_);
        item->setText(0, QString(QChar(w.ch)));
        item->setText(1, QStringLiteral("%1 % of %2")
                             .arg(static_cast<int>(w.miss_rate() * 100 + 0.5))
                             .arg(w.copies));
        item->setText(2, seconds_text(w.seconds));
        item->setText(3, to_qstring(weakness_reasons(w)));
        item->setToolTip(3, item->text(3));
        item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
        item->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
    }
    // Wide enough for the figures whole, a number cut short of its unit reading as
    // another number, and for a short reason beside them.
    QHeaderView* header = weakest_->header();
    header->resizeSections(QHeaderView::ResizeToContents);
    // Room for the frame and a scroll bar is counted in from the start, so that a bar appearing
    // later does not cover the figures.
    int width = 2 * weakest_->frameWidth() + weakest_->verticalScrollBar()->sizeHint().width();
    for (int column = 0; column < weakest_->columnCount(); ++column)
        width += header->sectionSize(column);
    // The cap keeps a long reason from pushing the tabs aside: a sum of 520 gives 480, a sum of
    // 300 stays 300.
    weakest_->setMinimumWidth(std::min(width, 480));

    // Without a source the second list is hidden and there is nothing to fill it from.
    if (!worst_sent_source_) return;
    worst_sent_->clear();
    for (const CharWeakness& w : worst_sent_source_()) {
        auto* item = new QTreeWidgetItem(worst_sent_);
        item->setText(0, QString(QChar(w.ch)));
        item->setText(1, QStringLiteral("%1 % of %2")
                             .arg(static_cast<int>(w.miss_rate() * 100 + 0.5))
                             .arg(w.copies));
        item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    }
}

// The source is asked again each time show_weakest() runs, so it has to stay callable as long as
// the window does. An empty function hides the list and its caption again.
void DrillsWindow::set_worst_sent(std::function<std::vector<CharWeakness>()> source) {
    worst_sent_source_ = std::move(source);
    worst_sent_->setVisible(static_cast<bool>(worst_sent_source_));
    worst_sent_caption_->setVisible(static_cast<bool>(worst_sent_source_));
    show_weakest();
}

// Taken once as a drill starts, so moving a speed or the gaps during a drill counts from the next
// one. The pitch is the main window's at that moment, or 700 where no pitch function was given.
DrillSound DrillsWindow::sound() const {
    DrillSound s;
    s.wpm = char_speed_->value();
    s.effective_wpm = effective_speed_->value();
    s.stretch = timing_->currentIndex() == 1 ? StretchKind::kWordsworth : StretchKind::kFarnsworth;
    s.pitch_hz = setup_.pitch ? setup_.pitch() : 700;
    return s;
}

// Locks or frees the controls for a drill. The caller has to bring the drill's tab forward first,
// because the tab current at this moment is the one left enabled and the one that decides whether
// a copy can be checked.
void DrillsWindow::set_running(bool running) {
    start_koch_->setEnabled(!running);
    start_instant_->setEnabled(!running);
    start_calls_->setEnabled(!running);
    lesson_->setEnabled(!running);
    check_copy_->setEnabled(running && tabs_->currentIndex() == 0);  // the Koch tab
    stop_->setEnabled(running);
    // With a drill running on tab 1, tabs 0 and 2 are closed, and so are pages added later, since
    // the count is taken afresh. When idle, every tab is open.
    for (int i = 0; i < tabs_->count(); ++i)
        tabs_->setTabEnabled(i, !running || i == tabs_->currentIndex());
    if (setup_.running_changed) setup_.running_changed(running);
}

void DrillsWindow::show_lesson() {
    lesson_characters_->setText(to_qstring(koch_characters(lesson_->value())));
}

void DrillsWindow::show_best_scores() {
    best_scores_->clear();
    int place = 0;
    // The place is padded to two characters and the score to six, so a score of 1234 in first
    // place reads " 1.   1234".
    for (int score : session_.best_scores().scores())
        best_scores_->addItem(QStringLiteral("%1. %2").arg(++place, 2).arg(score, 6));
}

// The old result and the checked copy are cleared away first, which gives the copy box the whole
// tab to type in while the lesson plays.
void DrillsWindow::start_koch() {
    tabs_->setCurrentIndex(0);
    koch_copy_->clear();
    koch_result_->clear();
    koch_check_->clear();
    koch_check_->hide();
    // Said running before the first character, as the other drills do: the sound is
    // the drill's own from its start.
    set_running(true);
    koch_copy_->setFocus();
    session_.start_koch(lesson_->value(), minutes_->value(), sound());
}

void DrillsWindow::check_copy() {
    if (session_.kind() != DrillKind::kKoch) return;
    // Both texts are taken before the session is given the copy, so the comparison below does not
    // depend on what the session does with it.
    const Text sent = session_.koch_text();
    const Text typed = to_text(koch_copy_->toPlainText());
    session_.koch_copy(typed);
    // The leading colons are needed: inside the class, the plain name means this method and not
    // the function that compares two texts.
    koch_check_->setHtml(copy_check_html(::check_copy(typed, sent)));
    koch_check_->show();
}

void DrillsWindow::start_instant() {
    instant_shown_->clear();
    instant_score_->clear();
    // The lesson's characters follow the lesson box on the Koch tab, even though the round is
    // started from another tab.
    const std::u16string_view set =
        instant_set_->currentIndex() == 0 ? koch_characters(lesson_->value()) : koch_order;
    tabs_->setCurrentIndex(1);
    set_running(true);
    instant_answer_->setFocus();
    session_.start_instant(set, instant_count_->value(), sound());
}

// Each key is an answer of its own, so the field is emptied at once. If several characters arrive
// together, the last one counts: "ab" is taken as B. Deleting leaves nothing to answer with and
// ends here.
void DrillsWindow::instant_typed(const QString& text) {
    instant_answer_->clear();
    if (text.isEmpty()) return;
    // Cleared before the key is passed on, because the session may show a missed character in
    // answer to it, and clearing afterwards would wipe that out.
    instant_shown_->clear();
    session_.instant_key(text.back().toUpper().unicode());
    if (const InstantDrill* d = session_.instant())
        instant_score_->setText(QStringLiteral("%1 of %2 right").arg(d->right()).arg(d->asked()));
}

void DrillsWindow::start_calls() {
    call_entry_->clear();
    call_score_->clear();
    tabs_->setCurrentIndex(2);
    set_running(true);
    call_entry_->setFocus();
    // The pool is asked for at each start, so a change of pool in the main window counts from the
    // next round.
    session_.start_calls(setup_.call_pool(), sound());
}

// A question mark anywhere in the field asks for a repeat and is taken out, while the rest of the
// call stays: "K1?A" becomes "K1A". Setting the text calls this method again, but without a
// question mark it returns at the first line.
void DrillsWindow::call_typed(const QString& text) {
    if (!text.contains(QLatin1Char('?'))) return;
    QString rest = text;
    rest.remove(QLatin1Char('?'));
    call_entry_->setText(rest);
    session_.call_entered(u"?");
}

void DrillsWindow::call_entered() {
    // Read before the field is cleared for the next call, and cleared before the session can go on
    // to it.
    const Text typed = to_text(call_entry_->text());
    call_entry_->clear();
    session_.call_entered(typed);
    // The progress line is for a round still going: after the last call the session no longer
    // runs, and the summary from round_over() stays. After seven answers the line says "Call 8",
    // the one now to be copied.
    if (const CallDrill* d = session_.calls(); d && session_.running())
        call_score_->setText(QStringLiteral("Call %1 of %2, %3 wpm, %4 points")
                                 .arg(d->answered() + 1)
                                 .arg(CallDrill::kCalls)
                                 .arg(d->wpm())
                                 .arg(d->score()));
}

// Unlike round_over(), this repaints the weakest list only; the lesson box and the best scores
// stay as they were.
void DrillsWindow::stop_drill() {
    session_.stop();
    set_running(false);
    show_status(u"Stopped.");
    // The answers given before the stop are learned: the list shows them.
    show_weakest();
}

void DrillsWindow::show_status(const Text& line) {
    status_->setText(to_qstring(line));
}

// The character stays on show until the next key is typed or another instant round starts.
void DrillsWindow::show_character(char16_t ch) {
    instant_shown_->setText(QString(QChar(ch)));
}

// Nothing to do when an answer is due, since the start methods have already put the focus in the
// field for it.
void DrillsWindow::answer_wanted() {}

// Frees the controls first, then writes the result for the kind of drill, then refreshes the
// lists. The results of the instant and call drills are read from the session's drill, so it has
// to be there still when this is called.
void DrillsWindow::round_over(const DrillRound& round) {
    set_running(false);
    switch (round.kind) {
        case DrillKind::kKoch:
            // Reaching the pass mark exactly is enough. For a pass, the round's score is shown as
            // the number of the lesson now open; below the mark, the message gives the percentage
            // needed.
            koch_result_->setText(round.percent >= koch_pass_percent
                                      ? QStringLiteral("%1 % copied: lesson %2 is open.")
                                            .arg(round.percent)
                                            .arg(round.score)
                                      : QStringLiteral("%1 % copied: %2 % opens the next lesson.")
                                            .arg(round.percent)
                                            .arg(koch_pass_percent));
            break;
        case DrillKind::kInstant:
            if (const InstantDrill* d = session_.instant())
                instant_score_->setText(QStringLiteral("%1 of %2 right, %3 a character on average")
                                            .arg(d->right())
                                            .arg(d->asked())
                                            .arg(seconds_text(d->mean_seconds())));
            break;
        case DrillKind::kCall:
            if (const CallDrill* d = session_.calls())
                call_score_->setText(QStringLiteral("Score %1: %2 of %3 right, up to %4 wpm")
                                         .arg(round.score)
                                         .arg(d->right())
                                         .arg(CallDrill::kCalls)
                                         .arg(d->top_wpm()));
            break;
    }
    // Comes last, as the round may have opened a lesson, entered a best score and changed the
    // weights.
    refresh();
}

// Closing the dialog only hides it, and a drill would otherwise play on with no window to answer
// in. The test keeps an idle window from showing "Stopped." when it is closed.
void DrillsWindow::hideEvent(QHideEvent* event) {
    if (session_.running()) stop_drill();
    QDialog::hideEvent(event);
}

// The page goes after the tabs already there, so the numbers of the three drills do not shift, and
// the tab widget becomes its parent. A page added while a drill runs is not locked until
// set_running() is next called.
void DrillsWindow::add_page(QWidget* page, const QString& title) {
    tabs_->addTab(page, title);
}
