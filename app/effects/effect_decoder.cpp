#include "app/effects/effect_decoder.h"

#include <QMetaObject>

EffectDecoder::EffectDecoder(QObject* context, Done done)
    : context_(context), done_(std::move(done)), thread_([this] { run(); }) {}

EffectDecoder::~EffectDecoder() {
    {
        const std::lock_guard lock(mutex_);
        quit_ = true;
        cancel_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void EffectDecoder::decode(unsigned request, const std::string& path) {
    {
        const std::lock_guard lock(mutex_);
        request_ = request;
        path_ = path;
        has_job_ = true;
        cancel_ = true;  // the file being decoded, if any, is no longer wanted
    }
    wake_.notify_one();
}

void EffectDecoder::cancel() {
    const std::lock_guard lock(mutex_);
    has_job_ = false;
    cancel_ = true;
}

void EffectDecoder::run() {
    for (;;) {
        unsigned request;
        std::string path;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return quit_ || has_job_; });
            if (quit_) return;
            request = request_;
            path = path_;
            has_job_ = false;
            cancel_ = false;
        }
        EffectSound sound = decode_effect_file(path, &cancel_);
        const std::lock_guard lock(mutex_);
        if (cancel_ || quit_) continue;
        // Posted while the lock is held: the destructor, which takes it first, cannot
        // let the context go while a call to it is being posted.
        QMetaObject::invokeMethod(
            context_,
            [done = done_, request, path, sound = std::move(sound)]() mutable {
                done(request, path, std::move(sound));
            },
            Qt::QueuedConnection);
    }
}
