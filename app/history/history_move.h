#pragma once
// Earlier versions kept the history in a data folder spelt "Dashwren", beside the
// install's "dashwren" data. It now lives in "dashwren" too; a history found in the
// old folder is moved there once, at start-up.
#include <QString>

struct HistoryMove {
    QString path;  // where the history is to be used this time
    bool moved = false;
};

// Moves `old_folder`/history.sqlite to `new_folder` when the new folder holds none.
// The old file is first made whole by itself (its write-ahead log folded in, which
// fails while another copy of the program holds it), then renamed: one step that
// either happens or not. Nothing is ever copied over or deleted; whenever the move
// cannot be made (in use, another file system, no rights, not a database), the
// history stays where it is and is used there, and the next start tries again.
HistoryMove move_old_history(const QString& old_folder, const QString& new_folder);

// At start-up: when the history belongs in the user's data folder, brings over one kept
// by an earlier version, or keeps using it where it is while it cannot be moved.
void move_history_of_earlier_versions();
