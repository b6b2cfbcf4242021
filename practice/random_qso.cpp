/*
 * Makes up one side of a random Morse contact. draw_random_qso() only picks numbers;
 * compose_random_qso() turns them into text by filling the braces of a sentence template from the
 * lists below, with robot_call() building the sending station's call sign. Once the draws are made
 * nothing is random: the same QsoDraws and operator call give the same text, so the order and size
 * of the lists are part of what a draw means.
 */
#include "practice/random_qso.h"

#include <utility>

const std::array<std::u16string_view, 10> kQsoPrefixes = {
    u"W", u"WA", u"WB", u"K", u"KD", u"N", u"NM", u"AD", u"AI", u"WD",
};

// The size in the type has to match the entries: with fewer, the array would end in empty strings
// that could still be drawn. Most entries carry their own trailing space; one without it, such as
// "Doc", still stands apart because the templates put a space after {NAME}.
const std::array<std::u16string_view, 29> kQsoNames = {
    u"Tavrin ", u"Chris ",   u"John ",   u"Joe ",       u"Gail ",   u"Francis Francis ",
    u"Anna ",   u"Don ",     u"Mike ",   u"Lou ",       u"Bart ",   u"Alex Alex ",
    u"Doc",     u"Bruce ",   u"Tom ",    u"Carl ",      u"Robert ", u"Nancy ",
    u"Jen ",    u"Gary ",    u"ROSS ",   u"Ross Ross ", u"Jim ",    u"Tony ",
    u"Erik ",   u"Clayton ", u"Jerry  ", u"Mary ",      u"Jeff ",
};

// The templates put a comma straight after {TOWN}, so "Dallas " is sent as "DALLAS , " and "Zion"
// as "ZION, ".
const std::array<std::u16string_view, 32> kQsoTowns = {
    u"Dallas ",     u"Houston ",     u"Boston ",   u"Palo Alto ",     u"San Diego ",
    u"Mineapolis ", u"Hot Springs ", u"Decator ",  u"Zion",           u"Xenia",
    u"Quellport",   u"Nathan ",      u"Grange",    u"Whatdayouknow ", u"Seattle ",
    u"Paris ",      u"Egypt ",       u"Damon ",    u"Jensen ",        u"El Dorado ",
    u"Reddington ", u"Scranton ",    u"LA Grange", u"Barton Barton ", u"Sunside Sunside ",
    u"Potter ",     u"Egland ",      u"Dayton ",   u"Cleveland",      u"AKRON",
    u"Dallas",      u"Cleveland",
};

// Three templates send a rig and eight others a remark; none sends both, so one of the two draws
// goes unused.
const std::array<std::u16string_view, 19> kQsoRigs = {
    u" TS2000 ",
    u" ICOM 756 Pro ",
    u" QRP ",
    u" TS2000 with 100 watts to a dipole ",
    u" a YAESU to a vertical ",
    u" all HB  50 wt ",
    u" TS570 with 100 watts to a loop ant ",
    u" KW to a 4 el yagi ",
    u" IC7800 es 100 watts to a dipole ",
    u" 150 wts ",
    u" 5 watts to a dipole ",
    u" IC706MKIIG es 100 watts to a dipole ",
    u" an ICOM to a vertical ",
    u" TS-2000 es 100 watts to a G5RV ant ",
    u" 100 watts to a 3 el yagi ",
    u" HB 100 watts to a 3 el yagi ",
    u" 3 el yagi and 200 watts ",
    u" dipole up 40 ft and 100 watts ",
    u" TENTEC with 100 watts ",
};

// An entry listed twice is twice as likely to be picked: " 599 " fills 2 of the 13 places.
const std::array<std::u16string_view, 13> kQsoReports = {
    u" 599 ",
    u" 599 599 ",
    u" RST 579 ",
    u" 579 579 ",
    u" 469 469 with QRM ",
    u" 469 469 with QRN ",
    u" 569 to 579 with QSB ",
    u" 589 ",
    u" 589 589 ",
    u" 449 449 lots of QRM ",
    u" 599 ",
    u" RST 599 599 ",
    u" 599 nice sigs ",
};

const std::array<std::u16string_view, 19> kQsoRemarks = {
    u" WX is cloudy and temp is 57 ",
    u" WX is sunny and temp is 97 ",
    u" WX is very humid and clear temp is 87 ",
    u" hr WX is hot and humid  91 deg ",
    u" this is a special event station commemorating our county anniversary ",
    u" TNX for the signal report ",
    u" Thank you for the QSO ",
    u" hope to wrk u again ",
    u" hope to see u on the band agn ",
    u" It is raining and cool ",
    u" We had 5 inches of snow today ",
    u" This is the hotest day of the season ",
    u" This is the coldest day of the season ",
    u" It is starting to thunder and lightning and I need to QRT ",
    u" Can you give me a signal report? ",
    u" Band cdx are changing ",
    u" Today I heard several Europeans on the band ",
    u" Are you going to be in the contest this weekend? ",
    u" Sorry. My keyer is not working very well ",
};

// The second value is the digit the call sign must carry when this state is drawn, and -1 keeps
// the digit drawn at random. Zero is a real area here (NB, CO), so it can't serve as the "none"
// mark. The same state may appear both ways, as CA does with 6 and, in "CA CA ", with -1.
const std::array<UsState, 43> kQsoStates = {{
    {u"TX ", -1},  {u"TX TX ", -1}, {u"MA ", -1}, {u"CA ", 6},   {u"CA CA ", -1},  {u"MN ", -1},
    {u"AR ", -1},  {u"GA ", -1},    {u"UT ", -1}, {u"OH ", 8},   {u"PA ", -1},     {u"FL ", -1},
    {u"IN ", -1},  {u"WY ", -1},    {u"WA ", -1}, {u"TX ", -1},  {u"VT ", -1},     {u"VA ", -1},
    {u"TN ", -1},  {u"MI ", -1},    {u"AL ", -1}, {u"HI ", -1},  {u"IL ", -1},     {u"WI ", -1},
    {u"Wis ", -1}, {u"KS ", -1},    {u"MD ", -1}, {u"ONT ", -1}, {u"OR  OR ", -1}, {u"OH ", 8},
    {u"MA ", 1},   {u"ME ", 1},     {u"NY ", 2},  {u"NJ ", 2},   {u"PA ", 3},      {u"NC ", 4},
    {u"SC ", 4},   {u"NM ", 5},     {u"ID ", 7},  {u"WA ", 7},   {u"WI ", 9},      {u"NB ", 0},
    {u"CO ", 0},
}};

namespace {

// Placeholders in braces stand for the pieces; everything else is sent as written.
const std::array<std::u16string_view, kQsoTemplateCount> kTemplates = {
    u"{OP} {OP} de {ROBOT} {ROBOT} HELLO OM  TNX FOR THE CALL   MY NAME IS {NAME} ES QTH IS "
    u"{TOWN}, {STATE}  UR SIGS {REPORT} {REMARK}   BK TU {OP} de {ROBOT} K ",
    u"{OP} {OP} de {ROBOT} {ROBOT}  BK  HELLO OM  GM   MY NAME IS {NAME} ES QTH IS {TOWN}, {STATE} "
    u" UR SIGS {REPORT} RIG IS {RIG}   Back TU {OP} de {ROBOT} K ",
    u"{OP} {OP} de {ROBOT} {ROBOT} TNX FOR THE CALL OM   MY NAME IS {NAME} ES QTH IS {TOWN}, "
    u"{STATE}  UR SIGS {REPORT} {REMARK}    TU {OP} de {ROBOT} K ",
    u"{OP} {OP} de {ROBOT} {ROBOT} TNX FOR THE CALL OM   MY NAME IS {NAME} ES QTH IS {TOWN}, "
    u"{STATE}  UR SIGS {REPORT} RIG IS {RIG}   BacK TU {OP} de {ROBOT} K ",
    u"{OP} {OP} de {ROBOT} {ROBOT} TNX FOR THE CALL OM  QTH IS {TOWN}, {STATE}  UR SIGS {REPORT} "
    u"MY NAME IS {NAME}   {REMARK}   BK TU {OP} de {ROBOT} K ",
    u"{OP} {OP} de {ROBOT} {ROBOT} FB OM  QTH IS {TOWN}, {STATE}  UR SIGS {REPORT}  MY NAME IS "
    u"{NAME} ES {REMARK}  73  TU ",
    u"{OP} {OP} de {ROBOT} {ROBOT} HELLO OM  TNX FOR THE CALL   MY NAME IS TAVRIN ES QTH IS "
    u"QUELLPORT, TX   UR SIGS RST 579 579   BacK TU ",
    u"{OP} de {ROBOT}  BK  HELLO OM  TNX FOR THE CALL   MY NAME IS {NAME} ES QTH IS {TOWN},  "
    u"{STATE}  UR RST {REPORT} BK  {REMARK}   BacK TU {OP} de {ROBOT} K ",
    u"{OP} de {ROBOT} FB OM  QTH IS {STATE},   {STATE}  UR SIGS {REPORT}  MY NAME IS {NAME} ES "
    u"{REMARK}    BCNU 73",
    u"{OP} de {ROBOT}  BK  Glad to wrk u for the first time OM   MY NAME IS {NAME} ES QTH IS "
    u"{TOWN}, {STATE}  UR SIGS {REPORT} {REMARK}    TU ",
    u"{OP} de {ROBOT} R  R  R  TNX FOR THE CALL OM   MY NAME IS {NAME} ES QTH IS {TOWN}, {STATE}  "
    u"UR SIGS {REPORT} RIG IS {RIG}   BacK TU {OP} de {ROBOT} K ",
    u"{OP} de {ROBOT} HELLO OM  TNX FOR THE CALL   MY NAME IS {NAME} ES QTH IS {TOWN}, {STATE}  UR "
    u"SIGS {REPORT} {REMARK}   BK TU OM   bk  {OP}de {ROBOT} K ",
};

// The remainder keeps an index past the end inside the list, so hand-made draws work too: name 30
// of 29 gives entry 1, "Chris ". The list must not be empty, or the remainder would divide by
// zero.
template <class List>
const auto& pick(const List& list, std::uint32_t index) {
    return list[index % list.size()];
}

}  // namespace

// Each call makes the same thirteen draws in the same order, whichever pieces the chosen sentence
// goes on to use. A repeatable random source therefore gives a repeatable contact, and moving or
// adding a draw changes all that follow it. The pause is called seven times without a check, so it
// must hold a function; an empty std::function would throw.
QsoDraws draw_random_qso(RandomSource& random, const std::function<void()>& pause) {
    QsoDraws d;
    d.prefix = random.random_below(kQsoPrefixes.size());
    d.digit = random.random_below(10);
    // 65 and 90 are the codes of A and Z. The letters are drawn even if the suffix later uses just
    // two, so the number of draws doesn't depend on the suffix length.
    for (char16_t& letter : d.letters)
        letter = static_cast<char16_t>(random.random_between(65, 90));
    d.suffix_length_pick = random.random_below(6);
    pause();
    d.name = random.random_below(kQsoNames.size());
    pause();
    d.town = random.random_below(kQsoTowns.size());
    pause();
    d.state = random.random_below(kQsoStates.size());
    pause();
    d.rig = random.random_below(kQsoRigs.size());
    pause();
    d.report = random.random_below(kQsoReports.size());
    pause();
    d.remark = random.random_below(kQsoRemarks.size());
    pause();
    d.sentence = random.random_below(kQsoTemplateCount);
    return d;
}

// Prefix, one digit, then two or three letters. With prefix 0 (W), digit 3 and state 3 (CA, area
// 6) the call begins W6; with state 0 (TX, -1) it begins W3. A suffix pick of 1 or 2 out of 0 to 5
// gives two letters, so about one call in three is short.
Text robot_call(const QsoDraws& d) {
    const int area = pick(kQsoStates, d.state).call_area;
    const auto digit =
        static_cast<char16_t>(u'0' + (area >= 0 ? area : static_cast<int>(d.digit % 10)));
    // The picks are numbered from 1: the second and third give a two-letter suffix.
    const std::size_t suffix =
        d.suffix_length_pick % 6 == 1 || d.suffix_length_pick % 6 == 2 ? 2 : 3;
    return Text(pick(kQsoPrefixes, d.prefix)) + digit + Text(d.letters.data(), suffix);
}

// The state draw is used twice, for the {STATE} text and inside robot_call() for the digit, which
// keeps the two in agreement where the list gives an area.
Text compose_random_qso(const QsoDraws& d, std::u16string_view op) {
    const Text robot = robot_call(d);
    const std::u16string_view sentence = pick(kTemplates, d.sentence);
    // These are views, not copies: robot has to stay a named local that outlives the table, and op
    // must remain valid during the call.
    const std::pair<std::u16string_view, std::u16string_view> pieces[] = {
        {u"OP", op},
        {u"ROBOT", robot},
        {u"NAME", pick(kQsoNames, d.name)},
        {u"TOWN", pick(kQsoTowns, d.town)},
        {u"STATE", pick(kQsoStates, d.state).text},
        {u"RIG", pick(kQsoRigs, d.rig)},
        {u"REPORT", pick(kQsoReports, d.report)},
        {u"REMARK", pick(kQsoRemarks, d.remark)},
    };
    Text text;
    std::size_t pos = 0;
    // Copies the plain text up to each brace, then the piece it names. Only the template is
    // scanned, so braces inside an inserted value, such as op, are sent as they are.
    while (pos < sentence.size()) {
        const std::size_t open = sentence.find(u'{', pos);
        // With no brace left, open is npos and the length is cut at the end of the sentence, so
        // the remaining text is copied before the loop ends.
        text += sentence.substr(pos, open - pos);
        if (open == std::u16string_view::npos) break;
        // Each opening brace in a template needs its closing one: without it close would be npos,
        // and close + 1 would wrap to 0 and start the sentence again.
        const std::size_t close = sentence.find(u'}', open);
        const std::u16string_view name = sentence.substr(open + 1, close - open - 1);
        // A name that matches no key adds nothing, so a misspelt placeholder vanishes from the
        // text without an error.
        for (const auto& [key, value] : pieces)
            if (key == name) text += value;
        pos = close + 1;
    }
    // Done last so that the mixed-case list entries, the template's "de" and the operator's call
    // all come out in capitals.
    return upper_ascii(text);
}
