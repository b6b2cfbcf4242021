#pragma once
// The Drills window's "Sending" page: the learner sends what is shown with their own
// key; the decoder shows what it read as it reads it; at the end the text is scored,
// the timing judged (means and spreads in dits beside the ideal, the dah-to-dit
// ratio) and drawn in a chart, and the session goes into the history.
#include <QWidget>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "key/send_decoder.h"
#include "key/timing_report.h"

class KeyParts;
class QChartView;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;
class RandomSource;

// A session as the history keeps it.
struct SendingRecord {
    qint64 started_ms = 0;  // since the epoch
    qint64 ended_ms = 0;
    int wpm = 0;
    std::u16string asked;
    std::u16string decoded;
    int percent = 0;
    key::TimingReport timing;
    std::string tally;
};

struct SendingSetup {
    std::function<int()> speed;                 // wpm to start the page with
    std::function<std::u16string_view()> koch_characters;  // of the lesson reached
    std::function<std::span<const std::u16string_view>()> call_pool;
    RandomSource* random = nullptr;
    std::function<void(const SendingRecord&)> record;  // null: not kept
};

class SendingPage : public QWidget {
    Q_OBJECT

  public:
    SendingPage(KeyParts& key, SendingSetup setup, QWidget* parent = nullptr);
    ~SendingPage() override;

    bool running() const { return running_; }
    void start();
    void finish();

  private:
    void keyed(const std::vector<key::Mark>& marks, qint64 now);
    std::u16string draw_text();
    void show_timing(const key::TimingReport& report);

    KeyParts& key_;
    SendingSetup setup_;
    QComboBox* what_ = nullptr;
    QLineEdit* own_text_ = nullptr;
    QSpinBox* speed_ = nullptr;
    QPushButton* start_ = nullptr;
    QPushButton* finish_ = nullptr;
    QLabel* asked_ = nullptr;
    QPlainTextEdit* decoded_ = nullptr;
    QLabel* result_ = nullptr;
    QTableWidget* timing_ = nullptr;
    QChartView* chart_ = nullptr;
    QLabel* notice_ = nullptr;

    bool running_ = false;
    key::SendDecoder decoder_;
    std::u16string asked_text_;
    qint64 started_ms_ = 0;
    qint64 last_mark_end_ = 0;
    bool any_mark_ = false;
};
