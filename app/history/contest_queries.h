#pragma once
// What the history kept of a session worked with a contest definition, read back for
// scoring it again (history/contest_score.h).
#include <QSqlDatabase>

#include "history/contest_score.h"

// The definition's name and the operator's call of session `session_id`, and its
// contacts as the definition logged them, in the order logged; an empty name when the
// session had no definition. A contact whose rows are damaged (a value missing, a field
// without a name) is left out rather than scored wrong.
StoredContestLog stored_contest_log(const QSqlDatabase& db, qint64 session_id);
