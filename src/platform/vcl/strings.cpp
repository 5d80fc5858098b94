// TStrings: a list of texts that reports its changes.
#include "platform/vcl/strings.h"

#include <algorithm>

// Only the items are copied: this list keeps its own change listener and is notified, while the
// source's listener stays with the source.
TStrings& TStrings::operator=(const TStrings& other) {
    items_ = other.items_;
    Changed();
    return *this;
}

void TStrings::SetString(int index, const std::string& value) {
    // `at` throws `std::out_of_range` for a bad index before `Changed` runs, so a failed set sends
    // no notice.
    items_.at(index) = value;
    Changed();
}

int TStrings::Add(const std::string& value) {
    items_.push_back(value);
    Changed();
    return Count() - 1;
}

void TStrings::Insert(int index, const std::string& value) {
    // An index outside 0..Count appends: `Insert(-1, s)` on three items puts `s` at index 3.
    if (index < 0 || index > Count()) index = Count();
    items_.insert(items_.begin() + index, value);
    Changed();
}

void TStrings::Delete(int index) {
    items_.erase(items_.begin() + index);
    Changed();
}

void TStrings::Clear() {
    // Clearing an empty list sends no notice, unlike `Assign` with an empty vector.
    if (items_.empty()) return;
    items_.clear();
    Changed();
}

int TStrings::IndexOf(const std::string& value) const {
    auto it = std::find(items_.begin(), items_.end(), value);
    return it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
}

void TStrings::Assign(const std::vector<std::string>& values) {
    items_ = values;
    Changed();
}

std::string TStrings::Text() const {
    std::string text;
    for (const std::string& line : items_)
        text += line + "\n";
    return text;
}

void TStrings::SetText(const std::string& text) {
    items_.clear();
    size_t start = 0;
    // A final "\n" adds no empty last line: "a\nb\n" gives {"a","b"}, the inverse of `Text`, while
    // "a\n\nb" keeps the empty middle line.
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        items_.push_back(line);
        start = end + 1;
    }
    Changed();
}

void TStrings::Changed() {
    // A list built by the default or copy constructor has no listener and changes silently.
    if (onChange_) onChange_();
}
