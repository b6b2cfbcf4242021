/*
 * Builds the Contests window once from the library the item holds, then keeps it in step with that
 * item. Choosing a row rebuilds the form of exchange fields; the use button reads the fields back
 * by object name and hands their values to ContestsItem::use(). What is in use, the score and the
 * notice are painted by refresh(), which nothing in this class calls: it has to be called from
 * outside when the item or its log changes. The Cabrillo text is made from the item's rules,
 * values and log, not from the widgets.
 */
#include "app/contests/contests_window.h"

#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QVBoxLayout>

#include "contests/cabrillo.h"
#include "contests/score_words.h"
#include "app/contests/contests_item.h"
#include "app/widgets/message_boxes.h"

namespace {

QString q(const std::string& s) {
    return QString::fromStdString(s);
}

}  // namespace

// The item is held by reference and has to outlive the window. The list and the skipped
// definitions are read from it here only, and library() may wait for the reading thread, so the
// first window can take a moment to appear.
ContestsWindow::ContestsWindow(ContestsItem& item, QWidget* parent)
    : QWidget(parent, Qt::Tool), item_(item) {
    setObjectName(QStringLiteral("ContestsWindow"));
    setWindowTitle(QStringLiteral("Contests"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Contests:"), this));
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("ContestList"));
    for (const auto& c : item_.library().contests) {
        const ContestDefinition& d = c->definition();
        QString line = q(d.title) + QStringLiteral(" — ") + q(d.description);
        if (!c->note().empty()) line += QStringLiteral(" (") + q(c->note()) + QStringLiteral(")");
        auto* entry = new QListWidgetItem(line, list_);
        // The id travels with the row, since the text shown is title, description and note
        // together. chosen() and choose() go by this id, not by the text or the row number.
        entry->setData(Qt::UserRole, q(d.id));
        entry->setToolTip(q(d.file));
    }
    layout->addWidget(list_, 1);
    description_ = new QLabel(this);
    description_->setWordWrap(true);
    layout->addWidget(description_);

    mine_box_ = new QWidget(this);
    mine_ = new QFormLayout(mine_box_);
    layout->addWidget(new QLabel(QStringLiteral("Your exchange:"), this));
    layout->addWidget(mine_box_);
    notice_ = new QLabel(this);
    notice_->setObjectName(QStringLiteral("ContestsNotice"));
    notice_->setWordWrap(true);
    layout->addWidget(notice_);

    auto* buttons = new QHBoxLayout;
    use_ = new QPushButton(QStringLiteral("Use this contest"), this);
    use_->setObjectName(QStringLiteral("UseContest"));
    back_ = new QPushButton(QStringLiteral("Use the Contest Exchange"), this);
    back_->setObjectName(QStringLiteral("BackToExchange"));
    buttons->addWidget(use_);
    buttons->addWidget(back_);
    layout->addLayout(buttons);

    in_use_ = new QLabel(this);
    layout->addWidget(in_use_);
    score_ = new QPlainTextEdit(this);
    score_->setObjectName(QStringLiteral("ContestScore"));
    score_->setReadOnly(true);
    score_->setMaximumHeight(110);
    layout->addWidget(score_);
    cabrillo_ = new QPushButton(QStringLiteral("Save as Cabrillo..."), this);
    cabrillo_->setObjectName(QStringLiteral("SaveCabrillo"));
    layout->addWidget(cabrillo_);

    layout->addWidget(new QLabel(QStringLiteral("Skipped definitions:"), this));
    skipped_ = new QPlainTextEdit(this);
    skipped_->setObjectName(QStringLiteral("SkippedContests"));
    skipped_->setReadOnly(true);
    skipped_->setMaximumHeight(80);
    QString skipped;
    for (const DefinitionProblem& p : item_.library().skipped) skipped += q(p.message()) + '\n';
    // Each message was added with a line end, so trimming takes off the last one and leaves no
    // blank line at the bottom.
    skipped_->setPlainText(skipped.isEmpty() ? QStringLiteral("None.") : skipped.trimmed());
    layout->addWidget(skipped_);

    connect(list_, &QListWidget::currentRowChanged, this, [this] { chosen_changed(); });
    connect(use_, &QPushButton::clicked, this, [this] { use_chosen(); });
    connect(back_, &QPushButton::clicked, this, [this] { item_.stop_using(); });
    connect(cabrillo_, &QPushButton::clicked, this, [this] { ask_and_save_cabrillo(); });
    resize(560, 560);
    // Comes after the connections, so that choosing the first row runs chosen_changed() and fills
    // the description and the form. With an empty list nothing is chosen and both stay blank.
    if (list_->count() > 0) list_->setCurrentRow(0);
}

std::string ContestsWindow::chosen() const {
    const QListWidgetItem* current = list_->currentItem();
    return current ? current->data(Qt::UserRole).toString().toStdString() : std::string();
}

// An id that is not in the list leaves the choice as it was. Choosing the row that is current
// already sends no signal, so the form is not rebuilt and keeps its text.
bool ContestsWindow::choose(const std::string& id) {
    for (int i = 0; i < list_->count(); ++i)
        if (list_->item(i)->data(Qt::UserRole).toString().toStdString() == id) {
            list_->setCurrentRow(i);
            return true;
        }
    return false;
}

// Null when the chosen contest has no such field to fill in, as for a serial or a fixed value.
// Removing a form row deletes its edit, so an edit of the same name from the contest chosen before
// is not found.
QLineEdit* ContestsWindow::my_field(const std::string& name) const {
    return mine_box_->findChild<QLineEdit*>(q("mine_" + name));
}

// Rebuilds the form for the chosen contest. Each field's value is settled in rising order of
// weight: the definition's default, then the value kept from before, then the value in use now.
// With a default of 5, a kept 14 and 15 in use, the field shows 15; once the contest is no longer
// in use it shows 14.
void ContestsWindow::chosen_changed() {
    while (mine_->rowCount() > 0) mine_->removeRow(0);
    const ContestRules* rules = item_.library().find(chosen());
    if (!rules) return;
    const ContestDefinition& d = rules->definition();
    description_->setText(q(d.description) + QStringLiteral(" Stations send: ") + q(exchange_words(d)) +
                          QStringLiteral("."));
    // The item's values belong to the contest in use, and another contest may have a field of the
    // same name, so they count only when the ids agree.
    const bool same = item_.in_use() && item_.in_use()->rules().definition().id == d.id;
    for (const std::string& name : d.mine) {
        const FieldSpec* f = d.field(name);
        // A serial is the contact's number and a fixed value is the same for all.
        if (f->source == FieldSource::kSerial || f->source == FieldSource::kFixed) continue;
        auto* edit = new QLineEdit(mine_box_);
        edit->setObjectName(q("mine_" + name));
        std::string value;
        for (const auto& [key, v] : d.my_defaults)
            if (key == name) value = v;
        // What the operator gave it last, in this run or an earlier one.
        if (const std::string kept = item_.kept_value(d.id, name); !kept.empty()) value = kept;
        // A field put to use empty does not hide the kept value or the default.
        if (same)
            for (const FieldValue& given : item_.my_values())
                if (given.name == name && !given.value.empty()) value = given.value;
        // The limit is set before the text, so a longer value from a definition or the file is cut
        // to 32 characters as well.
        edit->setMaxLength(32);
        edit->setText(q(value));
        // textEdited comes from the operator's typing and not from the setText() above, so a
        // default merely shown is not kept as the operator's own. The id and name are captured by
        // value because they have to last beyond this loop. Typing " on " keeps "ON", while the
        // field goes on showing what was typed.
        connect(edit, &QLineEdit::textEdited, this, [this, id = d.id, name](const QString& text) {
            item_.keep_value(id, name, text.trimmed().toUpper().toStdString());
        });
        mine_->addRow(q(name) + QStringLiteral(":"), edit);
    }
}

// Tidies the text just as the keeping of it does, so the value in use and the kept one agree.
// Fields without an edit are left out of the values.
void ContestsWindow::use_chosen() {
    const ContestRules* rules = item_.library().find(chosen());
    if (!rules) return;
    std::vector<FieldValue> values;
    for (const std::string& name : rules->definition().mine)
        if (QLineEdit* edit = my_field(name))
            values.push_back({name, edit->text().trimmed().toUpper().toStdString()});
    item_.use(chosen(), std::move(values));
}

QString ContestsWindow::score_text() const {
    return score_->toPlainText();
}

QString ContestsWindow::notice_text() const {
    return notice_->text();
}

QString ContestsWindow::skipped_text() const {
    return skipped_->toPlainText();
}

// The score is worked out afresh from the log at each call. The Cabrillo button needs a contest in
// use and at least one contact in its log.
void ContestsWindow::refresh() {
    const DefinedContest* in_use = item_.in_use();
    in_use_->setText(in_use ? QStringLiteral("In use: ") + q(in_use->rules().definition().title)
                            : QStringLiteral("In use: the Contest Exchange choice of the main window"));
    back_->setEnabled(in_use != nullptr);
    notice_->setText(item_.exchanges_notice());
    notice_->setVisible(!notice_->text().isEmpty());
    cabrillo_->setEnabled(in_use != nullptr && !in_use->log().empty());
    score_->setPlainText(in_use ? q(score_words(in_use->score(), in_use->log())) : QString());
}

// The exchange written is the one put to use, not what has been typed in the form since.
QString ContestsWindow::save_cabrillo(const QString& path) const {
    const DefinedContest* in_use = item_.in_use();
    if (!in_use) return QStringLiteral("No contest is in use.");
    CabrilloLog log;
    log.my_call = item_.my_call();
    log.created_by = "Dashwren 1.02";
    log.my_exchange = item_.my_values();
    const std::string text = cabrillo_text(in_use->rules(), log, in_use->log());
    // QSaveFile writes to a temporary file and puts it in place at commit(), so a failure at any
    // of the three steps leaves an earlier log at that path as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text.data(), static_cast<qint64>(text.size())) < 0 ||
        !file.commit())
        return file.errorString();
    return {};
}

void ContestsWindow::ask_and_save_cabrillo() {
    const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Save as Cabrillo"),
                                                      QStringLiteral("contest.log"),
                                                      QStringLiteral("Cabrillo logs (*.log *.cbr)"));
    // An empty path means that the dialog was cancelled.
    if (path.isEmpty()) return;
    const QString error = save_cabrillo(path);
    // Path and error go in with one arg() call, so a "%2" that happens to be in the path is not
    // taken for a placeholder.
    if (!error.isEmpty())
        show_error_box(this, QStringLiteral("The log could not be saved in \"%1\": %2").arg(path, error));
}
