/*
 * Shows the result of checking pile-up contacts: the counts above, and below them a fixed-width
 * list with a row for each contact. show_check fills both from the same vector and replaces what
 * was there, so it can be called again as contacts are added. summary and lines read their text
 * back from the widgets, so they return what is on display.
 */
#include "app/pileup/log_check_window.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/qt_text.h"

LogCheckWindow::LogCheckWindow(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("LogCheckWindow"));
    setWindowTitle(QStringLiteral("Log Check"));
    setAccessibleName(QStringLiteral("Log Check"));
    setModal(false);
    setSizeGripEnabled(true);
    resize(620, 420);

    summary_ = new QLabel(this);
    summary_->setObjectName(QStringLiteral("LogCheckSummary"));
    summary_->setAccessibleName(QStringLiteral("Log check counts"));
    summary_->setWordWrap(true);
    summary_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);

    // The counts are the pile-up's alone; the main log holds the contacts made with a
    // single station too, and a count lower than the log's would seem wrong unsaid.
    auto* scope = new QLabel(
        QStringLiteral("Checked: the contacts of this pile-up session (the band's callers). "
                       "Contacts made with a single station are in the log but not in this "
                       "check."),
        this);
    scope->setObjectName(QStringLiteral("LogCheckScope"));
    scope->setAccessibleName(QStringLiteral("What is checked"));
    scope->setWordWrap(true);

    list_ = new QPlainTextEdit(this);
    list_->setObjectName(QStringLiteral("LogCheckList"));
    list_->setAccessibleName(QStringLiteral("Contacts checked"));
    list_->setReadOnly(true);
    // A row that wrapped would break the columns under the heading.
    list_->setLineWrapMode(QPlainTextEdit::NoWrap);
    list_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));

    auto* close_button = new QPushButton(QStringLiteral("&Close"), this);
    close_button->setObjectName(QStringLiteral("LogCheckClose"));
    close_button->setAccessibleName(QStringLiteral("Close"));
    // With auto-default on, Enter in the dialog could press this button and close the window.
    close_button->setAutoDefault(false);
    connect(close_button, &QPushButton::clicked, this, &QDialog::close);

    // The spacing here must match the columns that check_line writes. They line up because the
    // heading takes the list's fixed-width font.
    auto* head =
        new QLabel(QStringLiteral("  Nr Call       Copied     Really sent      Verdict"), this);
    head->setFont(list_->font());
    head->setAccessibleName(QStringLiteral("Columns"));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(close_button);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(summary_);
    layout->addWidget(scope);
    layout->addWidget(head);
    layout->addWidget(list_, 1);
    layout->addLayout(buttons);
    // Puts the counts for an empty list and the no-contacts text in place before the first check
    // arrives.
    show_check({});
}

void LogCheckWindow::show_check(const std::vector<ContactCheck>& contacts) {
    summary_->setText(to_qstring(summary_text(summarise(contacts))));
    QStringList rows;
    for (const ContactCheck& c : contacts) rows << to_qstring(check_line(c));
    // With no contacts, lines() returns this sentence and not an empty string.
    list_->setPlainText(rows.isEmpty() ? QStringLiteral("No contacts in a pile-up yet.")
                                       : rows.join(QLatin1Char('\n')));
}

QString LogCheckWindow::summary() const {
    return summary_->text();
}

QString LogCheckWindow::lines() const {
    return list_->toPlainText();
}
