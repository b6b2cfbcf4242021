// The Drills window on the real main window: Tools > "Drills...", each drill played
// through it with scripted answers, the answers and rounds in the history, the
// Progress window showing them, and a history of misses steering the draws.
#include <gtest/gtest.h>

#include <QAction>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QRegularExpression>
#include <QTextBrowser>
#include <QFileInfo>
#include <QHeaderView>
#include <QTreeWidget>
#include <cstdio>
#include <functional>
#include <map>

#include <sys/stat.h>

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include "app/practice_window_fixture.h"
#include "app/window_fixture.h"
#include "drills/copy_check.h"
#include "drills/drill_settings.h"
#include "app/drills/drills_item.h"
#include "app/drills/drills_window.h"
#include "drills/weighted_draw.h"
#include "app/history/history_store.h"
#include "app/history/progress_window.h"
#include "app/history/window_recording.h"
#include "app/qt_text.h"
#include "ui_newmorse.h"

namespace {

using window_test::pump;

class DrillsTest : public window_test::MainWindowTest {
  protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        ASSERT_TRUE(history_folder.isValid());
        recording = std::make_unique<ProgressHistory>(*w, history_path());
        drills = attach_drills(*w, recording->store());
    }
    void TearDown() override {
        drills.reset();
        recording.reset();
        MainWindowTest::TearDown();
    }
    QString history_path() const {
        return history_folder.filePath(QStringLiteral("history.sqlite"));
    }
    DrillsWindow* open_drills() {
        drills->action()->trigger();
        pump(20);
        return drills->drills_window();
    }
    template <class T>
    T* in_drills(const char* name) {
        T* c = drills->drills_window()->findChild<T*>(QLatin1String(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    // Events run until `done` holds, at most `ms`.
    template <class F>
    bool pump_until(F done, int ms = 5000) {
        QElapsedTimer t;
        t.start();
        while (!done()) {
            if (t.elapsed() > ms) return false;
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        return true;
    }
    static void type(QWidget* target, const QString& text) {
        for (QChar c : text) {
            QKeyEvent down(QEvent::KeyPress, c.toUpper().unicode(), Qt::NoModifier, QString(c));
            QApplication::sendEvent(target, &down);
        }
    }
    static void press_enter(QWidget* target) {
        QKeyEvent down(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(target, &down);
    }
    // Rows of a query, as texts, through the store's own connection (the file is
    // held by the running program).
    QList<QStringList> rows(const char* sql) {
        QList<QStringList> result;
        QSqlQuery q(recording->store().database());
        if (!q.exec(QLatin1String(sql)))
            return {{QStringLiteral("error: ") + q.lastError().text()}};
        while (q.next()) {
            QStringList row;
            for (int i = 0; i < q.record().count(); ++i) row << q.value(i).toString();
            result << row;
        }
        return result;
    }
    // The points of the chart's first line.
    QList<QPointF> line(ProgressWindow* progress, const char* chart_name) {
        auto* view = progress->findChild<QChartView*>(QLatin1String(chart_name));
        EXPECT_NE(view, nullptr) << chart_name;
        if (!view) return {};
        auto* series = qobject_cast<QLineSeries*>(view->chart()->series().value(0));
        return series ? series->points() : QList<QPointF>{};
    }

    QTemporaryDir history_folder;
    std::unique_ptr<ProgressHistory> recording;
    std::unique_ptr<DrillsItem> drills;
};

TEST_F(DrillsTest, ToolsItemOpensANonModalWindowWithEveryControlNamed) {
    QAction* item = nullptr;
    for (QAction* a : w->form()->Tools1->actions())
        if (a->text() == QLatin1String("Drills...")) item = a;
    ASSERT_NE(item, nullptr);
    // Its key is one no other item of the window uses.
    ASSERT_FALSE(item->shortcut().isEmpty());
    for (QAction* a : w->findChildren<QAction*>())
        if (a != item) {
            EXPECT_NE(a->shortcut(), item->shortcut()) << a->text().toStdString();
        }

    DrillsWindow* window = open_drills();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(window->isModal());
    for (QWidget* c : window->findChildren<QWidget*>()) {
        const bool control = qobject_cast<QAbstractButton*>(c) || qobject_cast<QSpinBox*>(c) ||
                             qobject_cast<QComboBox*>(c) || qobject_cast<QLineEdit*>(c) ||
                             qobject_cast<QPlainTextEdit*>(c) || qobject_cast<QTreeWidget*>(c) ||
                             qobject_cast<QListWidget*>(c);
        // The spin boxes' and combo boxes' own inner edits speak for their box.
        if (!control || qobject_cast<QSpinBox*>(c->parentWidget()) ||
            qobject_cast<QComboBox*>(c->parentWidget()))
            continue;
        EXPECT_FALSE(c->accessibleName().isEmpty()) << c->objectName().toStdString();
    }
    // A drill holds the contest's tick; closing the window stops the drill and
    // gives the tick back.
    w->timer1().start();
    in_drills<QPushButton>("StartInstant")->click();
    EXPECT_TRUE(drills->session().running());
    EXPECT_FALSE(w->timer1().isActive());
    window->close();
    EXPECT_FALSE(drills->session().running());
    EXPECT_TRUE(w->timer1().isActive());
    w->timer1().stop();
}

TEST_F(DrillsTest, KochLessonPlayedThroughTheWindowOpensTheNextAndIsRemembered) {
    open_drills();
    in_drills<QSpinBox>("CharacterSpeed")->setValue(40);
    in_drills<QSpinBox>("EffectiveSpeed")->setValue(20);
    in_drills<QSpinBox>("Lesson")->setValue(1);
    in_drills<QSpinBox>("Minutes")->setValue(1);
    EXPECT_EQ(in_drills<QLabel>("LessonCharacters")->text(), QStringLiteral("KM"));
    in_drills<QPushButton>("StartKoch")->click();
    const Text sent = drills->session().koch_text();
    ASSERT_EQ(sent.size(), 20u * 6 - 1);  // a minute at 20 wpm: twenty groups
    pump(100);
    // The learner copies while it plays: every group but one character.
    in_drills<QPlainTextEdit>("KochCopy")->setPlainText(to_qstring(sent.substr(1)));
    in_drills<QPushButton>("CheckCopy")->click();
    EXPECT_EQ(in_drills<QLabel>("KochResult")->text(),
              QStringLiteral("99 % copied: lesson 2 is open."));
    EXPECT_EQ(in_drills<QSpinBox>("Lesson")->value(), 2);
    EXPECT_FALSE(drills->session().running());

    const auto answers = rows("SELECT kind, sent, typed FROM drill_answers");
    ASSERT_EQ(answers.size(), 1);
    EXPECT_EQ(answers[0][0], QStringLiteral("0"));
    EXPECT_EQ(answers[0][1], to_qstring(sent));
    EXPECT_EQ(rows("SELECT kind, lesson, percent, score FROM drill_rounds"),
              (QList<QStringList>{{"0", "1", "99", "2"}}));

    // The lesson reached comes back with the history, in a new run of the program.
    drills.reset();
    drills = attach_drills(*w, recording->store());
    open_drills();
    EXPECT_EQ(in_drills<QSpinBox>("Lesson")->value(), 2);

    ProgressWindow* progress = recording->open_progress_window();
    pump(20);
    const QList<QPointF> lessons = line(progress, "Koch lessons reached");
    ASSERT_EQ(lessons.size(), 1);
    EXPECT_EQ(lessons[0].y(), 2);
}

TEST_F(DrillsTest, InstantRoundPlayedThroughTheWindowTimesEachAnswer) {
    open_drills();
    in_drills<QSpinBox>("CharacterSpeed")->setValue(40);
    in_drills<QSpinBox>("Lesson")->setValue(1);
    in_drills<QComboBox>("InstantSet")->setCurrentIndex(0);
    in_drills<QSpinBox>("InstantCount")->setValue(5);
    in_drills<QPushButton>("StartInstant")->click();
    auto* answer = in_drills<QLineEdit>("InstantAnswer");
    QStringList drawn;  // five draws of two characters are now and then all the same
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(pump_until([&] {
            return drills->session().instant()->asked() == i && drills->session().awaiting_answer();
        })) << i
            << " asked " << drills->session().instant()->asked() << " answer box "
            << answer->isEnabled() << answer->text().toStdString();
        const char16_t sent = drills->session().instant()->current();
        ASSERT_TRUE(sent == u'K' || sent == u'M') << static_cast<int>(sent);
        drawn << QString(QChar(sent));
        // The fourth is taken for the other character.
        const char16_t typed = i == 3 ? (sent == u'K' ? u'M' : u'K') : sent;
        pump(30);
        type(answer, QString(QChar(typed)).toLower());
        if (i == 3) {
            EXPECT_EQ(in_drills<QLabel>("InstantShown")->text(), QString(QChar(sent)));
        }
    }
    ASSERT_TRUE(pump_until([&] { return !drills->session().running(); }));
    EXPECT_TRUE(
        in_drills<QLabel>("InstantScore")->text().startsWith(QStringLiteral("4 of 5 right")))
        << in_drills<QLabel>("InstantScore")->text().toStdString();
    const auto answers = rows("SELECT kind, sent = typed, seconds >= 0 FROM drill_answers");
    ASSERT_EQ(answers.size(), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(answers[i], (QStringList{"1", i == 3 ? "0" : "1", "1"})) << i;
    EXPECT_EQ(rows("SELECT kind, percent, score FROM drill_rounds"),
              (QList<QStringList>{{"1", "80", "4"}}));

    // The Progress window's table of characters over time has a row for each character
    // drawn today, in the lessons' order.
    ProgressWindow* progress = recording->open_progress_window();
    pump(20);
    auto* table = progress->findChild<QTableWidget*>(QStringLiteral("CharactersOverTime"));
    ASSERT_NE(table, nullptr);
    QStringList expected;
    for (const QString& c : {QStringLiteral("K"), QStringLiteral("M")})
        if (drawn.contains(c)) expected << c;
    ASSERT_EQ(table->rowCount(), expected.size()) << drawn.join(QLatin1Char(' ')).toStdString();
    for (int row = 0; row < expected.size(); ++row)
        EXPECT_EQ(table->verticalHeaderItem(row)->text(), expected[row]) << row;
    EXPECT_EQ(table->columnCount(), 1);
    EXPECT_TRUE(table->item(0, 0)->text().contains(QStringLiteral("%")));
}

// In the whole program a drill is heard clean, as Code Practice is: with the live band
// on, the band steps out of the sound path from the drill's first character to its
// end, and then comes back.
TEST(DrillsInTheProgram, TheBandStepsAsideWhileADrillPlays) {
    window_test::WholeProgram program;
    program->window->show();
    const auto until = [](const std::function<bool()>& done) {
        return practice_test::pump_until(done, 5000);
    };
    BandParts& band = *program->band;
    band.open_window()->findChild<QCheckBox*>(QStringLiteral("cbBandOn"))->setChecked(true);
    ASSERT_TRUE(until([&] { return band.in_sound_path(); }));

    for (const char* start : {"StartKoch", "StartInstant"}) {
        DrillsWindow* drills = program->drills->open_drills_window();
        drills->findChild<QSpinBox*>(QStringLiteral("CharacterSpeed"))->setValue(40);
        drills->findChild<QPushButton*>(QLatin1String(start))->click();
        EXPECT_TRUE(program->drills->session().running()) << start;
        EXPECT_FALSE(band.in_sound_path()) << start;
        drills->findChild<QPushButton*>(QStringLiteral("StopDrill"))->click();
        EXPECT_TRUE(until([&] { return band.in_sound_path(); })) << start;
    }
}

TEST_F(DrillsTest, CallRoundOfFiftyPlayedThroughTheWindowKeepsItsScore) {
    open_drills();
    in_drills<QSpinBox>("CharacterSpeed")->setValue(60);
    in_drills<QPushButton>("StartCalls")->click();
    auto* entry = in_drills<QLineEdit>("CallEntry");
    int expected_score = 0;
    int wpm = 60;
    int top_wpm = 60;
    for (int i = 0; i < CallDrill::kCalls; ++i) {
        ASSERT_TRUE(pump_until([&] {
            return drills->session().calls()->answered() == i &&
                   drills->session().awaiting_answer();
        }));
        const Text call = drills->session().calls()->call();
        if (i == 0) {
            // One repeat with "?", typed into the entry.
            type(entry, QStringLiteral("?"));
            EXPECT_EQ(entry->text(), QString());
        }
        const bool right = i % 10 != 9;
        type(entry, right ? to_qstring(call).toLower() : QStringLiteral("X1X"));
        press_enter(entry);
        if (right) expected_score += static_cast<int>(call.size()) * wpm;
        wpm = right ? std::min(wpm + 1, 75) : wpm - 1;
        top_wpm = std::max(top_wpm, wpm);
    }
    ASSERT_TRUE(pump_until([&] { return !drills->session().running(); }));
    const auto round = rows("SELECT kind, percent, score, wpm FROM drill_rounds");
    ASSERT_EQ(round.size(), 1);
    EXPECT_EQ(round[0],
              (QStringList{"2", "90", QString::number(expected_score), QString::number(top_wpm)}));
    EXPECT_EQ(rows("SELECT count(*) FROM drill_answers WHERE kind = 2"),
              (QList<QStringList>{{"50"}}));
    auto* best = in_drills<QListWidget>("BestScores");
    ASSERT_EQ(best->count(), 1);
    EXPECT_TRUE(best->item(0)->text().endsWith(QString::number(expected_score)));

    ProgressWindow* progress = recording->open_progress_window();
    pump(20);
    const QList<QPointF> scores = line(progress, "Call-sign scores");
    ASSERT_EQ(scores.size(), 1);
    EXPECT_EQ(scores[0].y(), expected_score);
}

TEST_F(DrillsTest, AHistoryOfFiveForHMakesHAndFiveTheWeakestAndDrawnFarMoreThanE) {
    HistoryStore& store = recording->store();
    SessionRecord run;
    run.start = 46000.8;
    run.end = run.start;
    run.my_call = u"QX0DAH";
    store.session_started(run);
    for (int i = 0; i < 40; ++i) {
        ContactRecord c;
        c.number = i + 1;
        c.logged = run.start + i / 1440.0;
        c.call = i % 2 ? u"K1HE" : u"W2EH";
        c.exchange = u"599";
        c.wrong_entries = {{EntryPart::kCall, i % 2 ? u"K15E" : u"W2E5", c.call}};
        run.contacts = i + 1;
        run.end = c.logged;
        store.contact_logged(run, c);
    }
    store.session_ended(run);
    open_drills();
    auto* weakest = in_drills<QTreeWidget>("WeakestCharacters");
    ASSERT_GE(weakest->topLevelItemCount(), 2);
    EXPECT_EQ(weakest->topLevelItem(0)->text(0), QStringLiteral("H"));
    EXPECT_EQ(weakest->topLevelItem(1)->text(0), QStringLiteral("5"));
    EXPECT_EQ(weakest->topLevelItem(0)->text(1), QStringLiteral("50 % of 80"));

    // Instant recognition over all characters: 2,000 draws with a fixed seed.
    const WeightedCharacters draw(drills->weights(), koch_order);
    ClockSeededRandom random;
    random.seed(18);
    std::map<char16_t, int> seen;
    for (int i = 0; i < 2000; ++i) ++seen[draw.draw(random)];
    std::printf("2000 instant draws after 40 contacts with 5 for H: H %d, 5 %d, E %d\n", seen[u'H'],
                seen[u'5'], seen[u'E']);
    EXPECT_GT(seen[u'H'], 5 * seen[u'E']);
    EXPECT_GT(seen[u'5'], 3 * seen[u'E']);
}

// Stop ends an instant round early; the answers given before it are learned and in
// the history, and the weakest characters show them at once. Opened again, the
// window shows the same: nothing is learned twice.
TEST_F(DrillsTest, StopShowsTheAnswersGivenInTheWeakestCharacters) {
    open_drills();
    in_drills<QSpinBox>("CharacterSpeed")->setValue(40);
    in_drills<QSpinBox>("Lesson")->setValue(1);
    in_drills<QComboBox>("InstantSet")->setCurrentIndex(0);
    in_drills<QSpinBox>("InstantCount")->setValue(20);
    auto* weakest = in_drills<QTreeWidget>("WeakestCharacters");
    ASSERT_EQ(weakest->topLevelItemCount(), 0);
    in_drills<QPushButton>("StartInstant")->click();
    auto* answer = in_drills<QLineEdit>("InstantAnswer");
    ASSERT_TRUE(pump_until([&] { return drills->session().awaiting_answer(); }));
    const char16_t sent = drills->session().instant()->current();
    type(answer, QString(QChar(sent == u'K' ? u'M' : u'K')));
    ASSERT_TRUE(pump_until([&] { return drills->session().instant()->asked() == 1; }));
    in_drills<QPushButton>("StopDrill")->click();
    EXPECT_FALSE(drills->session().running());
    EXPECT_EQ(rows("SELECT COUNT(*) FROM drill_answers"), (QList<QStringList>{{"1"}}));
    QStringList shown;
    for (int i = 0; i < weakest->topLevelItemCount(); ++i)
        shown << weakest->topLevelItem(i)->text(0) + QLatin1Char(' ') +
                     weakest->topLevelItem(i)->text(1);
    EXPECT_TRUE(shown.contains(QString(QChar(sent)) + QStringLiteral(" 100 % of 1")))
        << shown.join(QLatin1Char('|')).toStdString();
    open_drills();
    QStringList again;
    for (int i = 0; i < weakest->topLevelItemCount(); ++i)
        again << weakest->topLevelItem(i)->text(0) + QLatin1Char(' ') +
                     weakest->topLevelItem(i)->text(1);
    EXPECT_EQ(again, shown);
}

// A history that may not be written still teaches the drills: the lesson reached,
// the best scores and the weakest characters come from it as from any other.
TEST_F(DrillsTest, AReadOnlyHistoryStillTeachesTheDrills) {
    HistoryStore& store = recording->store();
    store.drill_round({DrillKind::kKoch, 46000.5, 46000.51, 3, 95, 4, 20});
    store.drill_round({DrillKind::kCall, 46000.6, 46000.61, 1, 90, 1234, 40});
    for (int i = 0; i < 6; ++i)
        store.drill_answer({DrillKind::kInstant, 46000.7 + i / 1440.0, u"H", u"5", 0.8, 25});
    ASSERT_TRUE(store.recording()) << store.notice().toStdString();
    drills.reset();
    recording.reset();
    const QByteArray file = QFile::encodeName(history_path());
    ASSERT_EQ(::chmod(file.constData(), 0444), 0);
    recording = std::make_unique<ProgressHistory>(*w, history_path());
    ASSERT_TRUE(recording->store().read_only()) << recording->store().notice().toStdString();
    drills = attach_drills(*w, recording->store());
    open_drills();
    EXPECT_EQ(in_drills<QSpinBox>("Lesson")->value(), 4);
    auto* best = in_drills<QListWidget>("BestScores");
    ASSERT_EQ(best->count(), 1);
    EXPECT_TRUE(best->item(0)->text().endsWith(QStringLiteral("1234")));
    auto* weakest = in_drills<QTreeWidget>("WeakestCharacters");
    ASSERT_GE(weakest->topLevelItemCount(), 1);
    EXPECT_EQ(weakest->topLevelItem(0)->text(0), QStringLiteral("H"));
    EXPECT_EQ(weakest->topLevelItem(0)->text(1), QStringLiteral("100 % of 6"));
    drills.reset();
    recording.reset();
    ::chmod(file.constData(), 0644);
}

TEST_F(DrillsTest, CheckedCopyShowsEachErrorBesideWhatWasSentAndATally) {
    open_drills();
    in_drills<QSpinBox>("Lesson")->setValue(1);
    in_drills<QSpinBox>("Minutes")->setValue(1);
    EXPECT_FALSE(in_drills<QWidget>("KochCheck")->isVisibleTo(drills->drills_window()));
    in_drills<QPushButton>("StartKoch")->click();
    const Text sent = drills->session().koch_text();
    ASSERT_GE(sent.size(), 11u);
    // The first character left out, the third taken for an E, an E added after the
    // second group.
    Text typed = sent.substr(1);
    typed[1] = u'E';
    typed.insert(10, u"E");
    in_drills<QPlainTextEdit>("KochCopy")->setPlainText(to_qstring(typed));
    in_drills<QPushButton>("CheckCopy")->click();
    auto* view = in_drills<QTextBrowser>("KochCheck");
    EXPECT_TRUE(view->isVisibleTo(drills->drills_window()));
    // The rows as the core lays them out, each under its caption, the marks below.
    const CopyCheck check = check_copy(typed, sent);
    const std::vector<CopyRow> rows = copy_rows(check, 5);
    ASSERT_FALSE(rows.empty());
    const QStringList lines = view->toPlainText().split(QLatin1Char('\n'));
    ASSERT_GE(lines.size(), static_cast<int>(4 * rows.size()));
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const int at = static_cast<int>(4 * r);
        EXPECT_EQ(lines[at], QStringLiteral("Sent:   ") + to_qstring(rows[r].sent)) << r;
        EXPECT_EQ(lines[at + 1], QStringLiteral("Copied: ") + to_qstring(rows[r].typed)) << r;
        EXPECT_EQ(lines[at + 2].trimmed(), to_qstring(rows[r].marks).trimmed()) << r;
    }
    // Both E's are errors however the aligner explains the rest: E was never sent.
    int errors = 0;
    for (const CopyCell& c : check.cells) errors += c.mark != CopyMark::kRight;
    EXPECT_GE(errors, 2);
    // The tally: a row for each character sent or typed (E only ever typed).
    const QString text = view->toPlainText();
    EXPECT_TRUE(text.contains(QStringLiteral("Missed"))) << text.toStdString();
    for (const CharTally& t : check.tally)
        EXPECT_TRUE(text.contains(QRegularExpression(
            QStringLiteral("\\n%1\\s+%2\\s+%3")
                .arg(QRegularExpression::escape(QString(QChar(t.ch))))
                .arg(t.sent)
                .arg(t.right))))
            << static_cast<char>(t.ch);
    // The new lesson's start clears it.
    in_drills<QPushButton>("StartKoch")->click();
    EXPECT_FALSE(view->isVisibleTo(drills->drills_window()));
    in_drills<QPushButton>("StopDrill")->click();
}

TEST_F(DrillsTest, TheWeakestListSaysWhyAndShowsEachAnswerTimeWhole) {
    // F missed once in ten, taken for E; "/" right in its one try; S right but slow.
    DrillSink& sink = recording->store();
    DateTime at = 46000.5;
    const auto answer = [&](char16_t sent, char16_t typed, double seconds) {
        sink.drill_answer({DrillKind::kInstant, at += 0.001, Text(1, sent), Text(1, typed),
                           seconds, 20});
    };
    for (int i = 0; i < 10; ++i) answer(u'F', i == 4 ? u'E' : u'F', 0.6);
    answer(u'/', u'/', 0.5);
    for (int i = 0; i < 4; ++i) answer(u'S', u'S', 12.5);
    // Read from the history as the program's next start reads it.
    drills.reset();
    drills = attach_drills(*w, recording->store());
    open_drills();
    auto* weakest = in_drills<QTreeWidget>("WeakestCharacters");
    pump(50);
    QStringList order;
    for (int i = 0; i < weakest->topLevelItemCount(); ++i)
        order << weakest->topLevelItem(i)->text(0);
    EXPECT_LT(order.indexOf(QStringLiteral("F")), order.indexOf(QStringLiteral("/")));
    EXPECT_LT(order.indexOf(QStringLiteral("S")), order.indexOf(QStringLiteral("/")));
    const auto row = [&](const char* ch) {
        return weakest->topLevelItem(order.indexOf(QLatin1String(ch)));
    };
    EXPECT_EQ(row("F")->text(3), QStringLiteral("taken for E \u00d71"));
    EXPECT_EQ(row("S")->text(3), QStringLiteral("slow \u00d74"));
    EXPECT_EQ(row("S")->text(2), QStringLiteral("12.5 s"));
    // Every figure whole in its column, the columns within the list.
    const QFontMetrics metrics(weakest->font());
    int used = 0;
    for (int column = 0; column < 3; ++column) {
        int widest = metrics.horizontalAdvance(weakest->headerItem()->text(column));
        for (int i = 0; i < weakest->topLevelItemCount(); ++i)
            widest = std::max(widest,
                              metrics.horizontalAdvance(weakest->topLevelItem(i)->text(column)));
        EXPECT_GE(weakest->header()->sectionSize(column), widest) << column;
        used += weakest->header()->sectionSize(column);
    }
    EXPECT_LE(used, weakest->viewport()->width());
}

TEST_F(DrillsTest, TheDrillSettingsAreKeptSoonAfterEachChangeAndComeBack) {
    const QString path = drill_settings_path();
    EXPECT_EQ(QFileInfo(path).absolutePath(), QFileInfo(settings_file_path()).absolutePath());
    open_drills();
    in_drills<QSpinBox>("CharacterSpeed")->setValue(33);
    in_drills<QSpinBox>("EffectiveSpeed")->setValue(12);
    in_drills<QComboBox>("Timing")->setCurrentIndex(1);
    in_drills<QSpinBox>("Minutes")->setValue(9);
    in_drills<QComboBox>("InstantSet")->setCurrentIndex(1);
    in_drills<QSpinBox>("InstantCount")->setValue(60);
    DrillSettings want;
    want.char_wpm = 33;
    want.effective_wpm = 12;
    want.stretch = StretchKind::kWordsworth;
    want.minutes = 9;
    want.instant_all = true;
    want.instant_count = 60;
    // Written while the program runs, without a close.
    const auto kept = [&] {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) return DrillSettings{};
        return parse_drill_settings(f.readAll().toStdString(), nullptr);
    };
    EXPECT_TRUE(pump_until([&] { return kept() == want; }));
    // A new run of the program opens the window as it was left.
    drills.reset();
    drills = attach_drills(*w, recording->store());
    DrillsWindow* window = open_drills();
    EXPECT_EQ(window->settings(), want);

    // A damaged file: the defaults, and a word on the line that was not understood.
    drills.reset();
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("speed=fast\nminutes=7\n");
    }
    drills = attach_drills(*w, recording->store());
    window = open_drills();
    EXPECT_EQ(window->settings().minutes, 7);
    EXPECT_EQ(in_drills<QSpinBox>("CharacterSpeed")->value(), w->form()->seSpeed->value());
    EXPECT_TRUE(in_drills<QLabel>("DrillStatus")->text().contains(QStringLiteral("speed=fast")))
        << in_drills<QLabel>("DrillStatus")->text().toStdString();
}

}  // namespace

namespace {

QString one_value(HistoryStore& store, const char* sql) {
    QSqlQuery q(store.database());
    return q.exec(QLatin1String(sql)) && q.next() ? q.value(0).toString() : QString();
}

}  // namespace

// The drills' tables are an addition of their own: an older file gains them, keeps
// what it held and stays at the numbered version older copies read.
TEST(DrillHistory, DrillTablesAreAStepOfTheirOwn) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("history.sqlite"));
    {
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("old"));
        db.setDatabaseName(path);
        ASSERT_TRUE(db.open());
        QString error;
        ASSERT_TRUE(migrate_history(db, 1, &error)) << error.toStdString();
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(QStringLiteral(
            "INSERT INTO practice (started, ended, kind, characters, speed) VALUES"
            " ('2025-01-02T20:00:00.000', '2025-01-02T20:05:00.000', 'Send', 40, 20)")));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("old"));
    const DrillAnswer answer{DrillKind::kInstant, 46000.5, u"H", u"5", 0.8, 20};
    {
        HistoryStore store(path);
        ASSERT_TRUE(store.recording()) << store.notice().toStdString();
        EXPECT_EQ(one_value(store, "PRAGMA user_version"), QStringLiteral("2"));
        store.drill_answer(answer);
        EXPECT_TRUE(store.recording()) << store.notice().toStdString();
        EXPECT_EQ(one_value(store, "SELECT count(*) FROM drill_answers"), QStringLiteral("1"));
        EXPECT_EQ(one_value(store, "SELECT characters FROM practice"), QStringLiteral("40"));
    }
    // Opened again, the answer is still there.
    HistoryStore again(path);
    ASSERT_TRUE(again.recording()) << again.notice().toStdString();
    EXPECT_EQ(one_value(again, "PRAGMA user_version"), QStringLiteral("2"));
    EXPECT_EQ(one_value(again, "SELECT typed FROM drill_answers"), QStringLiteral("5"));
}
