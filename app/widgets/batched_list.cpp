#include "app/widgets/batched_list.h"

#include <QListWidget>
#include <QTimer>
#include <algorithm>

namespace {

const QString kFillerName = QStringLiteral("ListFiller");

// The lines still to add, owned by the list so that it goes with it.
class ListFiller final : public QObject {
  public:
    ListFiller(QListWidget* list, qsizetype count,
               std::function<QStringList(qsizetype, qsizetype)> lines)
        : QObject(list), list_(list), count_(count), lines_(std::move(lines)) {
        setObjectName(kFillerName);
    }
    void add_batch() {
        const qsizetype n = std::min(kListBatch, count_ - done_);
        if (n > 0) list_->addItems(lines_(done_, n));
        done_ += n;
        if (done_ < count_)
            QTimer::singleShot(0, this, [this] { add_batch(); });
        else
            deleteLater();
    }

  private:
    QListWidget* list_;
    qsizetype count_;
    std::function<QStringList(qsizetype, qsizetype)> lines_;
    qsizetype done_ = 0;
};

}  // namespace

void fill_list_in_batches(QListWidget* list, qsizetype count,
                          std::function<QStringList(qsizetype, qsizetype)> lines) {
    for (QObject* old : list->findChildren<QObject*>(kFillerName, Qt::FindDirectChildrenOnly))
        delete old;
    list->clear();
    // Laying out each item on its own is what costs with many lines; they are all one
    // line of the same font. A short list keeps the measure of each item. The view
    // lays out every row again after each batch: a long list is laid out a batch per
    // turn too, or the last batches of 700,000 lines would each hold the window.
    const bool long_list = count > kListBatch;
    list->setUniformItemSizes(long_list);
    list->setLayoutMode(long_list ? QListView::Batched : QListView::SinglePass);
    list->setBatchSize(static_cast<int>(kListBatch));
    (new ListFiller(list, count, std::move(lines)))->add_batch();
}
