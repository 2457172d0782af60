/*
 * Turns UTF-8 bytes into QStrings and hands back the stored QString when the same bytes come
 * again, so equal texts share one string. Texts over 128 bytes, and every text once pooling has
 * switched off, are converted afresh.
 */
#include "NxTextPool.h"

namespace {

QString fromUtf8(std::string_view utf8)
{
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

}  // namespace

QString NxTextPool::text(std::string_view utf8)
{
    if (off_ || utf8.size() > kMaxPooledBytes)
        return fromUtf8(utf8);
    ++asked_;
    // Most often a column repeats the row before (a date, a constant):
    // that needs no hashing.
    if (lastText_ && utf8 == lastBytes_) {
        ++repeated_;
        return *lastText_;
    }
    if (const auto found = texts_.find(utf8); found != texts_.end()) {
        ++repeated_;
        lastBytes_ = found->first;
        lastText_ = &found->second;
        return found->second;
    }
    QString text = fromUtf8(utf8);
    // Past 1024 stored texts, new ones are still converted and returned, just not kept.
    if (texts_.size() < kMaxTexts) {
        const auto added = texts_.emplace(std::string(utf8), text).first;
        lastBytes_ = added->first;
        lastText_ = &added->second;
    }
    // At 256 texts asked, 63 repeats give 252 < 256 and pooling stops for good; 64 repeats give
    // 256, which is not less, and pooling goes on.
    if (asked_ == kTrialTexts && repeated_ * 4 < asked_) {
        off_ = true;
        texts_.clear();
        // lastBytes_ pointed into a key that was just freed, so the null lastText_ is what keeps
        // the repeat check from reading it.
        lastText_ = nullptr;
    }
    return text;
}
