#pragma once
// Decodes effect files on a thread of its own, so that a large file or one at
// another rate never holds the window (or the Morse, which the window feeds).
// Only the newest request counts: a new one cancels the one being decoded.
#include <QObject>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "keyer/wav_file.h"

class EffectDecoder {
  public:
    // `done` runs on the thread that owns `context` (the window's), with the
    // request's number, the path and the outcome.
    using Done = std::function<void(unsigned request, const std::string& path, EffectSound)>;
    EffectDecoder(QObject* context, Done done);
    ~EffectDecoder();
    EffectDecoder(const EffectDecoder&) = delete;
    EffectDecoder& operator=(const EffectDecoder&) = delete;

    void decode(unsigned request, const std::string& path);
    // Drops the pending or running request, if any; its outcome is not delivered.
    void cancel();

  private:
    void run();

    QObject* context_;
    Done done_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool has_job_ = false;
    bool quit_ = false;
    unsigned request_ = 0;
    std::string path_;
    std::atomic<bool> cancel_{false};
    std::thread thread_;
};
