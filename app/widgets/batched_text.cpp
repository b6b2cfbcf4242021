#include "app/widgets/batched_text.h"

#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <algorithm>

namespace {

const QString kFillerName = QStringLiteral("TextFiller");

// The end of the piece that starts at `from`: just after a line break, so that no
// paragraph is laid out twice, or the end of the text.
qsizetype piece_end(const QString& text, qsizetype from) {
    qsizetype lines = 0;
    for (qsizetype i = from; i < text.size(); ++i) {
        if (text[i] != QLatin1Char('\n')) continue;
        if (++lines == kTextPieceLines || i + 1 - from >= kTextPieceChars) return i + 1;
    }
    return text.size();
}

// The text as the box reads it back: the document keeps some characters as others.
QString as_read_back(QString text) {
    for (QChar& c : text) {
        switch (c.unicode()) {
            case QChar::ParagraphSeparator:
            case QChar::LineSeparator:
            case 0xfdd0:  // the document's marks of a frame's start and end
            case 0xfdd1:
                c = QLatin1Char('\n');
                break;
            case QChar::Nbsp:
                c = QLatin1Char(' ');
                break;
            default:
                break;
        }
    }
    return text;
}

// Whether a document is small enough to replace at once.
bool small(const QTextDocument& doc) {
    return doc.blockCount() <= kTextPieceLines && doc.characterCount() <= kTextPieceChars;
}

// How the box was before a fill, given back when it ends.
struct BoxState {
    bool read_only = false;
    bool undo = true;
};

// A fill under way, owned by the box so that it goes with it; once the box is whole,
// the keeper of its whole text until the box changes. It never touches the box once
// the box is being destroyed: the box then deletes it without a word.
class TextFiller final : public QObject {
  public:
    TextFiller(QPlainTextEdit* box, const QString& text, BoxState before)
        : QObject(box), box_(box), text_(text), before_(before) {
        setObjectName(kFillerName);
    }
    const BoxState& before() const { return before_; }
    bool filling() const { return filling_; }
    bool keeps_text_of(const QTextDocument* doc) const {
        return doc == doc_ && !changed_elsewhere_;
    }
    const QString& whole() {
        if (whole_.isNull()) whole_ = as_read_back(text_);
        return whole_;
    }

    void start() {
        box_->setReadOnly(true);
        doc_ = box_->document();
        doc_->setUndoRedoEnabled(false);  // and nothing to undo, as after setPlainText
        connect(doc_, &QTextDocument::contentsChange, this, [this](int, int removed, int added) {
            if (!adding_ && (removed > 0 || added > 0)) changed_elsewhere();
        });
        // Emptying a box of many lines takes as long as filling it: in turns too.
        if (small(*doc_))
            begin_filling();
        else
            next_turn();
    }
    // Ends a fill where it is and gives the box back as it was; the whole text is
    // no longer kept.
    void end() {
        ended_ = true;
        setObjectName(QString());
        if (doc_) disconnect(doc_, nullptr, this, nullptr);
        if (filling_) give_back();
        deleteLater();
    }

  private:
    void changed_elsewhere() {
        // The change stands: a fill ends at its next turn, not amid the change (a
        // setPlainText sets the box's undo as it was after telling of its change);
        // after a fill, the box's own text is what counts from now on.
        changed_elsewhere_ = true;
        if (!filling_) end();
    }
    void give_back() {
        filling_ = false;
        if (doc_) doc_->setUndoRedoEnabled(before_.undo);
        box_->setReadOnly(before_.read_only);
    }
    void begin_filling() {
        emptying_ = false;
        done_ = piece_end(text_, 0);
        adding_ = true;
        // As setPlainText: the cursor at the start, scrolled to the top.
        box_->setPlainText(text_.left(done_));
        adding_ = false;
        next_turn();
    }
    void next_turn() {
        if (emptying_ || done_ < text_.size()) {
            QTimer::singleShot(0, this, [this] { take_turn(); });
            return;
        }
        give_back();
        whole();
        text_ = QString();  // kept as read back
    }
    void take_turn() {
        if (ended_) return;
        if (changed_elsewhere_ || box_->document() != doc_) {
            end();
            return;
        }
        QElapsedTimer turn;
        turn.start();
        adding_ = true;
        QTextCursor cursor(doc_);
        cursor.beginEditBlock();
        if (emptying_) {
            do {
                // Whole lines from the end, with the break before them: the lines
                // before stay where they are, and none is laid out again.
                const int first =
                    std::max(0, doc_->blockCount() - static_cast<int>(kTextPieceLines));
                const int from = doc_->findBlockByNumber(first).position();
                cursor.setPosition(first > 0 ? from - 1 : 0);
                cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
                cursor.removeSelectedText();
            } while (!small(*doc_) && turn.elapsed() < kTextTurnMs);
        } else {
            cursor.movePosition(QTextCursor::End);
            do {
                const qsizetype to = piece_end(text_, done_);
                cursor.insertText(text_.mid(done_, to - done_));
                done_ = to;
            } while (done_ < text_.size() && turn.elapsed() < kTextTurnMs);
        }
        cursor.endEditBlock();
        doc_->setModified(false);
        adding_ = false;
        if (emptying_ && small(*doc_))
            begin_filling();
        else
            next_turn();
    }

    QPlainTextEdit* box_;
    QString text_;
    QString whole_;
    BoxState before_;
    QPointer<QTextDocument> doc_;
    bool filling_ = true;
    bool emptying_ = true;
    bool adding_ = false;
    bool changed_elsewhere_ = false;
    bool ended_ = false;
    qsizetype done_ = 0;
};

TextFiller* filler_of(const QPlainTextEdit* box) {
    // The name is only the filler's, and only while it fills or keeps the text.
    return static_cast<TextFiller*>(
        box->findChild<QObject*>(kFillerName, Qt::FindDirectChildrenOnly));
}

}  // namespace

void fill_text_in_batches(QPlainTextEdit* box, const QString& text) {
    BoxState before{box->isReadOnly(), box->document()->isUndoRedoEnabled()};
    if (TextFiller* old = filler_of(box)) {
        if (old->filling()) before = old->before();
        old->end();
    }
    (new TextFiller(box, text, before))->start();
}

bool text_fill_under_way(const QPlainTextEdit* box) {
    const TextFiller* filler = filler_of(box);
    return filler && filler->filling();
}

QString whole_text(const QPlainTextEdit* box) {
    TextFiller* filler = filler_of(box);
    if (filler && filler->keeps_text_of(box->document())) return filler->whole();
    return box->toPlainText();
}
