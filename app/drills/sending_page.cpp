/*
 * Gives the operator a text to send on the key, decodes the keying as it comes, then scores it and
 * shows how the marks and spaces compare with the ideal. A session runs from start, which draws
 * the text and makes a fresh decoder, through keyed, which feeds that decoder, to finish, which
 * judges the result and passes a record on. The running_ flag ties them together: marks that
 * arrive outside a session are dropped, and the keying is held only while it is set.
 */
#include "app/drills/sending_page.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QDateTime>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QValueAxis>
#include <QVBoxLayout>

#include "drills/koch.h"
#include "app/key/key_parts.h"
#include "key/sending_check.h"
#include "keyer/keyer.h"
#include "app/qt_text.h"

namespace {

// The order must match the figures array of the timing report, since show_timing uses one index
// for both. The table's five rows and the loop there rest on this count too.
const char* const kind_names[] = {"Dit", "Dah", "Element gap", "Character gap", "Word gap"};

// Returns the widget with its own type, so that a member can be created, named and assigned in one
// expression.
template <typename W>
W* named(W* widget, const char* object_name, const QString& spoken) {
    widget->setObjectName(QString::fromLatin1(object_name));
    widget->setAccessibleName(spoken);
    return widget;
}

}  // namespace

SendingPage::SendingPage(KeyParts& key, SendingSetup setup, QWidget* parent)
    : QWidget(parent), key_(key), setup_(std::move(setup)) {
    setObjectName(QStringLiteral("SendingPage"));
    setAccessibleName(QStringLiteral("Sending"));
    what_ = named(new QComboBox(this), "SendWhat", QStringLiteral("What to send"));
    what_->addItems({QStringLiteral("Koch characters of your lesson"), QStringLiteral("Words"),
                     QStringLiteral("Call signs"), QStringLiteral("Your own text")});
    own_text_ = named(new QLineEdit(this), "SendOwnText", QStringLiteral("Your own text"));
    own_text_->setPlaceholderText(QStringLiteral("The text to send, when you choose your own"));
    speed_ = named(new QSpinBox(this), "SendSpeed", QStringLiteral("Keyer speed"));
    speed_->setRange(5, 60);
    speed_->setSuffix(QStringLiteral(" wpm"));
    // Reads setup_, because the parameter has already been moved from. The speed is asked for
    // once, here: 72 becomes 60, 3 becomes 5, and without a source the box starts at 20.
    speed_->setValue(setup_.speed ? std::clamp(setup_.speed(), 5, 60) : 20);
    start_ = named(new QPushButton(QStringLiteral("&Start"), this), "StartSending", QStringLiteral("Start"));
    finish_ = named(new QPushButton(QStringLiteral("&Finish"), this), "FinishSending", QStringLiteral("Finish"));
    finish_->setEnabled(false);
    asked_ = named(new QLabel(this), "SendAsked", QStringLiteral("Text to send"));
    asked_->setWordWrap(true);
    asked_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    decoded_ = named(new QPlainTextEdit(this), "Decoded", QStringLiteral("Decoded"));
    decoded_->setReadOnly(true);
    decoded_->setFocusPolicy(Qt::NoFocus);
    result_ = named(new QLabel(this), "SendResult", QStringLiteral("Result of the sending"));
    result_->setWordWrap(true);
    timing_ = named(new QTableWidget(5, 4, this), "SendTiming", QStringLiteral("Timing"));
    timing_->setHorizontalHeaderLabels({QStringLiteral("Count"), QStringLiteral("Mean, dits"),
                                        QStringLiteral("Spread, dits"), QStringLiteral("Ideal, dits")});
    QStringList rows;
    for (const char* n : kind_names) rows << QString::fromLatin1(n);
    timing_->setVerticalHeaderLabels(rows);
    timing_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    timing_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    timing_->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Room for the header and all five rows at their default height, with a few pixels to spare.
    timing_->setMinimumHeight(timing_->horizontalHeader()->sizeHint().height() +
                              5 * timing_->verticalHeader()->defaultSectionSize() + 4);
    chart_ = named(new QChartView(this), "SendChart", QStringLiteral("Marks and spaces against the ideal"));
    chart_->setMinimumHeight(180);
    notice_ = named(new QLabel(this), "SendNotice", QStringLiteral("Key notice"));
    notice_->setWordWrap(true);
    notice_->setVisible(false);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Send:"), what_);
    form->addRow(QString(), own_text_);
    form->addRow(QStringLiteral("Keyer s&peed:"), speed_);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(start_);
    buttons->addWidget(finish_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    layout->addWidget(asked_);
    layout->addWidget(decoded_, 1);
    layout->addWidget(result_);
    auto* figures = new QHBoxLayout;
    figures->addWidget(timing_, 1);
    figures->addWidget(chart_, 1);
    layout->addLayout(figures, 1);
    layout->addWidget(notice_);

    connect(start_, &QPushButton::clicked, this, &SendingPage::start);
    connect(finish_, &QPushButton::clicked, this, &SendingPage::finish);
    // Connected for the life of the page, not per session, which is why keyed has to check
    // running_ itself.
    connect(&key_, &KeyParts::keyed, this, &SendingPage::keyed);
    connect(&key_, &KeyParts::notice_changed, this, [this](const QString& n) {
        notice_->setText(n);
        notice_->setVisible(!n.isEmpty());
    });
}

SendingPage::~SendingPage() {
    // A page destroyed in mid-session must let the keying go, as finish will not run. key_ is a
    // reference, so the KeyParts object has to outlive the page.
    if (running_) key_.hold_keying(false);
}

// A choice whose source is missing does not fail: it breaks out of the switch and falls back to
// the operator's own text, and to PARIS PARIS when that is blank.
std::u16string SendingPage::draw_text() {
    RandomSource* random = setup_.random;
    switch (what_->currentIndex()) {
        case 0:
            if (random && setup_.koch_characters) {
                // A model made on the spot, so the groups do not draw on the learner's own
                // weights.
                WeaknessModel even;
                const Text t = koch_groups(*random, even, setup_.koch_characters(), 5);
                return std::u16string(t.begin(), t.end());
            }
            break;
        case 1:
            if (random) return key::draw_sending_words(*random, 8);
            break;
        case 2:
            if (random && setup_.call_pool) {
                const auto pool = setup_.call_pool();
                std::u16string t;
                // Draws five calls, and the same one may come twice. An empty pool ends the loop
                // at once and leaves t empty, which leads to the fallback below.
                for (int i = 0; i < 5 && !pool.empty(); ++i) {
                    if (!t.empty()) t += u' ';
                    t += pool[random->random_below(static_cast<std::uint32_t>(pool.size()))];
                }
                if (!t.empty()) return t;
            }
            break;
        default: break;
    }
    // Trims the ends and turns each run of white space into one space, so "  cq   de " becomes "CQ
    // DE".
    const QString own = own_text_->text().simplified().toUpper();
    return own.isEmpty() ? std::u16string(u"PARIS PARIS") : own.toStdU16String();
}

void SendingPage::start() {
    if (running_) return;
    asked_text_ = draw_text();
    asked_->setText(QStringLiteral("Send: ") + to_qstring(asked_text_));
    decoded_->clear();
    result_->clear();
    // A new decoder drops the text and timings of the last session, which would otherwise be
    // scored with this one.
    decoder_ = key::SendDecoder(speed_->value());
    any_mark_ = false;
    started_ms_ = QDateTime::currentMSecsSinceEpoch();
    running_ = true;
    key_.set_wpm(speed_->value());
    key_.hold_keying(true);
    start_->setEnabled(false);
    finish_->setEnabled(true);
    // The speed stays locked until finish, which reads the box again for the dot length and the
    // record. Both must be the speed the decoder was made with.
    speed_->setEnabled(false);
}

// The time matters even when marks is empty: running the decoder on to now lets a silence end a
// character with no further mark.
void SendingPage::keyed(const std::vector<key::Mark>& marks, qint64 now) {
    if (!running_) return;
    for (const key::Mark& m : marks) {
        decoder_.mark(m);
        any_mark_ = true;
    }
    // A straight key's mark comes when it opens: while its tone sounds, the time since
    // the last mark is no gap, and ending a character on it would split the character.
    if (!key_.engine().sounding()) decoder_.run_to(now);
    const std::u16string fresh = decoder_.take_new();
    if (!fresh.empty()) {
        // Text goes in at the cursor, which a click in the box may have moved, so it is put back
        // at the end first.
        decoded_->moveCursor(QTextCursor::End);
        decoded_->insertPlainText(to_qstring(fresh));
    }
}

void SendingPage::finish() {
    if (!running_) return;
    // Cleared before the keying is let go, so a keyed signal arriving during that call is ignored.
    running_ = false;
    key_.hold_keying(false);
    // Closes the character still being built. It has to come before take_new and text, or the last
    // character sent could be missing from both the box and the score.
    decoder_.flush();
    const std::u16string fresh = decoder_.take_new();
    if (!fresh.empty()) {
        decoded_->moveCursor(QTextCursor::End);
        decoded_->insertPlainText(to_qstring(fresh));
    }
    start_->setEnabled(true);
    finish_->setEnabled(false);
    speed_->setEnabled(true);

    // Trailing spaces are cut once, here, so the score, the tally and the record all work on the
    // same text.
    std::u16string decoded = decoder_.text();
    while (!decoded.empty() && decoded.back() == u' ') decoded.pop_back();
    const CopyScore score = score_copy(decoded, asked_text_);
    // Lengths are measured against the dot of the speed set, not the operator's own average dot: a
    // dit held twice that long counts as 2 dits.
    const key::TimingReport report =
        key::judge_timing(decoder_.timings(), Keyer::dot_samples_at(speed_->value()));
    QString words = QStringLiteral("%1 % right (%2 of %3 characters)")
                        .arg(score.percent())
                        .arg(score.right)
                        .arg(score.sent);
    const key::TimingFigure& dah = report[key::Timed::kDah];
    const key::TimingFigure& cgap = report[key::Timed::kCharGap];
    if (report.dah_dit_ratio > 0)
        words += QStringLiteral("; dah to dit %1").arg(report.dah_dit_ratio, 0, 'f', 2);
    if (dah.count > 0) words += QStringLiteral("; your dahs are %1 dits").arg(dah.mean_dits, 0, 'f', 1);
    // The ideal gap is 3 dits, and half a dit either way passes without remark: 2.4 is too short,
    // 3.6 too long, while 2.5 and 3.5 are both accepted.
    if (cgap.count > 0 && cgap.mean_dits < 2.5)
        words += QStringLiteral(", your gaps between characters too short");
    else if (cgap.count > 0 && cgap.mean_dits > 3.5)
        words += QStringLiteral(", your gaps between characters too long");
    result_->setText(words);
    show_timing(report);

    // A session finished without a single mark still shows its result but is not recorded, so it
    // adds no misses to the history.
    if (setup_.record && any_mark_) {
        SendingRecord r;
        r.started_ms = started_ms_;
        r.ended_ms = QDateTime::currentMSecsSinceEpoch();
        r.wpm = speed_->value();
        r.asked = asked_text_;
        r.decoded = decoded;
        r.percent = score.percent();
        r.timing = report;
        r.tally = key::tally_text(key::tally_characters(asked_text_, decoded));
        setup_.record(r);
    }
}

void SendingPage::show_timing(const key::TimingReport& report) {
    auto* yours = new QBarSet(QStringLiteral("Yours"));
    auto* ideal = new QBarSet(QStringLiteral("Ideal"));
    QStringList categories;
    for (int k = 0; k < 5; ++k) {
        const key::TimingFigure& f = report.figures[static_cast<std::size_t>(k)];
        // setItem takes ownership of the new item and deletes the one it replaces, so filling the
        // table again after each session leaks nothing.
        const auto cell = [this, k](int col, const QString& text) {
            timing_->setItem(k, col, new QTableWidgetItem(text));
        };
        cell(0, QString::number(f.count));
        cell(1, f.count ? QString::number(f.mean_dits, 'f', 2) : QStringLiteral("-"));
        // A spread needs at least two samples, so a single one shows its mean but a dash here.
        cell(2, f.count > 1 ? QString::number(f.spread_dits, 'f', 2) : QStringLiteral("-"));
        cell(3, QString::number(f.ideal_dits, 'f', 0));
        *yours << f.mean_dits;
        *ideal << f.ideal_dits;
        categories << QString::fromLatin1(kind_names[k]);
    }
    // The series takes over both bar sets, and the chart takes over the series and the axes, so
    // deleting the chart later frees them all.
    auto* series = new QBarSeries;
    series->append(yours);
    series->append(ideal);
    auto* chart = new QChart;
    chart->addSeries(series);
    chart->setTitle(QStringLiteral("Marks and spaces, in dits"));
    auto* x = new QBarCategoryAxis;
    x->append(categories);
    // An axis must belong to the chart before a series can be attached to it, and so must the
    // series; keep this order.
    chart->addAxis(x, Qt::AlignBottom);
    series->attachAxis(x);
    auto* y = new QValueAxis;
    y->setMin(0);
    chart->addAxis(y, Qt::AlignLeft);
    series->attachAxis(y);
    // setChart hands the previous chart back to the caller to own. It is fetched before the swap
    // and deleted after it, so the view never points at a deleted chart.
    QChart* old = chart_->chart();
    chart_->setChart(chart);
    delete old;
}
