#include "guide/guide_window.h"

#include <QAction>
#include <QFile>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "ui_newmorse.h"
#include "window/newmorse.h"

QString users_guide_text() {
    // The resources of a static library are linked in only when asked for by name.
    Q_INIT_RESOURCE(guide);
    QFile file(QStringLiteral(":/guide/users-guide.md"));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll());
}

GuideWindow::GuideWindow(QWidget* parent)
    : QWidget(parent, Qt::Window),
      browser_(new QTextBrowser(this)),
      find_(new QLineEdit(this)),
      result_(new QLabel(this)) {
    setObjectName(QStringLiteral("GuideWindow"));
    setWindowTitle(QStringLiteral("Dashwren User's Guide"));
    resize(720, 560);

    browser_->setObjectName(QStringLiteral("GuideText"));
    browser_->setOpenExternalLinks(true);
    // The pictures are named as the README names them, from the project's top folder.
    browser_->setSearchPaths({QStringLiteral(":/guide")});
    browser_->setMarkdown(users_guide_text());

    find_->setObjectName(QStringLiteral("GuideFind"));
    find_->setPlaceholderText(QStringLiteral("Find in the guide"));
    find_->setClearButtonEnabled(true);
    auto* previous = new QPushButton(QStringLiteral("Previous"), this);
    auto* next = new QPushButton(QStringLiteral("Next"), this);
    result_->setObjectName(QStringLiteral("GuideFindResult"));
    connect(find_, &QLineEdit::returnPressed, this, [this] { find_next(); });
    connect(find_, &QLineEdit::textChanged, result_, &QLabel::clear);
    connect(next, &QPushButton::clicked, this, [this] { find_next(); });
    connect(previous, &QPushButton::clicked, this, [this] { find_next(true); });
    auto* find_key = new QShortcut(QKeySequence::Find, this);
    connect(find_key, &QShortcut::activated, find_, [this] {
        find_->setFocus();
        find_->selectAll();
    });

    auto* bar = new QHBoxLayout;
    bar->addWidget(find_, 1);
    bar->addWidget(previous);
    bar->addWidget(next);
    bar->addWidget(result_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(browser_, 1);
}

void GuideWindow::find_next(bool backwards) {
    const QString wanted = find_->text();
    if (wanted.isEmpty()) return;
    const QTextDocument::FindFlags flags =
        backwards ? QTextDocument::FindBackward : QTextDocument::FindFlags();
    if (browser_->find(wanted, flags)) {
        result_->clear();
        return;
    }
    // Round past the end (or the start) once.
    QTextCursor from(browser_->document());
    if (backwards) from.movePosition(QTextCursor::End);
    browser_->setTextCursor(from);
    if (browser_->find(wanted, flags)) {
        result_->setText(backwards ? QStringLiteral("From the end")
                                   : QStringLiteral("From the top"));
        return;
    }
    result_->setText(QStringLiteral("Not found"));
}

void attach_users_guide(TCWFM& window) {
    auto* item = new QAction(QStringLiteral("User's Guide..."), &window);
    item->setObjectName(QStringLiteral("UsersGuide1"));
    item->setShortcut(QKeySequence(Qt::Key_F1));
    item->setShortcutContext(Qt::WindowShortcut);
    window.form()->About1->addAction(item);
    window.addAction(item);
    auto guide = std::make_shared<QPointer<GuideWindow>>();
    QObject::connect(item, &QAction::triggered, &window, [&window, guide] {
        if (!*guide) {
            // Its own top-level window, owned by the main window so that it closes
            // with it; nothing in it waits for an answer.
            *guide = new GuideWindow(&window);
        }
        (*guide)->show();
        (*guide)->raise();
        (*guide)->activateWindow();
    });
}
