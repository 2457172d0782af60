#pragma once
// The texts of one result column, shared: a column read from a catalogue
// (an institution, a situation, a designation type) or holding dates repeats
// a few values over thousands of rows, and each one would otherwise be a
// QString of its own, converted, allocated and later freed. Equal texts get
// the same implicitly shared QString, which changes nothing for the reader.

#include <QString>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

class NxTextPool {
public:
    // The text of these UTF-8 bytes.
    QString text(std::string_view utf8);

private:
    // Longer texts rarely repeat and cost more to compare.
    static constexpr std::size_t kMaxPooledBytes = 128;
    static constexpr std::size_t kMaxTexts = 1024;
    // A column where fewer than a quarter of its first texts repeated holds
    // mostly different values: it stops looking.
    static constexpr int kTrialTexts = 256;

    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view bytes) const { return std::hash<std::string_view>{}(bytes); }
    };
    std::unordered_map<std::string, QString, Hash, std::equal_to<>> texts_;
    // The text given last, in the map (whose nodes do not move).
    std::string_view lastBytes_;
    const QString* lastText_ = nullptr;
    int asked_ = 0;
    int repeated_ = 0;
    bool off_ = false;
};
