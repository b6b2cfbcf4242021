#include "app/program/program.h"

#include <QMenu>
#include <QPointer>

#include "app/files/app_paths.h"
#include "app/guide/guide_window.h"
#include "history/recorder.h"
#include "ui_newmorse.h"
#include "app/window/cwstream.h"
#include "app/window/sound_file_export.h"

Program assemble_program(const ProgramParts& parts) {
    Program program;
    program.window = std::make_unique<TCWFM>();
    TCWFM& window = *program.window;
    if (parts.sound_file_item) attach_sound_file_export(window);
    if (parts.robot_window) {
        // A tool window of the main window: no task-bar button of its own.
        program.robot_window = new TcwstreamFm(&window);
        program.robot_window->hide();
        window.set_robot_window(program.robot_window);
    }
    if (parts.guide) attach_users_guide(window);
    if (parts.history)
        program.history = std::make_unique<ProgressHistory>(
            window, parts.history_path.isEmpty() ? history_file_path() : parts.history_path);
    if (parts.band) {
        program.band = attach_band(window);
        if (program.history)
            program.history->recorder().set_band_conditions(
                [band = program.band.get()] { return band->conditions_text(); });
        if (parts.pileup) {
            program.pileup_band = std::make_unique<BandForPileup>(*program.band);
            program.pileup = parts.pileup_clock
                                 ? std::make_unique<PileupParts>(window, *program.pileup_band,
                                                                 *parts.pileup_clock)
                                 : attach_pileup(window, *program.pileup_band);
            if (program.history) program.pileup->set_observer(&program.history->recorder());
            // The band has one owner; the pile-up lets go of what it made on it first.
            QObject::connect(program.band.get(), &BandParts::band_going, program.pileup.get(),
                             &PileupParts::band_going);
        }
    }
    // The key's item comes with the drills, whose Sending page is its first use.
    if (parts.key && parts.history && parts.drills) program.key = attach_key(window);
    if (program.key && program.pileup)
        program.key_pileup = std::make_unique<KeyForPileup>(*program.key, *program.pileup, window);
    if (parts.history && parts.drills) {
        program.drills = attach_drills(window, program.history->store());
        if (program.key)
            add_sending_page(*program.drills, *program.key, window, program.history->store());
        // A drill is heard clean, as Code Practice is: the band steps aside while it plays.
        if (program.band)
            program.drills->on_running = [band = program.band.get()](bool running) {
                band->set_stepped_aside(running);
            };
    }
    if (parts.contests) {
        program.contests = attach_contests(window);
        // The pile-up and the history's recorder, which outlive the item, work and record
        // the contest in use too; Progress scores past sessions by the item's definitions.
        program.contests->on_hook = [pileup = program.pileup.get(), history = program.history.get()](
                                        DefinedExchange* d, bool closing) {
            if (pileup) pileup->use_definition(d, closing);
            if (history) history->recorder().use_definition(dynamic_cast<const DefinedContest*>(d), closing);
        };
        if (program.history)
            program.history->set_contest_finder(
                [item = QPointer<ContestsItem>(program.contests.get())](const std::string& name) {
                    return item ? item->library().shared(name) : nullptr;
                });
    }
    if (program.history) {
        // "Progress..." ends the Tools menu, whichever parts came after the history.
        QMenu* tools = window.form()->Tools1;
        tools->removeAction(program.history->action());
        tools->addAction(program.history->action());
    }
    return program;
}
