#pragma once
// The contest core's view of the main window, over its widgets.
#include <QString>

#include "app/bridge/qt_controls_view.h"
#include "contest/contest_view.h"

class ContestWindow;

// The system's short time format shows seconds on some systems; the log shows the
// hours and minutes only, in the system's own way of writing them.
QString hours_and_minutes_format(QString format);

class QtContestView final : public ContestView, public QtControlsView {
  public:
    QtContestView(ContestWindow& window, Ui::TCWFM& ui, RobotText& robot);

    Text entry_text() const override;
    void set_entry_text(const Text& text) override;
    void move_entry_caret_to_end() override;
    void focus_entry() override;
    void set_reply_caption(const Text& caption) override;
    int log_count() const override;
    void add_log_line(const Text& line) override;
    void set_log_top_index(int index) override;
    void set_progress_text(const Text& text) override;
    void set_contest_panel_text(const Text& text) override;
    int contest_type() const override;
    void set_contest_type(int index) override;
    int pool_choice() const override;
    void set_pool_choice(int index) override;
    void set_international_calls(bool on) override;
    void set_county_list(std::vector<Text> lines) override;
    bool practice_switch_on() const override;
    Text short_time(double t) const override;
    void show_error(const Text& message) override;
    void show_info(const Text& message) override;
    void stop_timer() override;
    void close_window() override;

  private:
    ContestWindow& window_;
};
