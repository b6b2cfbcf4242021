/*
 * Shows the Markdown guide from the resources in a text browser under a find bar, and hooks a menu
 * item to the window. The constructor loads the text before it fits the pictures, since the
 * fitting walks the loaded document; after that each resize of the browser's viewport fits them
 * again. Searches start from the browser's own text cursor, which carries the place from one find
 * to the next.
 */
#include "app/guide/guide_window.h"

#include <QAction>
#include <QEvent>
#include <QFile>
#include <QImage>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>
#include <algorithm>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "ui_newmorse.h"
#include "app/window/newmorse.h"

QString users_guide_text() {
    // The resources of a static library are linked in only when asked for by name.
    Q_INIT_RESOURCE(guide);
    QFile file(QStringLiteral(":/guide/users-guide.md"));
    // On failure the empty text gives an empty page; the window still opens.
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
    // A result belongs to the text that was searched for, so editing the text drops it.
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
    // The viewport's width also changes when the scroll bar comes or goes, which this window's own
    // resize events would not tell.
    browser_->viewport()->installEventFilter(this);
    fit_pictures();
}

bool GuideWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == browser_->viewport() && event->type() == QEvent::Resize) fit_pictures();
    return QWidget::eventFilter(watched, event);
}

// Sizes are kept by name, so a resize does not decode the pictures again. A picture that cannot be
// read is kept too, as an empty size, which fit_pictures() skips.
QSize GuideWindow::picture_size(const QString& name) {
    const auto known = picture_sizes_.constFind(name);
    if (known != picture_sizes_.constEnd()) return *known;
    const QVariant data =
        browser_->document()->resource(QTextDocument::ImageResource, QUrl(name));
    // The resource can be an image already or the bytes of its file; bytes give a null image here
    // and are decoded on the next line.
    QImage picture = data.value<QImage>();
    if (picture.isNull()) picture = QImage::fromData(data.toByteArray());
    const QSize size = picture.isNull() ? QSize() : picture.size();
    picture_sizes_.insert(name, size);
    return size;
}

void GuideWindow::fit_pictures() {
    QTextDocument* document = browser_->document();
    // The page's width with the vertical scroll bar counted in, whether or not it is
    // shown yet: the pictures' own height decides that.
    const qreal room = browser_->width() - 2 * browser_->frameWidth() -
                       browser_->verticalScrollBar()->sizeHint().width() -
                       2 * document->documentMargin() - 2;
    // A browser narrower than its margins would give zero or negative widths. The next resize
    // tries again.
    if (room <= 0) return;
    // Found first and changed afterwards: a format changed splits the fragments.
    struct Picture {
        int start, length;
        QTextImageFormat format;
    };
    QList<Picture> pictures;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.charFormat().isImageFormat())
                pictures.append({fragment.position(), fragment.length(),
                                 fragment.charFormat().toImageFormat()});
        }
    for (Picture& p : pictures) {
        const QSize natural = picture_size(p.format.name());
        if (natural.isEmpty()) continue;
        const qreal width = std::min<qreal>(natural.width(), room);
        // A changed format lays the page out again, which can show the scroll bar and resize the
        // viewport, leading back here. The room does not depend on that bar being shown, so the
        // second pass finds equal widths and stops.
        if (p.format.width() == width) continue;
        p.format.setWidth(width);
        // Keeps the proportions: 1200 by 800 in a room of 600 becomes 600 by 400, while a picture
        // 300 wide stays at 300.
        p.format.setHeight(natural.height() * width / natural.width());
        QTextCursor cursor(document);
        cursor.setPosition(p.start);
        // Selects just the picture's fragment, so the text around it keeps its format. Formatting
        // moves no characters, so the positions gathered above hold for the later pictures.
        cursor.setPosition(p.start + p.length, QTextCursor::KeepAnchor);
        cursor.setCharFormat(p.format);
    }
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
    // A new cursor stands at the start of the document, so only a backward search has to move it.
    if (backwards) from.movePosition(QTextCursor::End);
    // The second search starts from here. The earlier selection is gone even when that search
    // finds nothing.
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
    // A shortcut works through the widgets its action is added to; with the window among them, F1
    // does not hang on the menu alone.
    window.addAction(item);
    // The pointer is shared by the copies of the lambda and turns null if the guide is destroyed,
    // so the next use makes a new one. Closing only hides the window, which then comes back with
    // its place and search text.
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
