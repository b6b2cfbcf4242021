#pragma once
// The pile-up worked with the operator's own key. While the Key window's "Work
// pile-ups with the key" is ticked and the pile-up has Run (the band on, Callers
// above 1), keying is on: the sidetone sounds on its own device beside the band's, at
// the speed box's speed, and what is read from the key goes to the callers as a typed
// message does, once the operator stops keying; while the operator keys, the callers
// that hear it wait. Typing and Enter still work as they did.
//
// Made after the key and the pile-up, gone before both (it lets go of the keying).
#include <QObject>
#include <vector>

#include "key/key_event.h"
#include "key/keyed_messages.h"

class KeyParts;
class PileupParts;
class QTimer;
class TCWFM;

class KeyForPileup : public QObject {
    Q_OBJECT

  public:
    KeyForPileup(KeyParts& key, PileupParts& pileup, TCWFM& window);
    ~KeyForPileup() override;

    // Keying is held for the pile-up now.
    bool holding() const { return holding_; }
    // Holds the keying or lets it go, as the setting and the pile-up are now (a timer
    // calls it; a change of the setting too).
    void check();

  private:
    void keyed(const std::vector<key::Mark>& marks, qint64 now);

    KeyParts& key_;
    PileupParts& pileup_;
    TCWFM& window_;
    key::KeyedMessages messages_;
    QTimer* timer_ = nullptr;
    bool holding_ = false;
};
