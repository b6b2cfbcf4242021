// The QSO engine driven tick by tick through whole contacts, with scripted draws,
// a fake window and clock, and the keyer on a virtual device.
#include "contest/engine_script.h"

namespace {

// Tune draws: pitch, speed, opening, serial, exchange form, answer.
// At ten minutes k is 60, so serial draw 41 gives "042".
const std::vector<std::uint32_t> kTuneRst = {0, 1, 0, 41, 0, 7};

// Tests that step through a contact use this rig. Tests that loop over cases build a fresh
// ContestRig for each row instead, so neither state nor scripted draws leak from one row to the
// next, and they must advance the clock themselves when the time matters.
class Engine : public ::testing::Test {
  protected:
    ContestRig rig;
    void SetUp() override { rig.clock.advance_seconds(600); }
};

// The states follow the contact: tuning leaves 3, the next tick sends the call in 0, and playing
// it out returns to 3 to await the operator's copy. The right call moves to 1 while the exchange
// is sent, then 4 awaits its copy. The right exchange moves to 5 for the sign-off, and 6 means the
// next tick tunes. Each step gives the action, the typed text, the scripted draws, then the
// expected state, sent text, prompt and entry.
TEST_F(Engine, WholeRunContact) {
    // The stations come up in this order, so the second tune must give W1XYZ.
    rig.calls = {u"K5ZZ", u"W1XYZ"};
    run_steps(rig, {
                       {Act::kTune, {}, kTuneRst, 3, u"", u"Call >"},
                       {Act::kTick, {}, {}, 0, u"K5ZZ", u"Call >"},
                       {Act::kPlayOut, {}, {}, 3},
                       {Act::kTick, {}, {}, 3, u""},  // it never repeats by itself
                       {Act::kType, u"K5Z"},
                       {Act::kTick, {}, {}, 3, u""},
                       {Act::kType, u"k5zz"},  // letters compared without case
                       {Act::kTick, {}, {}, 1, u"   599 042", u"Exchange >", u""},
                       {Act::kPlayOut, {}, {}, 4},
                       {Act::kType, u"41"},
                       {Act::kTick, {}, {}, 4, u""},
                       {Act::kType, u"42"},
                       {Act::kTick, {}, {0}, 5, u"TU GL        ", u"", u""},
                       {Act::kPlayOut, {}, {}, 6},
                       // The next station is tuned and starts in the same tick.
                       {Act::kTick, {}, {0, 1, 0, 41, 0, 7}, 0, u"W1XYZ", u"Call >"},
                   });
    ASSERT_EQ(rig.view.log.size(), 1u);
    EXPECT_EQ(rig.view.log[0], u"   1 12:34 K5ZZ       599 599 042");
    // The time column shows the moment of logging, as the engine's clock has it.
    EXPECT_EQ(rig.view.times_asked, std::vector<double>{rig.clock.now()});
    // One contact in ten minutes makes 6 an hour, and 60 minus 10 leaves 50 minutes.
    EXPECT_EQ(rig.view.progress, u"1 contacts. Rate: 6 contacts / hr. Time remaining: 50 mins.");
    // Each worked call is stored with a full stop after it, which the duplicate test relies on.
    EXPECT_EQ(rig.sim.worked_calls, u"K5ZZ.");
    EXPECT_TRUE(rig.view.timer_running);
    EXPECT_FALSE(rig.view.closed);
}

// One draw from 0 to 3 picks the form. The last form joins the station's call straight to "GL"
// with no blank between them.
TEST_F(Engine, RunSignOffForms) {
    const char16_t* sign_offs[] = {u"TU GL        ", u"RR TU        ", u"TU        ",
                                   u"RR GLK5ZZ        "};
    for (std::uint32_t d = 0; d < 4; ++d) {
        ContestRig r;
        // Starting in state 4 with the right serial in the entry skips tuning and the call, so the
        // sign-off is the only draw to script.
        r.sim.qso_state = 4;
        r.sim.station_call = u"K5ZZ";
        r.sim.serial_no = u"042";
        r.view.entry = u"042";
        r.random.script({d});
        r.engine.tick();
        EXPECT_EQ(r.keyer.send_text, sign_offs[d]) << d;
        EXPECT_EQ(r.sim.qso_state, 5);
    }
}

// In search and pounce the sign-off ends with the station's next CQ, so the engine goes from 4
// straight to 0 and then 3, not through 5 and 6, and no new station is tuned. Typing the same call
// again then finds it among the worked calls, and the station answers with the notice followed by
// its CQ.
TEST_F(Engine, SearchAndPounceSignOffAndDuplicate) {
    rig.view.mode_index = kModeSnp;
    run_steps(rig, {
                       {Act::kTune, {}, {0, 1, 2, 41, 0, 7}, 3},
                       {Act::kTick, {}, {}, 0, u"K5ZZ K5ZZ TEST"},
                       {Act::kPlayOut, {}, {}, 3},
                       {Act::kType, u"K5ZZ"},
                       {Act::kTick, {}, {}, 1, u"   599 042", u"Exchange >"},
                       {Act::kPlayOut, {}, {}, 4},
                       {Act::kType, u"042"},
                       {Act::kTick, {}, {1}, 0, u"RR TU K5ZZ K5ZZ TEST", u"Exchange >", u""},
                       {Act::kPlayOut, {}, {}, 3},
                       {Act::kTick, {}, {}, 3, u""},  // it goes back to calling CQ: silent here
                       // Calling the same station again without tuning.
                       {Act::kType, u"K5ZZ"},
                       {Act::kTick,
                        {},
                        {},
                        0,
                        u"  QX0DAH SRI OM QSO BEFORE GL   K5ZZ K5ZZ TEST",
                        u"Call >",
                        u""},
                       {Act::kPlayOut, {}, {}, 3},
                   });
    // The second call to the station brought only the notice, so nothing more was logged.
    EXPECT_EQ(rig.view.log.size(), 1u);
    EXPECT_EQ(rig.sim.worked_calls, u"K5ZZ.");
}

// Five forms here against four in Run. Each carries the station's call, and each leads to state 0
// because the sign-off doubles as the next opening.
TEST_F(Engine, SearchAndPounceSignOffForms) {
    const char16_t* sign_offs[] = {u"TU GL CQ TEST DE K5ZZ", u"RR TU TEST K5ZZ", u"TU K5ZZ",
                                   u"RR GL CQ TEST K5ZZ", u"RR TU K5ZZ TEST"};
    for (std::uint32_t d = 0; d < 5; ++d) {
        ContestRig r;
        // The mode is set in the sim because this test never tunes; the tests that do tune set it
        // in the view.
        r.sim.mode_index = kModeSnp;
        r.sim.qso_state = 4;
        r.sim.station_call = u"K5ZZ";
        // The word order differs from the fifth form on purpose: draw 1 sends "RR TU" and this
        // message, while draw 4 sends "RR TU", the call and then TEST.
        r.sim.station_msg = u"TEST K5ZZ";
        r.sim.serial_no = u"042";
        r.view.entry = u"42";
        r.random.script({d});
        r.engine.tick();
        EXPECT_EQ(r.keyer.send_text, sign_offs[d]) << d;
        EXPECT_EQ(r.sim.qso_state, 0);
    }
}

// One Demo contact from the opening to the sign-off played out.
void demo_contact(std::vector<Step>& steps, const Text& call, std::uint32_t sign_off,
                  const Text& sign_off_text) {
    // The call is filled into the entry in the tick that starts sending it, so no typing step is
    // needed. The caller must have tuned already, or queued the tune draws for this tick, since
    // the step scripts none itself.
    steps.push_back({Act::kTick, {}, {}, 0, call, u"Call >", call});
    steps.push_back({Act::kPlayOut, {}, {}, 3});
    // The filled call is judged once the call has played out, and the entry is then refilled with
    // the serial. The "042" holds only for kTuneRst at ten minutes.
    steps.push_back({Act::kTick, {}, {}, 1, u"   599 042", u"Exchange >", u"042"});
    steps.push_back({Act::kPlayOut, {}, {}, 4});
    // This tick takes one draw, for the form of the sign-off, and empties the entry.
    steps.push_back({Act::kTick, {}, {sign_off}, 5, sign_off_text, u"", u""});
    steps.push_back({Act::kPlayOut, {}, {}, 6});
}

// Tune is pressed once. After that each contact ends in state 6 and the following tick tunes the
// next station, which is why the tune draws are queued just before every later contact.
TEST_F(Engine, DemoRunsContactsByItself) {
    rig.view.mode_index = kModeDemo;
    rig.calls = {u"K5ZZ", u"W1XYZ", u"N6AB"};
    std::vector<Step> steps = {{Act::kTune, {}, kTuneRst, 3}};
    demo_contact(steps, u"K5ZZ", 0, u"TU GL        ");
    steps.push_back({Act::kScript, {}, kTuneRst});  // the next tick tunes
    demo_contact(steps, u"W1XYZ", 2, u"TU        ");
    steps.push_back({Act::kScript, {}, kTuneRst});
    demo_contact(steps, u"N6AB", 3, u"RR GLN6AB        ");
    run_steps(rig, steps);
    ASSERT_EQ(rig.view.log.size(), 3u);
    EXPECT_EQ(rig.view.log[2], u"   3 12:34 N6AB       599 599 042");
    EXPECT_EQ(rig.sim.worked_calls, u"K5ZZ.W1XYZ.N6AB.");
    // The test set the mode only in the view, so finding it here shows that it was carried over to
    // the sim.
    EXPECT_EQ(rig.sim.mode_index, kModeDemo);
}

// The Texas types fill 599 and the county, the California types the serial and the county. A
// user-defined contest has no fill, so the entry keeps its text.
TEST_F(Engine, DemoFillsTheExchangeCopyPerContestType) {
    struct Case {
        int type;
        const char16_t* copy;
    } cases[] = {{kRstSerial, u"042"},         {kTxCounty, u"599LANG"},
                 {kTxCountyState, u"599LANG"}, {kCaCounty, u"042LANG"},
                 {kCaCountyState, u"042LANG"}, {kUserDefined, u"X"}};
    for (const auto& c : cases) {
        ContestRig r;
        r.sim.mode_index = kModeDemo;
        r.sim.qso_state = 3;
        // 4 is the wait left when a call has been played out. With 0 the tick would send the call
        // again instead of judging the entry.
        r.sim.wait_ticks = 4;
        r.sim.station_call = u"K5ZZ";
        r.sim.station_reply = u"TU LANG 042";
        r.sim.serial_no = u"042";
        r.sim.county = u"LANG";
        r.view.contest = c.type;
        r.view.entry = u"K5ZZ";
        r.engine.tick();
        // Overwriting the entry shows that the second tick does the filling, and gives the
        // user-defined row something to keep.
        r.view.entry = u"X";
        r.engine.tick();  // still sending: the fill goes on in state 1
        EXPECT_EQ(r.view.entry, c.copy) << c.type;
    }
}

// A duplicate station in Demo: the notice is played once, then Demo moves on.
TEST_F(Engine, DemoDuplicateMovesOnToTheNextStation) {
    // The preset worked call makes the first station a duplicate. Its notice is sent in state 0
    // like a call, but in Demo playing it out leads to 6 instead of 3, so the next tick tunes
    // W1XYZ. Ending in 3 would leave Demo facing the same duplicate.
    rig.view.mode_index = kModeDemo;
    rig.sim.worked_calls = u"K5ZZ.";
    rig.calls = {u"K5ZZ", u"W1XYZ"};
    run_steps(
        rig,
        {
            {Act::kTune, {}, kTuneRst, 3},
            {Act::kTick, {}, {}, 0, u"K5ZZ", {}, u"K5ZZ"},
            {Act::kPlayOut, {}, {}, 3},
            {Act::kTick, {}, {}, 0, u"  QX0DAH SRI OM QSO BEFORE GL   K5ZZ", u"Call >", u"K5ZZ"},
            {Act::kPlayOut, {}, {}, 6, {}, {}, u""},
            {Act::kTick, {}, kTuneRst, 0, u"W1XYZ", u"Call >", u"W1XYZ"},
        });
    EXPECT_TRUE(rig.view.log.empty());
}

// The same notice as in Demo, but playing it out returns to 3 and the station then stays silent;
// the engine does not tune by itself.
TEST_F(Engine, RunDuplicateWaitsForTheOperator) {
    rig.sim.worked_calls = u"K5ZZ.";
    run_steps(rig, {
                       {Act::kTune, {}, kTuneRst, 3},
                       {Act::kTick, {}, {}, 0, u"K5ZZ"},
                       {Act::kPlayOut, {}, {}, 3},
                       {Act::kType, u"K5ZZ"},
                       {Act::kTick, {}, {}, 0, u"  QX0DAH SRI OM QSO BEFORE GL   K5ZZ"},
                       {Act::kPlayOut, {}, {}, 3},
                       {Act::kTick, {}, {}, 3, u""},
                   });
}

// Both ends of a stored call must match. "KW5AB." contains "W5AB." and "W5ABC." begins with
// "W5AB", so a plain search for either piece would report a false duplicate. The last row finds a
// call that is not first in the list.
TEST_F(Engine, DuplicateTestTakesTheWholeCall) {
    struct Case {
        const char16_t* worked;
        const char16_t* sent;
    } cases[] = {
        {u"KW5AB.", u"   599 042"},
        {u"W5ABC.K1A.", u"   599 042"},
        {u"K1A.W5AB.", u"  QX0DAH SRI OM QSO BEFORE GL   W5AB"},
    };
    for (const auto& c : cases) {
        ContestRig r;
        r.clock.advance_seconds(600);
        r.calls = {u"W5AB"};
        r.sim.worked_calls = c.worked;
        // The final step passes -1 for the state because the rows differ there: the exchange is
        // sent in state 1 and the notice in state 0.
        run_steps(r, {
                         {Act::kTune, {}, kTuneRst, 3},
                         {Act::kTick, {}, {}, 0, u"W5AB"},
                         {Act::kPlayOut},
                         {Act::kType, u"W5AB"},
                         {Act::kTick, {}, {}, -1, c.sent},
                     });
    }
}

// The "?" is taken out of the entry and the rest kept, so "K5?" leaves "K5". A draw of 1 sends the
// call twice and 0 sends it once. After "K5ZZ?" the entry holds the right call, so once the repeat
// has played out the next tick accepts it with no further typing.
TEST_F(Engine, QueryRepeatsTheCall) {
    run_steps(rig, {
                       {Act::kTune, {}, kTuneRst, 3},
                       {Act::kTick, {}, {}, 0, u"K5ZZ"},
                       {Act::kPlayOut, {}, {}, 3},
                       {Act::kType, u"K5?"},
                       {Act::kTick, {}, {1}, 0, u"  K5ZZ K5ZZ ", u"Call >", u"K5"},
                       {Act::kPlayOut, {}, {}, 3},
                       // The call with a "?" after it is a query first.
                       {Act::kType, u"K5ZZ?"},
                       {Act::kTick, {}, {0}, 0, u"  K5ZZ ", u"Call >", u"K5ZZ"},
                       {Act::kPlayOut, {}, {}, 3},
                       {Act::kTick, {}, {}, 1, u"   599 042", u"Exchange >", u""},
                   });
    EXPECT_EQ(rig.view.caret, 0u);
}

// The caret starts in front of the "?". With that removed the entry has two characters, and a
// caret of 2 is the end, where the operator goes on typing.
TEST_F(Engine, QueryLeavesTheCaretAtTheEnd) {
    rig.sim.qso_state = 3;
    rig.sim.wait_ticks = 4;
    rig.sim.station_call = u"K5ZZ";
    rig.view.entry = u"?K5";
    rig.view.caret = 0;
    rig.random.script({0});
    rig.engine.tick();
    EXPECT_EQ(rig.view.entry, u"K5");
    EXPECT_EQ(rig.view.caret, 2u);
}

// Unlike a repeated call, a repeated exchange takes no draw. The "?" is removed wherever it
// stands: "0?42" becomes "042", which is accepted on the first tick after the repeat has played
// out.
TEST_F(Engine, QueryRepeatsTheExchange) {
    run_steps(rig, {
                       {Act::kTune, {}, kTuneRst, 3},
                       {Act::kTick, {}, {}, 0, u"K5ZZ"},
                       {Act::kPlayOut},
                       {Act::kType, u"K5ZZ"},
                       {Act::kTick, {}, {}, 1},
                       {Act::kPlayOut, {}, {}, 4},
                       {Act::kType, u"?"},
                       {Act::kTick, {}, {}, 1, u" 599 042 ", u"Exchange >", u""},
                       {Act::kPlayOut, {}, {}, 4},
                       {Act::kType, u"0?42"},
                       {Act::kTick, {}, {}, 1, u" 599 042 ", u"Exchange >", u"042"},
                       {Act::kPlayOut, {}, {}, 4},
                       {Act::kTick, {}, {0}, 5, u"TU GL        "},
                   });
}

// With text in the entry before the station has been heard, one draw decides: 2 sends "? ", while
// 0 and 1 send the call. An empty entry takes no draw. Either way the entry is left as typed.
TEST_F(Engine, NotYetHeardWithSomethingInTheEntry) {
    struct Case {
        const char16_t* entry;
        std::vector<std::uint32_t> draws;
        const char16_t* sent;
    } cases[] = {
        {u"", {}, u"K5ZZ"},
        {u"W1", {2}, u"? "},
        {u"W1", {0}, u"K5ZZ"},
        {u"W1", {1}, u"K5ZZ"},
    };
    for (const auto& c : cases) {
        ContestRig r;
        r.clock.advance_seconds(600);
        run_steps(r, {
                         {Act::kTune, {}, kTuneRst, 3},
                         {Act::kType, c.entry},
                         {Act::kTick, {}, c.draws, 0, c.sent, u"Call >", c.entry},
                     });
    }
}

// A contest type and what the station sends for a wrong entry as long as its serial.
struct NrIsCase {
    int type;
    const char16_t* sent;
};

// "043" has the length of "042", so it is taken as a miscopy and questioned. The question repeats
// the serial for the plain type and otherwise gives 599 or the serial with the county. The entry
// is kept, so the question returns after each playing until the operator changes it.
TEST_F(Engine, SameLengthWrongEntryAsksNrIs) {
    const NrIsCase cases[] = {
        {kRstSerial, u"  NR IS 042 042  QSL? "},
        {kTxCounty, u"  NR IS 599 LANG  QSL? "},
        {kTxCountyState, u"  NR IS 599 LANG  QSL? "},
        {kCaCounty, u"  NR IS 042 LANG  QSL? "},
        {kCaCountyState, u"  NR IS 042 LANG  QSL? "},
        // No question of its own: what was sent last comes again.
        {kUserDefined, u"   599 042"},
    };
    for (const auto& c : cases) {
        ContestRig r;
        r.sim.qso_state = 4;
        r.sim.serial_no = u"042";
        r.sim.county = u"LANG";
        // The user-defined row needs an earlier text to repeat; in the other rows the question
        // must replace it.
        r.keyer.send_text = u"   599 042";
        r.view.contest = c.type;
        run_steps(r, {
                         {Act::kType, u"043"},
                         {Act::kTick, {}, {}, 1, c.sent, u"Exchange >", u"043"},
                         {Act::kPlayOut, {}, {}, 4},
                         // The same wrong entry brings the same question again.
                         {Act::kTick, {}, {}, 1, c.sent},
                     });
        EXPECT_TRUE(r.view.log.empty());
    }
}

// The user-defined type repeats the last text sent. Here there is none, so the engine must stay in
// 4 and not start an empty transmission.
TEST_F(Engine, SameLengthWithNothingSentBeforeStaysSilent) {
    rig.sim.qso_state = 4;
    rig.sim.serial_no = u"042";
    rig.view.contest = kUserDefined;
    run_steps(rig, {{Act::kType, u"043"}, {Act::kTick, {}, {}, 4, u""}});
}

// An entry judged against a contest type and county; the serial is set by the test.
struct ExchangeCase {
    int type;
    const char16_t* county;
    const char16_t* entry;
    bool accepted;
};

// Leading zeros of a serial typed alone do not matter, so "42" and "0042" both match "042". Joined
// to a county the serial must be in full: "LANG042" is taken and "LANG42" is not. The county may
// stand before or after the number, but no blank may separate them, and small letters in the entry
// are refused. With no county the number alone is enough.
TEST_F(Engine, AcceptedExchanges) {
    const ExchangeCase cases[] = {
        {kRstSerial, u"", u"42", true},
        {kRstSerial, u"", u"042", true},
        {kRstSerial, u"", u"0042", true},
        {kRstSerial, u"", u"043", false},
        {kRstSerial, u"", u"42 ", false},
        {kTxCounty, u"LANG", u"LANG599", true},
        {kTxCounty, u"LANG", u"599LANG", true},
        {kTxCounty, u"LANG", u"042", true},  // the serial alone would do
        {kTxCounty, u"LANG", u"LANG 599", false},
        {kTxCounty, u"LANG", u"lang599", false},
        {kTxCounty, u"LANG", u"LANG042", false},
        {kTxCounty, u"", u"599", true},
        {kTxCountyState, u"NY", u"NY599", true},
        {kTxCountyState, u"NY", u"599NY", true},
        {kTxCountyState, u"NY", u" 599NY ", true},  // blanks round the entry trimmed
        {kCaCounty, u"LANG", u"LANG042", true},
        {kCaCounty, u"LANG", u"042LANG", true},
        {kCaCounty, u"LANG", u"42", true},
        {kCaCounty, u"LANG", u"LANG42", false},
        {kCaCounty, u"LANG", u"LANG599", false},
        {kCaCounty, u"", u"042", true},
        {kCaCountyState, u"AZ", u"AZ042", true},
        {kCaCountyState, u"AZ", u"042AZ", true},
        {kCaCountyState, u"AZ", u"042 AZ", false},
    };
    for (const auto& c : cases) {
        ContestRig r;
        r.sim.qso_state = 4;
        r.sim.station_call = u"K5ZZ";
        r.sim.serial_no = u"042";
        r.sim.county = c.county;
        r.view.contest = c.type;
        r.view.entry = c.entry;
        // The accepted rows use this draw for their sign-off.
        r.random.script({0});
        r.engine.tick();
        EXPECT_EQ(r.view.log.size(), c.accepted ? 1u : 0u)
            << c.type << " " << text_to_utf8(c.entry);
        // A refused entry of three characters, the serial's length, is questioned and gives state
        // 1: "043" does, and so does "42 " with its blank counted. Any other length, such as "LANG
        // 599", stays silent in 4 so the operator can go on typing.
        EXPECT_EQ(r.sim.qso_state, c.accepted ? 5 : (Text(c.entry).size() == 3 ? 1 : 4))
            << c.type << " " << text_to_utf8(c.entry);
    }
}

// A county list with small letters: the entry box shows the county in capitals
// (as Demo fills it, or as the operator types it), and that must still be taken.
TEST_F(Engine, CountyInSmallLettersTakesTheCapitalEntry) {
    // Only the county from the list is raised to capitals for the comparison; a small-letter entry
    // is still refused, as the test above shows. The LAND row makes sure that the letters
    // themselves still have to agree.
    const ExchangeCase cases[] = {
        {kTxCounty, u"lang", u"LANG599", true},  {kTxCounty, u"Lang", u"599LANG", true},
        {kTxCountyState, u"ny", u"NY599", true}, {kCaCounty, u"lang", u"LANG042", true},
        {kCaCountyState, u"Az", u"042AZ", true}, {kCaCounty, u"lang", u"LAND042", false},
    };
    for (const auto& c : cases) {
        ContestRig r;
        r.sim.qso_state = 4;
        r.sim.station_call = u"K5ZZ";
        r.sim.serial_no = u"042";
        r.sim.county = c.county;
        r.view.contest = c.type;
        r.view.entry = c.entry;
        r.random.script({0});
        r.engine.tick();
        EXPECT_EQ(r.view.log.size(), c.accepted ? 1u : 0u)
            << c.type << " " << text_to_utf8(c.entry);
    }
}

// The top line is the new line count less ten, and never below zero. With 10 lines before, the
// contact makes 11 and the top is 1; with 40 it makes 41 and the top is 31.
TEST_F(Engine, LogScrollsToShowTheLastTen) {
    struct Case {
        int lines_before;
        int top;
    } cases[] = {{0, 0}, {9, 0}, {10, 1}, {11, 2}, {40, 31}};
    for (const auto& c : cases) {
        ContestRig r;
        r.view.log.assign(c.lines_before, u"x");
        r.sim.qso_state = 4;
        r.sim.station_call = u"K5ZZ";
        r.sim.serial_no = u"042";
        r.view.entry = u"42";
        r.random.script({0});
        r.engine.tick();
        ASSERT_EQ(r.view.log.size(), static_cast<std::size_t>(c.lines_before + 1));
        EXPECT_EQ(r.view.log_top, c.top) << c.lines_before;
        EXPECT_EQ(r.view.robot_clears, 1);
    }
}

// The limit itself belongs to the end: 3600 seconds closes and 3599 does not. Remaining time
// counts whole minutes gone, so 3599 seconds is 59 minutes with 1 left, and 3700 is 61 minutes,
// which gives -1.
TEST_F(Engine, EndOfTheContestPeriod) {
    struct Case {
        double seconds;
        bool closes;
        const char16_t* progress;
    } cases[] = {
        {3599, false, u"1 contacts. Rate: 1 contacts / hr. Time remaining: 1 mins."},
        {3600, true, u"1 contacts. Rate: 1 contacts / hr. Time remaining: 0 mins."},
        {3700, true, u"1 contacts. Rate: 1 contacts / hr. Time remaining: -1 mins."},
    };
    for (const auto& c : cases) {
        ContestRig r;
        r.clock.advance_seconds(c.seconds);
        r.sim.qso_state = 4;
        r.sim.station_call = u"K5ZZ";
        r.sim.serial_no = u"042";
        r.view.entry = u"42";
        // The closing rows script no draw because no sign-off is chosen for them.
        if (!c.closes) r.random.script({0});
        r.engine.tick();
        // The contact that ends the period still counts, even at 3700 seconds.
        EXPECT_EQ(r.view.log.size(), 1u);
        EXPECT_EQ(r.view.progress, c.progress) << c.seconds;
        EXPECT_EQ(r.view.closed, c.closes) << c.seconds;
        EXPECT_EQ(r.view.timer_running, !c.closes) << c.seconds;
        EXPECT_EQ(r.keyer.key_down, !c.closes) << c.seconds;  // no sign-off at the end
        EXPECT_EQ(r.sim.worked_calls, u"K5ZZ.");
    }
}

// The contact number is the count of log lines plus one. This type adds no line, so the progress
// says 2 while the log still holds one, and the next contact would be number 2 again. The sign-off
// goes on as usual.
TEST_F(Engine, NoContestTypeLogsNoLineSoTheNumberRepeats) {
    rig.view.log = {u"one"};
    rig.sim.qso_state = 4;
    rig.sim.station_call = u"K5ZZ";
    rig.sim.serial_no = u"042";
    rig.view.contest = kUserDefined;
    rig.view.entry = u"042";
    rig.random.script({0});
    rig.engine.tick();
    EXPECT_EQ(rig.view.log.size(), 1u);
    EXPECT_EQ(rig.view.progress.substr(0, 11), u"2 contacts.");
    EXPECT_EQ(rig.sim.qso_state, 5);
}

// State 0 also means that a call is being sent, so a fresh engine must not take it for a reason to
// key or draw anything.
TEST_F(Engine, IdleBeforeTheFirstStation) {
    for (int i = 0; i < 5; ++i) rig.engine.tick();
    EXPECT_EQ(rig.sim.qso_state, 0);
    EXPECT_FALSE(rig.keyer.key_down);
    EXPECT_TRUE(rig.random.asked().empty());
}

// State 3 with no wait left makes the first tick send the text, and after that the engine only
// waits.
TEST_F(Engine, PracticeTextIsSentOnceThenOnlyOnAQuery) {
    // Both fields are needed: the first sending uses station_msg, while the query repeats
    // station_call with blanks round it.
    rig.sim.station_call = rig.sim.station_msg = u"CQ CQ DE QX0DAH";
    rig.sim.qso_state = 3;
    rig.sim.wait_ticks = 0;
    run_steps(rig, {
                       {Act::kTick, {}, {}, 0, u"CQ CQ DE QX0DAH"},
                       {Act::kPlayOut, {}, {}, 3},
                       {Act::kTick, {}, {}, 3, u""},
                       {Act::kType, u"?"},
                       {Act::kTick, {}, {0}, 0, u"  CQ CQ DE QX0DAH "},
                   });
}

// An empty message has nothing to play, so the engine must count it as finished in the same tick.
// Otherwise it would remain in state 0 waiting for an end that never comes. The wait of 4 is the
// one a played-out call leaves.
TEST_F(Engine, EmptyTextIsPlayedOutAtOnce) {
    rig.sim.station_call = u"K5ZZ";  // station_msg left empty
    rig.sim.qso_state = 3;
    rig.sim.wait_ticks = 0;
    rig.engine.tick();
    EXPECT_EQ(rig.sim.qso_state, 3);
    EXPECT_EQ(rig.sim.wait_ticks, 4);
    EXPECT_FALSE(rig.keyer.key_down);
}

// Only the sending states move: 0 to 3, 1 to 4 and 5 to 6, each with its own wait. In any other
// state the call changes nothing.
TEST_F(Engine, PlayedOutMovesTheStateOn) {
    struct Case {
        int before, after, wait_after;
    } cases[] = {{0, 3, 4}, {1, 4, 10}, {5, 6, 1}, {3, 3, 7}, {4, 4, 7}, {6, 6, 7}, {2, 2, 7}};
    for (const auto& c : cases) {
        ContestRig r;
        r.sim.qso_state = static_cast<std::uint8_t>(c.before);
        // 7 is none of the waits set by a move, so an untouched wait can be told from a new one.
        r.sim.wait_ticks = 7;
        r.engine.station_finished();
        EXPECT_EQ(r.sim.qso_state, c.after) << c.before;
        EXPECT_EQ(r.sim.wait_ticks, c.wait_after) << c.before;
    }
}

}  // namespace
