#include "platform/db/row_ids.h"

#include <algorithm>

#include "platform/db/database.h"

namespace {

constexpr size_t kFirstRead = 1024; // a grid's first rows; each later read doubles what was read

} // namespace

std::shared_ptr<const TRowIds> TRowIds::Counted(TDatabase& db, const std::string& path, size_t count,
                                                Reader read) {
    if (count == 0) return std::make_shared<const TRowIds>(std::vector<long long>{});
    std::shared_ptr<const TRowIds> ids(new TRowIds(count, std::move(read)));
    db.PutOffRead(path, ids);
    return ids;
}

// A failure leaves what is not read yet put off, to be read again.
void TRowIds::ReadTo(size_t rows) const {
    if (!read_) return;
    const size_t limit = rows >= count_ ? 0 : std::max({rows - ids_.size(), ids_.size(), kFirstRead});
    const std::optional<long long> after = ids_.empty() ? std::nullopt : std::optional(ids_.back());
    std::vector<long long> more = read_(after, limit);
    const bool ended = limit == 0 || more.size() < limit;
    ids_.insert(ids_.end(), more.begin(), more.end());
    if (!ended && ids_.size() < count_) return;
    ids_.resize(count_, 0);
    read_ = nullptr;
}
