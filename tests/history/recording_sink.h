#pragma once
// A history sink that keeps what it is given, in order, for a test to read.
#include <string>
#include <vector>

#include "history/history_records.h"

struct RecordingSink final : HistorySink {
    std::vector<SessionRecord> started;
    std::vector<ContactRecord> contacts;
    std::vector<SessionRecord> after_contact;  // the session as each contact left it
    std::vector<SessionRecord> ended;
    std::vector<PracticeRecord> practice;
    std::vector<std::string> order;  // "start", "contact", "end", "practice"

    void session_started(const SessionRecord& s) override {
        started.push_back(s);
        order.push_back("start");
    }
    void contact_logged(const SessionRecord& s, const ContactRecord& c) override {
        after_contact.push_back(s);
        contacts.push_back(c);
        order.push_back("contact");
    }
    void session_ended(const SessionRecord& s) override {
        ended.push_back(s);
        order.push_back("end");
    }
    void practice_recorded(const PracticeRecord& p) override {
        practice.push_back(p);
        order.push_back("practice");
    }
};
