#pragma once
// Filling a plain text box with a long text without holding the window. Qt lays out
// and stores a text box's text a paragraph at a time, and a text of hundreds of
// thousands of short lines, put in at once, holds the window for seconds. A long text
// therefore goes in a piece per short turn of the event loop; a text of one piece is
// there at once, unless the box held many lines: those are taken out in turns first.
// While a fill is under way the box is read-only, so that the text it ends with is
// the text given, and whole_text() answers with that whole text: whoever reads the
// box meanwhile (Send, a sound file, the history) never gets half of it. Afterwards
// the text is kept until the box changes, so reading it back costs no pass over
// hundreds of thousands of paragraphs. A new fill, or any change to the box's text
// from elsewhere, ends one under way where it is.
#include <QString>

class QPlainTextEdit;

// `text` keeps its lines apart with LF and holds no CR.
void fill_text_in_batches(QPlainTextEdit* box, const QString& text);

// Whether a fill of `box` is still under way.
bool text_fill_under_way(const QPlainTextEdit* box);

// What box->toPlainText() gives once a fill under way has ended; without one, that
// itself.
QString whole_text(const QPlainTextEdit* box);

// The most lines and characters of one piece: a millisecond or two of work.
inline constexpr qsizetype kTextPieceLines = 256;
inline constexpr qsizetype kTextPieceChars = 16 * 1024;
// Pieces go in until a turn has taken this long.
inline constexpr int kTextTurnMs = 4;
