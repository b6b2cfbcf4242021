#include "app/history/progress_window.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QDateTimeAxis>
#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHorizontalBarSeries>
#include <QLabel>
#include <QLineSeries>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSizeGrip>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>
#include <utility>

#include "contest/simulator_state.h"
#include "app/history/contest_queries.h"
#include "app/history/history_queries.h"
#include "app/history/history_store.h"
#include "app/history/progress_charts.h"
#include "app/history/drill_queries.h"
#include "app/history/progress_drills.h"
#include "app/history/progress_sending.h"
#include "app/widgets/message_boxes.h"

const char* const kProgressGettingStarted =
    "No sessions yet. Choose Run or S&P and press F2 (Tune) to work your first stations: each "
    "session, contact and practice text is kept here, and your rates and the characters you "
    "miscopy appear as you go.";

const char* const kProgressLoading = "Loading the history...";

namespace {

// Long enough to write thousands of rows, short enough that the window does not stall.
constexpr int kExportSliceMs = 30;
// Sessions up to which the rate chart marks each with a dot.
constexpr qsizetype kMostDots = 500;
// Points the rate chart's lines are drawn with at most.
constexpr qsizetype kMostPoints = 300;

const char* const kContestNames[] = {"RST and Serial No.",        "TXCounty/Serial No.",
                                     "CACounty/Serial No.",       "TXCounty-State/Serial No.",
                                     "CACounty-State/Serial No.", "User Defined"};

// One bar per category; lying bars list their categories top down.
void bar_chart(QChartView* view, const QString& set_name, QStringList categories, QList<int> counts,
               const QString& x_title, const QString& y_title, bool lying = false) {
    QChart* chart = cleared(view);
    auto* set = new QBarSet(set_name);
    set->setColor(kBrass);
    set->setBorderColor(kBrass.darker(140));
    set->setLabelColor(kInk);
    if (lying) {
        std::reverse(categories.begin(), categories.end());
        std::reverse(counts.begin(), counts.end());
    }
    int most = 0;
    for (int n : counts) {
        *set << n;
        most = std::max(most, n);
    }
    QAbstractBarSeries* series =
        lying ? static_cast<QAbstractBarSeries*>(new QHorizontalBarSeries) : new QBarSeries;
    series->append(set);
    chart->addSeries(series);
    auto* x = new QBarCategoryAxis;
    x->append(categories);
    x->setTitleText(x_title);
    x->setTruncateLabels(false);
    dress(x);
    chart->addAxis(x, lying ? Qt::AlignLeft : Qt::AlignBottom);
    series->attachAxis(x);
    QValueAxis* y = count_axis(y_title, most);
    chart->addAxis(y, lying ? Qt::AlignBottom : Qt::AlignLeft);
    series->attachAxis(y);
    chart->legend()->setVisible(false);
}

// The header's boxes and buttons, each named for the tests and for screen readers.
QComboBox* header_box(const QString& name, const QString& spoken, QWidget* parent) {
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    box->setAccessibleName(spoken);
    return box;
}

// A button that Enter in a box never presses.
QPushButton* header_button(const QString& text, const QString& name, const QString& spoken,
                           QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setAccessibleName(spoken);
    button->setAutoDefault(false);
    return button;
}

QLabel* caption(const QString& text, QWidget* buddy, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setBuddy(buddy);
    return label;
}

}  // namespace

ProgressWindow::ProgressWindow(HistoryStore& store, QWidget* parent,
                               const ProgressSlices& slices)
    : QDialog(parent), store_(store), slices_(slices) {
    setObjectName(QStringLiteral("ProgressWindow"));
    setWindowTitle(QStringLiteral("Progress"));
    setAccessibleName(QStringLiteral("Progress"));
    setModal(false);
    setSizeGripEnabled(true);
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint);
    resize(1000, 700);

    mode_filter_ = header_box(QStringLiteral("ModeFilter"), QStringLiteral("Mode"), this);
    mode_filter_->addItem(QStringLiteral("All modes"), -1);
    // The names the history stores, so that a choice matches its sessions.
    for (int mode : {kModeRun, kModeSnp}) mode_filter_->addItem(mode_name(mode), mode);

    contest_filter_ = header_box(QStringLiteral("ContestFilter"), QStringLiteral("Contest"), this);
    contest_filter_->addItem(QStringLiteral("All contests"), -1);
    for (int i = 0; i < int(std::size(kContestNames)); ++i)
        contest_filter_->addItem(QLatin1String(kContestNames[i]), i);

    session_choice_ = header_box(QStringLiteral("SessionChoice"), QStringLiteral("Session"), this);
    session_choice_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);

    export_button_ = header_button(QStringLiteral("&Export CSV..."), QStringLiteral("ExportButton"),
                                   QStringLiteral("Export CSV"), this);
    auto* close_button = header_button(QStringLiteral("&Close"), QStringLiteral("CloseButton"),
                                       QStringLiteral("Close"), this);

    auto* bar = new QHBoxLayout;
    for (const auto& [text, box] : {std::pair{QStringLiteral("&Mode:"), mode_filter_},
                                    std::pair{QStringLiteral("C&ontest:"), contest_filter_},
                                    std::pair{QStringLiteral("&Session:"), session_choice_}}) {
        bar->addWidget(caption(text, box, this));
        bar->addWidget(box);
    }
    loading_ = new QLabel(QStringLiteral("Loading..."), this);
    loading_->setObjectName(QStringLiteral("Loading"));
    loading_->hide();
    bar->addStretch(1);
    bar->addWidget(loading_);
    bar->addWidget(export_button_);
    bar->addWidget(close_button);

    empty_text_ = new QLabel(QLatin1String(kProgressGettingStarted), this);
    empty_text_->setObjectName(QStringLiteral("GettingStarted"));
    empty_text_->setWordWrap(true);
    empty_text_->setAlignment(Qt::AlignCenter);
    empty_text_->setMargin(40);

    auto* charts = new QWidget(this);
    rate_view_ = chart_view(QStringLiteral("Rate per session"), charts);
    rate_view_->setToolTip(
        QStringLiteral("Rate: contacts per hour, from the first Tune to the last contact"));
    ten_minute_view_ = chart_view(QStringLiteral("Contacts per 10 minutes"), charts);
    seconds_view_ = chart_view(QStringLiteral("Seconds per contact"), charts);
    miss_view_ = chart_view(QStringLiteral("Miscopied characters in calls"), charts);
    queried_calls_ = new QListWidget(charts);
    queried_calls_->setObjectName(QStringLiteral("QueriedCalls"));
    queried_calls_->setAccessibleName(QStringLiteral("Calls that needed the most queries"));
    queried_calls_->setMaximumWidth(220);
    // A fixed-pitch font, so that the counts line up in a column.
    queried_calls_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    summary_ = new QLabel(charts);
    summary_->setObjectName(QStringLiteral("Summary"));
    summary_->setWordWrap(true);
    // Only a session worked with a contest definition has a score by it.
    contest_score_ = new QPlainTextEdit(charts);
    contest_score_->setObjectName(QStringLiteral("ContestScore"));
    contest_score_->setAccessibleName(QStringLiteral("The session's contest score"));
    contest_score_->setReadOnly(true);
    contest_score_->setMaximumWidth(queried_calls_->maximumWidth());
    contest_score_->hide();
    contest_caption_ =
        caption(QStringLiteral("The session's contest sco&re:"), contest_score_, charts);
    contest_caption_->hide();

    auto* side = new QVBoxLayout;
    side->addWidget(
        caption(QStringLiteral("Calls that needed the most &queries:"), queried_calls_, charts));
    side->addWidget(queried_calls_, 1);
    side->addWidget(contest_caption_);
    side->addWidget(contest_score_, 1);
    side->addWidget(summary_);
    auto* grid = new QGridLayout(charts);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(rate_view_, 0, 0);
    grid->addWidget(ten_minute_view_, 0, 1);
    grid->addWidget(seconds_view_, 1, 0);
    grid->addWidget(miss_view_, 1, 1);
    grid->addLayout(side, 0, 2, 2, 1);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);

    // The contests' charts, the drills' page and the sending drills' page, one tab each.
    drills_ = new DrillProgress(this);
    sending_ = new SendingProgress(this);
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("ProgressTabs"));
    tabs_->setAccessibleName(QStringLiteral("Progress pages"));
    tabs_->tabBar()->setAccessibleName(QStringLiteral("Progress pages"));
    tabs_->addTab(charts, QStringLiteral("Con&tests"));
    tabs_->addTab(drills_, QStringLiteral("&Drills"));
    tabs_->addTab(sending_, QStringLiteral("Se&nding"));
    // Why the history shown is not growing (read-only, or writes failing).
    notice_ = new QLabel(this);
    notice_->setObjectName(QStringLiteral("HistoryNotice"));
    notice_->setWordWrap(true);
    notice_->hide();

    pages_ = new QStackedWidget(this);
    pages_->addWidget(empty_text_);
    pages_->addWidget(tabs_);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(notice_);
    layout->addWidget(pages_, 1);

    const auto on_filter = [this] {
        if (!filling_) refresh();
    };
    connect(mode_filter_, &QComboBox::currentIndexChanged, this, on_filter);
    connect(contest_filter_, &QComboBox::currentIndexChanged, this, on_filter);
    connect(session_choice_, &QComboBox::currentIndexChanged, this, [this] {
        if (!filling_) show_session();
    });
    connect(export_button_, &QPushButton::clicked, this, &ProgressWindow::export_clicked);
    gathering_ = new QTimer(this);
    gathering_->setSingleShot(true);
    connect(gathering_, &QTimer::timeout, this, &ProgressWindow::gather_totals);
    reading_ = new QTimer(this);
    reading_->setSingleShot(true);
    connect(reading_, &QTimer::timeout, this, &ProgressWindow::read_sessions);
    connect(close_button, &QPushButton::clicked, this, &QDialog::close);
}

ProgressWindow::~ProgressWindow() = default;

HistoryFilter ProgressWindow::current_filter() const {
    return {mode_filter_->currentData().toInt(), contest_filter_->currentData().toInt()};
}

void ProgressWindow::showEvent(QShowEvent* event) {
    refresh();
    QDialog::showEvent(event);
}

void ProgressWindow::hideEvent(QHideEvent* event) {
    // Closed, the window reads nothing more: the main window has the time to itself.
    // Totals read so far are kept, and the next showing reads again.
    reading_->stop();
    gathering_->stop();
    sessions_.reset();
    part_ = 0;
    loading_->hide();
    QDialog::hideEvent(event);
}

void ProgressWindow::refresh() {
    const QSqlDatabase db = store_.database();
    export_button_->setEnabled(db.isValid());
    notice_->setText(store_.notice());
    notice_->setVisible(db.isValid() && !store_.notice().isEmpty());
    reading_->stop();
    if (!db.isValid()) {
        sessions_.reset();
        part_ = 0;
        loading_->hide();
        empty_text_->setText(store_.notice());
        pages_->setCurrentWidget(empty_text_);
        return;
    }
    // A reading still under way for other filters is dropped: this one replaces it.
    part_ = 0;
    sessions_ = std::make_unique<SessionReader>(current_filter(), slices_.sessions);
    read_sessions();
}

void ProgressWindow::read_sessions() {
    if (!sessions_) return;
    if (part_ == 0 && !sessions_->read(store_.database(), slices_.ms)) {
        // What was shown stays until the new figures are in; the first time, there is
        // nothing yet but the word that they come.
        loading_->show();
        if (pages_->currentWidget() == empty_text_) {
            empty_text_->setText(QLatin1String(kProgressLoading));
            pages_->setCurrentWidget(empty_text_);
        }
        reading_->start();
        return;
    }
    // Thousands of sessions are shown a part at a turn too: the box, the rate chart,
    // then the rest, so that the window answers between them.
    const bool large = sessions_->sessions().size() > kMostDots;
    do {
        show_part(part_++);
    } while (part_ < kParts && !large);
    if (part_ < kParts) {
        reading_->start();
        return;
    }
    sessions_.reset();
    part_ = 0;
    loading_->hide();
}

void ProgressWindow::show_part(int part) {
    const QSqlDatabase db = store_.database();
    const QList<SessionPoint>& sessions = sessions_->sessions();
    switch (part) {
        case 0:
            fill_sessions(sessions);
            practice_ = practice_totals(db);
            sending_points_ = sending_over_time(db);
            if (session_choice_->count() == 0 && practice_.texts == 0 &&
                sending_points_.isEmpty() && !history_has_drills(db)) {
                empty_text_->setText(QLatin1String(kProgressGettingStarted));
                pages_->setCurrentWidget(empty_text_);
                part_ = kParts;  // nothing more to show
            }
            break;
        case 1:
            show_rates(sessions, practice_);
            break;
        case 2:
            pages_->setCurrentIndex(1);
            show_session();
            drills_->refresh(db);
            sending_->show_figures(sending_points_, worst_sent_characters(db, kWorstSentShown));
            break;
        default:
            gather_totals();
    }
}

bool ProgressWindow::charts_ready() const {
    return !gathering_->isActive() && !sessions_;
}

ContactTotals& ProgressWindow::totals_for(const HistoryFilter& filter) {
    std::unique_ptr<ContactTotals>& totals = totals_[{filter.mode, filter.contest_type}];
    if (!totals) totals = std::make_unique<ContactTotals>(filter, slices_.contacts);
    return *totals;
}

void ProgressWindow::gather_totals() {
    ContactTotals& totals = totals_for(current_filter());
    const bool all_in = totals.gather(store_.database(), slices_.ms);
    // Until the rows are all in, the charts keep what they showed and say how far
    // the reading is; the window stays free between slices.
    for (QChartView* view : {seconds_view_, miss_view_})
        view->chart()->setTitle(all_in ? view->objectName()
                                       : QStringLiteral("%1 (reading the history: %2%)")
                                             .arg(view->objectName())
                                             .arg(static_cast<int>(totals.fraction() * 100)));
    if (!all_in) {
        gathering_->start();
        return;
    }
    gathering_->stop();
    show_seconds(totals);
    show_misses(totals);
}

void ProgressWindow::fill_sessions(const QList<SessionPoint>& sessions) {
    filling_ = true;
    const qint64 chosen = session_choice_->currentData().toLongLong();
    // Newest first: the session just played is the one to look at. The list is made
    // whole and then given to the box: item by item, the box would measure all its
    // items again at each one, which thousands of sessions make seconds.
    auto* model = new QStandardItemModel(0, 1, session_choice_);
    QList<QStandardItem*> items;
    items.reserve(sessions.size());
    qsizetype longest = 0;
    for (auto it = sessions.crbegin(); it != sessions.crend(); ++it) {
        // A session worked with a contest definition names it.
        const QString text =
            QStringLiteral("%1  %2, %3 contacts")
                .arg(it->start.toString(QStringLiteral("yyyy-MM-dd HH:mm")), it->mode)
                .arg(it->contacts) +
            (it->contest.isEmpty() ? QString() : QStringLiteral(", ") + it->contest);
        longest = std::max(longest, text.size());
        auto* item = new QStandardItem(text);
        item->setData(it->id, Qt::UserRole);
        items << item;
    }
    model->insertColumn(0, items);
    // Wide enough for the longest text, counted rather than measured: the labels are
    // all of one pattern, and measuring thousands of them held the window for long.
    session_choice_->setMinimumContentsLength(static_cast<int>(longest) + 2);
    session_choice_->setModel(model);  // the box deletes the model it made before
    const int again = session_choice_->findData(chosen);
    session_choice_->setCurrentIndex(again >= 0 ? again : 0);
    filling_ = false;
}

namespace {

// Sessions heard in the live band beside those without it: how many, and their
// mean rate. Nothing while no session had the band.
QString band_comparison(const QList<SessionPoint>& sessions) {
    int with = 0, without = 0;
    qint64 with_rate = 0, without_rate = 0;
    for (const SessionPoint& s : sessions) {
        (s.band ? with : without) += 1;
        (s.band ? with_rate : without_rate) += s.rate;
    }
    if (with == 0) return {};
    const auto mean = [](qint64 sum, int n) { return n == 0 ? 0 : qRound(double(sum) / n); };
    return QStringLiteral(
               "\nIn the live band: %1 sessions, %2 contacts/hr on average; "
               "without it: %3 sessions, %4 contacts/hr.")
        .arg(with)
        .arg(mean(with_rate, with))
        .arg(without)
        .arg(mean(without_rate, without));
}

}  // namespace

void ProgressWindow::show_rates(const QList<SessionPoint>& sessions,
                                const PracticeTotals& practice) {
    QChart* chart = cleared(rate_view_);
    // The legend has room for a short name; how the rate is counted is in the tooltip.
    QLineSeries* rate = line_series(QStringLiteral("Rate (contacts/hr)"), kBrass);
    QLineSeries* speed = line_series(QStringLiteral("Speed (wpm)"), kGreen);
    int most_rate = 0, most_speed = 0;
    qint64 first = 0, last = 0;
    QList<QPointF> rates, speeds;
    rates.reserve(sessions.size());
    speeds.reserve(sessions.size());
    for (const SessionPoint& s : sessions) {
        const qint64 at = s.start.toMSecsSinceEpoch();
        if (rates.isEmpty()) first = at;
        last = at;
        rates.append(QPointF(at, s.rate));
        speeds.append(QPointF(at, s.speed));
        most_rate = std::max(most_rate, s.rate);
        most_speed = std::max(most_speed, s.speed);
    }
    // Thousands of dots make one smear, and take long to draw: the lines alone then.
    if (sessions.size() > kMostDots) {
        rate->setPointsVisible(false);
        speed->setPointsVisible(false);
    }
    chart->addSeries(rate);
    chart->addSeries(speed);
    QDateTimeAxis* x = time_axis(first, last);
    chart->addAxis(x, Qt::AlignBottom);
    rate->attachAxis(x);
    speed->attachAxis(x);
    QValueAxis* y = count_axis(QStringLiteral("contacts / hr"), most_rate);
    chart->addAxis(y, Qt::AlignLeft);
    rate->attachAxis(y);
    QValueAxis* wpm = count_axis(QStringLiteral("wpm"), most_speed);
    wpm->setGridLineVisible(false);
    chart->addAxis(wpm, Qt::AlignRight);
    speed->attachAxis(wpm);
    // The points last and all at once, when the axes are in place: a point at a time,
    // or before the axes, the chart would lay its lines out again at each. Thousands
    // of sessions are more points than the chart is wide: they take long to draw and
    // look no different from their peaks and dips alone.
    rate->replace(thinned(rates, kMostPoints));
    speed->replace(thinned(speeds, kMostPoints));
    chart->legend()->setVisible(true);
    chart->legend()->setAlignment(Qt::AlignBottom);

    qint64 contacts = 0;
    for (const SessionPoint& s : sessions) contacts += s.contacts;
    summary_->setText(QStringLiteral("%1 sessions, %2 contacts.\nPractice: %3 texts, %4 "
                                     "characters in %5 minutes.")
                          .arg(sessions.size())
                          .arg(contacts)
                          .arg(practice.texts)
                          .arg(practice.characters)
                          .arg(qRound(practice.minutes)) +
                      band_comparison(sessions));
}

void ProgressWindow::show_session() {
    const qint64 session = session_choice_->currentData().toLongLong();
    show_contest_score(session);
    const QList<int> counts = contacts_per_ten_minutes(store_.database(), session);
    QStringList minutes;
    for (int i = 0; i < counts.size(); ++i) minutes << QString::number(i * 10);
    bar_chart(ten_minute_view_, QStringLiteral("Contacts"), minutes, counts,
              QStringLiteral("minutes into the session"), QStringLiteral("contacts"));
}

void ProgressWindow::show_contest_score(qint64 session_id) {
    const StoredContestLog log = stored_contest_log(store_.database(), session_id);
    const bool worked_by_definition = !log.contest.empty();
    contest_caption_->setVisible(worked_by_definition);
    contest_score_->setVisible(worked_by_definition);
    if (!worked_by_definition) {
        contest_score_->clear();
        return;
    }
    const std::shared_ptr<const ContestRules> rules =
        find_contest_ ? find_contest_(log.contest) : nullptr;
    contest_score_->setPlainText(QString::fromStdString(stored_score_words(rules.get(), log)));
}

void ProgressWindow::show_seconds(const ContactTotals& totals) {
    QStringList labels;
    QList<int> counts;
    for (const SecondsBucket& b : totals.seconds()) {
        labels << (b.seconds >= (kSecondsBuckets - 1) * kSecondsBucketWidth
                       ? QStringLiteral("%1+").arg(b.seconds)
                       : QString::number(b.seconds));
        counts << b.contacts;
    }
    bar_chart(seconds_view_, QStringLiteral("Contacts"), labels, counts,
              QStringLiteral("seconds from first call to log"), QStringLiteral("contacts"));
}

void ProgressWindow::show_misses(const ContactTotals& totals) {
    QStringList labels;
    QList<int> counts;
    const QList<CharacterMisses> misses = totals.misses();
    for (qsizetype i = 0; i < misses.size() && i < 12; ++i) {
        // The character, and what it was most often taken for.
        const CharacterMisses& m = misses[i];
        labels << (m.as.isEmpty() ? QStringLiteral("%1 left out").arg(m.character)
                                  : QStringLiteral("%1 as %2").arg(m.character).arg(m.as));
        counts << m.misses;
    }
    if (labels.isEmpty()) {
        labels << QStringLiteral("none yet");
        counts << 0;
    }
    bar_chart(miss_view_, QStringLiteral("Misses"), labels, counts, QString(),
              QStringLiteral("times miscopied (most often copied as)"), true);

    queried_calls_->clear();
    for (const CallQueries& c : totals.most_queried(10))
        queried_calls_->addItem(QStringLiteral("%1 %2").arg(c.call, -12).arg(c.queries, 3));
    if (queried_calls_->count() == 0) queried_calls_->addItem(QStringLiteral("No queries yet"));
}

bool ProgressWindow::confirm_replacing(const QString& folder) {
    QStringList existing;
    for (const QString& path : history_csv_files(folder)) {
        const QFileInfo file(path);
        if (!file.exists() && !file.isSymLink()) continue;
        existing << (file.isSymLink()
                         ? QStringLiteral("%1 (a link to %2)")
                               .arg(file.fileName(), QDir::toNativeSeparators(file.symLinkTarget()))
                         : file.fileName());
    }
    if (existing.isEmpty()) return true;
    const auto box =
        make_box(this, QMessageBox::Question, windowTitle(),
                 QStringLiteral("The folder %1 already holds:\n%2\n\nReplace these files?")
                     .arg(QDir::toNativeSeparators(folder), existing.join(QLatin1Char('\n'))),
                 QString(), QMessageBox::Yes | QMessageBox::Cancel);
    box->button(QMessageBox::Yes)->setText(QStringLiteral("&Replace"));
    box->setDefaultButton(QMessageBox::Cancel);
    box->setEscapeButton(QMessageBox::Cancel);
    return box->exec() == QMessageBox::Yes;
}

bool ProgressWindow::export_to(const QString& folder) {
    if (!confirm_replacing(folder)) return false;
    // A slice of rows at a time between the window's events, with the progress shown.
    HistoryCsvExport job(store_.database(), folder);
    QPointer<ProgressWindow> alive(this);
    {
        QProgressDialog progress(QStringLiteral("Exporting the history..."),
                                 QStringLiteral("Cancel"), 0, 1000, this);
        progress.setObjectName(QStringLiteral("ExportProgress"));
        progress.setWindowTitle(windowTitle());
        progress.setWindowModality(Qt::WindowModal);
        progress.setAutoReset(false);
        progress.setAutoClose(false);
        progress.setMinimumDuration(300);
        QEventLoop loop;
        QTimer slices;
        bool in_slice = false;  // setValue may run the events of a modal dialog
        connect(&slices, &QTimer::timeout, &loop, [&] {
            if (in_slice) return;
            const QScopedValueRollback busy(in_slice, true);
            if (progress.wasCanceled()) job.cancel();
            if (job.step(kExportSliceMs) != HistoryCsvExport::State::kRunning) {
                loop.quit();
                return;
            }
            progress.setValue(static_cast<int>(job.fraction() * 1000));
        });
        slices.start(0);
        loop.exec();
        // The loop also ends when the program quits: nothing half done is kept then.
        job.cancel();
    }
    if (!alive) return false;
    if (job.state() == HistoryCsvExport::State::kCancelled) return false;
    if (job.state() != HistoryCsvExport::State::kDone) {
        show_box(this, QMessageBox::Warning, windowTitle(),
                 QStringLiteral("The history could not be exported: %1").arg(job.error()));
        return false;
    }
    QStringList names;
    for (const QString& f : job.written()) names << QDir::toNativeSeparators(f);
    show_info_box(
        this, windowTitle(),
        QStringLiteral("The history was written to:\n%1").arg(names.join(QLatin1Char('\n'))));
    return true;
}

void ProgressWindow::export_clicked() {
    const QString folder = QFileDialog::getExistingDirectory(
        this, QStringLiteral("Export the history as CSV files into"), QDir::homePath());
    if (!folder.isEmpty()) export_to(folder);
}
