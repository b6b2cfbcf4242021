/*
 * Puts the key's action in the Tools menu and gives the Drills window a sending page through a
 * callback. The page receives functions that read the speed, characters and call pool when called,
 * so later changes count. Its records go to the history store, which the worst-sent function reads
 * again at each call.
 */
#include "app/program/key_for_drills.h"

#include <QAction>
#include <QMenu>

#include "contest/draw_station_call.h"
#include "app/drills/drills_item.h"
#include "app/drills/drills_window.h"
#include "drills/koch.h"
#include "app/drills/sending_history.h"
#include "app/drills/sending_page.h"
#include "ui_newmorse.h"
#include "app/window/contest_parts.h"
#include "app/window/newmorse.h"

std::unique_ptr<KeyParts> attach_key(TCWFM& window) {
    auto key = std::make_unique<KeyParts>(key_settings_path(), &window);
    window.form()->Tools1->addAction(key->action());
    window.addAction(key->action());
    return key;
}

void add_sending_page(DrillsItem& drills, KeyParts& key, TCWFM& window, HistoryStore& store) {
    // Captured by reference here and in the functions below, so these objects must outlive their
    // use by the window.
    drills.on_window_made = [&drills, &key, &window, &store](DrillsWindow& w) {
        SendingSetup setup;
        setup.speed = [&window] { return window.form()->seSpeed->value(); };
        setup.koch_characters = [&drills] { return koch_characters(drills.session().lesson_reached()); };
        setup.call_pool = [&window] {
            const ContestView& view = window.contest_parts().view;
            return call_pool(view.pool_choice(), view.contest_type());
        };
        setup.random = &window.random_source();
        // Stored before the refresh, so that show_weakest can already find the new record.
        setup.record = [&store, &w](const SendingRecord& r) {
            record_sending(store, r);
            w.show_weakest();
        };
        w.add_page(new SendingPage(key, std::move(setup), &w), QStringLiteral("Se&nding"));
        w.set_worst_sent([&store] { return worst_sent(sent_counts(store), 10); });
    };
}
