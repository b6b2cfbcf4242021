// A contest definition in the one-station simulator: tuning draws the station from
// it, and the engine asks for its fields, questions a wrong copy in its words, logs
// its fields and shows the claimed score.
#include <gtest/gtest.h>

#include "contest/contest_rig.h"
#include "contests/contest_fixtures.h"
#include "contests/defined_contest.h"
#include "contests/definition_reader.h"

namespace {

std::shared_ptr<const ContestRules> zone_contest() {
    DefinitionRead r = read_definition(
        "title = \"Zones\"\nperiod_minutes = 120\nexchange = [\"rst\", \"zone\"]\n[calls]\nsource = \"scp\"\n"
        "[fields.rst]\nkind = \"report\"\nsource = \"fixed\"\nvalue = \"599\"\ncut = \"N\"\n"
        "[fields.zone]\nkind = \"cq_zone\"\nsource = \"country\"\nwidth = 2\n"
        "[judge]\nquestion = \"ZN IS\"\n"
        "[operator]\nexchange = [\"rst\", \"zone\"]\n"
        "[score]\nmultipliers = [\"zone\"]\n[[score.points]]\npoints = 3\n",
        "zones", "zones.toml");
    EXPECT_TRUE(r.definition) << r.problem.message();
    return std::make_shared<ContestRules>(*r.definition, small_reference_data(), nullptr);
}

struct DefinedRig : ContestRig {
    DefinedContest contest{zone_contest(), [this] { return view.my_call; }};
    DefinedRig() {
        tuning.set_defined_exchange(&contest);
        engine.set_defined_exchange(&contest);
    }
    // The station has sent its answer and waits for the exchange.
    void up_to_the_exchange() {
        tuning.tune();
        engine.tick();
        play_out();
        view.entry = sim.station_call;
        engine.tick();
        play_out();
        ASSERT_EQ(sim.qso_state, kQsoWaitingForExchange);
    }
};

TEST(DefinedContestEngine, RunWorksAContactByTheDefinition) {
    DefinedRig rig;
    rig.up_to_the_exchange();
    // The first call of the call list (every draw scripted 0), its zone from the country file.
    EXPECT_EQ(rig.sim.station_call, u"K1ABC");
    EXPECT_EQ(rig.sim.station_exchange, u" 5NN 05");
    EXPECT_EQ(rig.view.reply_caption, u"Zone >");

    // A wrong zone, one word as the copy wants: the station asks in its own words.
    rig.view.entry = u"04";
    rig.engine.tick();
    EXPECT_EQ(rig.keyer.send_text, u"  ZN IS 5NN 05 5NN 05  QSL? ");
    rig.play_out();
    // Two words where one is wanted: no question, the station waits.
    rig.view.entry = u"04 05";
    rig.engine.tick();
    EXPECT_EQ(rig.sim.qso_state, kQsoWaitingForExchange);

    rig.view.entry = u"5";  // leading zero left out
    rig.engine.tick();
    ASSERT_EQ(rig.view.log.size(), 1u);
    EXPECT_EQ(rig.view.log[0], u"   1 12:34 K1ABC      599 05");
    EXPECT_EQ(rig.view.contest_panel, u" Zones: claimed 3 (3 pts x 1 mults) ");
    EXPECT_EQ(rig.contest.log().size(), 1u);
}

TEST(DefinedContestEngine, TheContestPeriodIsTheDefinitions) {
    DefinedRig rig;
    rig.up_to_the_exchange();
    rig.clock.advance_minutes(61);  // past the hour, within the definition's two hours
    rig.view.entry = u"5";
    rig.engine.tick();
    ASSERT_EQ(rig.view.log.size(), 1u);
    EXPECT_FALSE(rig.view.closed);
    EXPECT_TRUE(rig.view.progress.ends_with(u"Time remaining: 59 mins.")) << text_to_utf8(rig.view.progress);

    DefinedRig later;
    later.up_to_the_exchange();
    later.clock.advance_minutes(120);
    later.view.entry = u"05";
    later.engine.tick();
    EXPECT_EQ(later.view.log.size(), 1u);
    EXPECT_TRUE(later.view.closed);  // the first contact after the two hours ends it
}

TEST(DefinedContestEngine, DemoTypesTheDefinitionsCopy) {
    DefinedRig rig;
    rig.view.mode_index = kModeDemo;  // latched by tuning
    rig.tuning.tune();
    rig.engine.tick();
    rig.play_out();
    rig.engine.tick();  // the call Demo typed is found; the answer goes out
    EXPECT_EQ(rig.sim.qso_state, kQsoSendingExchange);
    EXPECT_EQ(rig.view.entry, u"05");
    rig.play_out();
    rig.engine.tick();
    EXPECT_EQ(rig.view.log.size(), 1u);
}

TEST(DefinedContestEngine, WithoutADefinitionTheContestTypesServeAgain) {
    DefinedRig rig;
    rig.tuning.set_defined_exchange(nullptr);
    rig.engine.set_defined_exchange(nullptr);
    rig.up_to_the_exchange();
    EXPECT_EQ(rig.sim.station_call, u"K5ZZ");  // the rig's own call drawer
    EXPECT_EQ(rig.view.reply_caption, u"Exchange >");
    rig.view.entry = rig.sim.serial_no;
    rig.engine.tick();
    ASSERT_EQ(rig.view.log.size(), 1u);
    EXPECT_EQ(rig.view.log[0].substr(21), u" 599 599 " + rig.sim.serial_no);
    EXPECT_EQ(rig.view.contest_panel, u"International Contest");
}

TEST(DefinedContest, TheLabelAsksForTheFieldsTheCopyMustHold) {
    const std::pair<const char*, const char*> cases[] = {
        {"exchange = [\"nr\", \"prec\", \"call\", \"ck\", \"sec\"]\n", "Nr Prec Ck Sect"},
        {"exchange = [\"rst\", \"nr\"]\n[judge]\nrequired = [\"rst\", \"nr\"]\n", "RST Nr"},
        // Where forms send other fields, the label names them all.
        {"exchange = [\"nr\", \"sec\"]\n[[forms]]\nfrom = \"dx\"\nexchange = [\"nr\", \"prec\", \"ck\"]\n",
         "Nr Sect/Prec Ck"},
    };
    for (const auto& [exchange, words] : cases) {
        const DefinitionRead r = read_definition(
            std::string("title = \"T\"\n") + exchange +
                "[fields.nr]\nkind = \"serial\"\nsource = \"serial\"\n"
                "[fields.prec]\nkind = \"precedence\"\nsource = \"list\"\nvalues = [\"A\"]\n"
                "[fields.call]\nkind = \"call\"\nsource = \"call\"\n"
                "[fields.ck]\nkind = \"check\"\nsource = \"range\"\nlow = 0\nhigh = 99\n"
                "[fields.sec]\nkind = \"section\"\nsource = \"district\"\n"
                "[fields.rst]\nkind = \"report\"\nsource = \"fixed\"\nvalue = \"599\"\n"
                "[operator]\nexchange = [\"nr\"]\n",
            "t", "t.toml");
        ASSERT_TRUE(r.definition) << r.problem.message();
        EXPECT_EQ(exchange_words(*r.definition), words);
    }
}

TEST(DefinedContest, ThePileUpsCallersStayKnownAsMoreAreDrawn) {
    // A long pile-up draws far more stations than are kept: the oldest go one by one,
    // never those drawn last, which are the callers on the air.
    DefinedContest contest{zone_contest(), [] { return Text(u"QX0DAH"); }};
    FakeRandom random;  // every draw 0
    const auto call = [](int n) { return text_from_utf8("K" + std::to_string(n) + "AB"); };
    for (int n = 0; n < 600; ++n) contest.draw_exchange(random, call(n), u"001");
    for (int n = 600 - 8; n < 600; ++n) EXPECT_NE(contest.drawn(call(n)), nullptr) << n;
    EXPECT_EQ(contest.drawn(call(0)), nullptr);
    // Drawn again, a station is what it was drawn to send now.
    contest.draw_exchange(random, call(599), u"002");
    ASSERT_NE(contest.drawn(call(599)), nullptr);
    EXPECT_TRUE(contest.accepted(call(599), contest.copy(call(599))));
}

}  // namespace
