#pragma once
// Load Practice Text: a text file's lines into the practice box.
#include <QString>

class QPlainTextEdit;
class QWidget;

// Replaces every line of `box` with the lines of the file (a byte-order mark picks
// UTF-8 or UTF-16, otherwise UTF-8 or Windows-1252). A file that cannot be read is
// reported in an error box with the system's reason, and the box keeps its text.
// A long text is still going in when this returns (widgets/batched_text.h); the
// box is read-only until it is whole, and whole_text() reads all of it meanwhile.
bool load_practice_text(QPlainTextEdit* box, const QString& path, QWidget* parent);
