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
    if (const auto found = texts_.find(utf8); found != texts_.end()) {
        ++repeated_;
        return found->second;
    }
    QString text = fromUtf8(utf8);
    if (texts_.size() < kMaxTexts)
        texts_.emplace(std::string(utf8), text);
    if (asked_ == kTrialTexts && repeated_ * 4 < asked_) {
        off_ = true;
        texts_.clear();
    }
    return text;
}
