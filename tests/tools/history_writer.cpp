// A second program for the history tests: it opens the history at the path given,
// logs the number of contacts given in one session, says "committed N" after each,
// and then waits to be killed, holding the file as a running copy would.
//
//   dw_history_writer PATH CONTACTS
#include <QCoreApplication>
#include <QThread>
#include <cstdio>

#include "app/history/history_store.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: dw_history_writer PATH CONTACTS\n");
        return 2;
    }
    HistoryStore store(QString::fromLocal8Bit(argv[1]));
    if (!store.recording()) {
        std::printf("not recording: %s\n", qPrintable(store.notice()));
        return 1;
    }
    SessionRecord session;
    session.start = session.end = 46000.5;
    session.my_call = u"QX0DAH";
    store.session_started(session);
    const int contacts = QString::fromLocal8Bit(argv[2]).toInt();
    for (int n = 1; n <= contacts; ++n) {
        ContactRecord c;
        c.number = n;
        c.logged = session.start + n / 1440.0;
        c.call = u"K5ZZ";
        c.exchange = u"599 042";
        session.contacts = n;
        session.end = c.logged;
        store.contact_logged(session, c);
        std::printf("committed %d\n", n);
        std::fflush(stdout);
    }
    for (;;) QThread::sleep(1);
}
