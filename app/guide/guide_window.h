#pragma once
// The user's guide in a window of its own: the same text as the README's "Using
// Dashwren" and the manual page, kept among the program's resources. It is read-only,
// has a find box, and stays open beside the main window without blocking it.
#include <QHash>
#include <QSize>
#include <QWidget>

class QLabel;
class QLineEdit;
class QTextBrowser;

class GuideWindow final : public QWidget {
    Q_OBJECT

  public:
    explicit GuideWindow(QWidget* parent = nullptr);

    // Finds the next place (or, backwards, the one before) that holds the find box's
    // text, going round past the end; says so when there is none.
    void find_next(bool backwards = false);

    QTextBrowser* browser() const { return browser_; }
    QLineEdit* find_box() const { return find_; }
    QLabel* find_result() const { return result_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // Each picture as wide as the page allows and no wider than it is: the pictures
    // are of the program's windows, wider than the guide's page.
    void fit_pictures();
    QSize picture_size(const QString& name);

    QHash<QString, QSize> picture_sizes_;
    QTextBrowser* browser_;
    QLineEdit* find_;
    QLabel* result_;
};

// The guide's text, as the resources hold it (Markdown).
QString users_guide_text();

// Adds "User's Guide..." (F1) at the end of the window's About menu; it shows one
// guide window, made at the first use and raised at each later one.
class TCWFM;
void attach_users_guide(TCWFM& window);
