// TStrings: the list of texts behind Items, Lines and SubItems; tells its owner about every change.
#pragma once

#include <functional>
#include <string>
#include <vector>

class TStrings {
public:
    TStrings() = default;
    explicit TStrings(std::function<void()> onChange) : onChange_(std::move(onChange)) {}
    TStrings(const TStrings& other) : items_(other.items_) {}
    TStrings& operator=(const TStrings& other);

    int Count() const { return static_cast<int>(items_.size()); }
    const std::string& operator[](int index) const { return items_.at(index); }
    const std::string& Strings(int index) const { return items_.at(index); }
    void SetString(int index, const std::string& value);
    int Add(const std::string& value);
    void Insert(int index, const std::string& value);
    void Delete(int index);
    void Clear();
    int IndexOf(const std::string& value) const; // exact match, -1 if absent
    void Assign(const std::vector<std::string>& values);
    const std::vector<std::string>& Values() const { return items_; }
    std::string Text() const; // lines joined with "\n"
    void SetText(const std::string& text);

private:
    void Changed();

    std::vector<std::string> items_;
    std::function<void()> onChange_;
};
