#include "xml/ElementIndex.h"

#include <algorithm>

namespace kadrix::xml {

void ElementIndexStore::reset(std::uint32_t capacity)
{
    size_ = 0;
    capacity = std::max<std::uint32_t>(capacity, 1);
    // Keep pages already allocated: a re-parse of a similar text needs them again.
    if (capacity_ >= capacity)
        return;
    pages_.clear();
    capacity_ = 0;
    firstPageCapacity_ = 0;
    std::uint64_t wanted = capacity;
    if (wanted < entriesPerPage) {
        pages_.push_back(std::make_unique_for_overwrite<ElementEntry[]>(wanted));
        firstPageCapacity_ = static_cast<std::uint32_t>(wanted);
        capacity_ = wanted;
        return;
    }
    firstPageCapacity_ = entriesPerPage;
    while (capacity_ < wanted) {
        pages_.push_back(std::make_unique_for_overwrite<ElementEntry[]>(entriesPerPage));
        capacity_ += entriesPerPage;
    }
}

void ElementIndexStore::grow()
{
    std::uint64_t wanted = capacity_ + std::max<std::uint64_t>(capacity_ / 2, 1);
    if (capacity_ < entriesPerPage) {
        // The first page alone is still short of a full page: reallocate it.
        auto size = static_cast<std::uint32_t>(std::min<std::uint64_t>(wanted, entriesPerPage));
        auto page = std::make_unique_for_overwrite<ElementEntry[]>(size);
        if (!pages_.empty())
            std::copy_n(pages_[0].get(), size_, page.get());
        pages_.clear();
        pages_.push_back(std::move(page));
        firstPageCapacity_ = size;
        capacity_ = size;
    }
    while (capacity_ < wanted && pages_.size() < entriesPerPage) {
        pages_.push_back(std::make_unique_for_overwrite<ElementEntry[]>(entriesPerPage));
        capacity_ += entriesPerPage;
    }
}

ElementIndex ElementIndexStore::add()
{
    if (size_ >= capacity_)
        grow();
    ElementIndex index = size_++;
    (*this)[index] = ElementEntry{};
    return index;
}

} // namespace kadrix::xml
